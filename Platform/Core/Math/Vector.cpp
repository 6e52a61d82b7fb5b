/*
 * Normalises vectors and turns them into rotators, testing the squared length first so that a tiny
 * vector is never divided by its length.
 */
#include "Core/Math/Vector.h"

#include "Core/Math/Rotator.h"

FVector FVector::GetSafeNormal(double Tolerance) const
{
	const double SquareSum = SizeSquared();
	if (SquareSum == 1.0) return *this;
	if (SquareSum < Tolerance) return ZeroVector;
	return *this * (1.0 / std::sqrt(SquareSum));
}

FVector FVector::GetSafeNormal2D(double Tolerance) const
{
	return FVector(X, Y, 0).GetSafeNormal(Tolerance);
}

bool FVector::Normalize(double Tolerance)
{
	if (SizeSquared() < Tolerance) return false;
	*this = GetSafeNormal(Tolerance);
	return true;
}

FRotator FVector::Rotation() const
{
	// Size2D is not negative, so pitch stays within -90 to 90: (1, 0, 1) gives pitch 45, yaw 0.
	return FRotator(FMath::RadiansToDegrees(std::atan2(Z, Size2D())), FMath::RadiansToDegrees(std::atan2(Y, X)), 0);
}

FRotator FVector::ToOrientationRotator() const
{
	return Rotation();
}
