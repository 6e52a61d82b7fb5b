#include "Core/Math/Rotator.h"

#include "Core/Math/Quat.h"

namespace
{
struct FRotationAxes
{
	FVector X;
	FVector Y;
	FVector Z;
};

// sin and cos, without the library call for the zero angles of a rotator
// that only yaws (sin(±0) is ±0, cos(±0) is 1).
double Sine(double Angle)
{
	return Angle == 0 ? Angle : std::sin(Angle);
}

double Cosine(double Angle)
{
	return Angle == 0 ? 1.0 : std::cos(Angle);
}

// The images of +X, +Y and +Z: roll about X, then pitch about Y, then yaw about Z.
FRotationAxes MakeAxes(const FRotator& R)
{
	const double P = FMath::DegreesToRadians(R.Pitch);
	const double Y = FMath::DegreesToRadians(R.Yaw);
	const double Ro = FMath::DegreesToRadians(R.Roll);
	const double SP = std::sin(P), CP = std::cos(P);
	const double SY = std::sin(Y), CY = std::cos(Y);
	const double SR = std::sin(Ro), CR = std::cos(Ro);
	return {
		FVector(CP * CY, CP * SY, SP),
		FVector(SR * SP * CY - CR * SY, SR * SP * SY + CR * CY, -SR * CP),
		FVector(-(CR * SP * CY + SR * SY), CY * SR - CR * SP * SY, CR * CP),
	};
}
}

FRotator::FRotator(const FQuat& Quat) : FRotator(Quat.Rotator()) {}

bool FRotator::Equals(const FRotator& R, double Tolerance) const
{
	return FMath::Abs(NormalizeAxis(Pitch - R.Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw - R.Yaw)) <= Tolerance
		&& FMath::Abs(NormalizeAxis(Roll - R.Roll)) <= Tolerance;
}

FVector FRotator::Vector() const
{
	const double P = FMath::DegreesToRadians(Pitch);
	const double Y = FMath::DegreesToRadians(Yaw);
	const double CP = std::cos(P);
	return FVector(CP * std::cos(Y), CP * std::sin(Y), std::sin(P));
}

FQuat FRotator::Quaternion() const
{
	const double HalfP = FMath::DegreesToRadians(Pitch) * 0.5;
	const double HalfY = FMath::DegreesToRadians(Yaw) * 0.5;
	const double HalfR = FMath::DegreesToRadians(Roll) * 0.5;
	const double SP = Sine(HalfP), CP = Cosine(HalfP);
	const double SY = Sine(HalfY), CY = Cosine(HalfY);
	const double SR = Sine(HalfR), CR = Cosine(HalfR);
	// Yaw(about +Z) * Pitch(about -Y) * Roll(about -X), multiplied out.
	return FQuat(
		CR * SP * SY - SR * CP * CY, -CR * SP * CY - SR * CP * SY, CR * CP * SY - SR * SP * CY, CR * CP * CY + SR * SP * SY);
}

FVector FRotator::RotateVector(const FVector& V) const
{
	const FRotationAxes Axes = MakeAxes(*this);
	return Axes.X * V.X + Axes.Y * V.Y + Axes.Z * V.Z;
}

FVector FRotator::UnrotateVector(const FVector& V) const
{
	const FRotationAxes Axes = MakeAxes(*this);
	return FVector(Axes.X | V, Axes.Y | V, Axes.Z | V);
}

double FRotator::ClampAxis(double Angle)
{
	// fmod leaves an angle within one turn as it is.
	if (!(Angle > -360.0 && Angle < 360.0)) Angle = std::fmod(Angle, 360.0);
	if (Angle < 0) Angle += 360.0;
	return Angle >= 360.0 ? 0.0 : Angle;
}
