/*
 * Defines the 2D vector's conversion from 3D and its normalising, which compares the squared
 * length, not the length, with Tolerance.
 */
#include "Core/Math/Vector2D.h"

#include "Core/Math/Vector.h"

FVector2D::FVector2D(const FVector& V) : X(V.X), Y(V.Y) {}

FVector2D FVector2D::GetSafeNormal(double Tolerance) const
{
	const double SquareSum = SizeSquared();
	if (SquareSum == 1.0) return *this;
	if (SquareSum < Tolerance) return ZeroVector;
	return *this * (1.0 / std::sqrt(SquareSum));
}

bool FVector2D::Normalize(double Tolerance)
{
	if (SizeSquared() < Tolerance) return false;
	*this = GetSafeNormal(Tolerance);
	return true;
}
