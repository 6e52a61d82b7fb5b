#include "Core/Math/Quat.h"

#include "Core/Math/Rotator.h"

FQuat::FQuat(const FVector& Axis, double AngleRad)
{
	const double S = std::sin(AngleRad * 0.5);
	X = Axis.X * S;
	Y = Axis.Y * S;
	Z = Axis.Z * S;
	W = std::cos(AngleRad * 0.5);
}

FQuat::FQuat(const FRotator& Rotator) : FQuat(Rotator.Quaternion()) {}

bool FQuat::Equals(const FQuat& Q, double Tolerance) const
{
	const auto Near = [Tolerance](const FQuat& A, const FQuat& B) {
		return FMath::Abs(A.X - B.X) <= Tolerance && FMath::Abs(A.Y - B.Y) <= Tolerance && FMath::Abs(A.Z - B.Z) <= Tolerance
			&& FMath::Abs(A.W - B.W) <= Tolerance;
	};
	return Near(*this, Q) || Near(*this, FQuat(-Q.X, -Q.Y, -Q.Z, -Q.W));
}

FQuat FQuat::GetNormalized(double Tolerance) const
{
	const double SquareSum = SizeSquared();
	if (SquareSum < Tolerance) return Identity;
	const double Scale = 1.0 / std::sqrt(SquareSum);
	return FQuat(X * Scale, Y * Scale, Z * Scale, W * Scale);
}

namespace
{
// atan2 without the library call where it gives Y itself: a zero over a
// positive X (the pitch and roll of a rotation that only yaws).
double Atan2(double Y, double X)
{
	return Y == 0 && X > 0 ? Y : std::atan2(Y, X);
}
}

FRotator FQuat::Rotator() const
{
	const FQuat Q = GetNormalized();
	// Images of +X, and of +Y / +Z where needed, from the rotation matrix.
	const double ForwardX = 1.0 - 2.0 * (Q.Y * Q.Y + Q.Z * Q.Z);
	const double ForwardY = 2.0 * (Q.X * Q.Y + Q.W * Q.Z);
	const double ForwardZ = 2.0 * (Q.X * Q.Z - Q.W * Q.Y);
	const double Horizontal = std::sqrt(ForwardX * ForwardX + ForwardY * ForwardY);
	const double Pitch = FMath::RadiansToDegrees(Atan2(ForwardZ, Horizontal));
	if (Horizontal < 1.e-6)
	{
		// Looking straight up or down: yaw and roll turn about the same axis.
		const double RightX = 2.0 * (Q.X * Q.Y - Q.W * Q.Z);
		const double RightY = 1.0 - 2.0 * (Q.X * Q.X + Q.Z * Q.Z);
		return FRotator(Pitch, FMath::RadiansToDegrees(Atan2(-RightX, RightY)), 0);
	}
	const double RightZ = 2.0 * (Q.Y * Q.Z + Q.W * Q.X);
	const double UpZ = 1.0 - 2.0 * (Q.X * Q.X + Q.Y * Q.Y);
	return FRotator(Pitch, FMath::RadiansToDegrees(Atan2(ForwardY, ForwardX)), FMath::RadiansToDegrees(Atan2(-RightZ, UpZ)));
}
