#pragma once
// Stand-in for the engine's FQuat: a rotation quaternion (X, Y, Z, W) in double
// precision. A * B applies B first, then A; conversions to and from FRotator
// follow the rotator's axis conventions.

#include "Core/Math/MathUtility.h"
#include "Core/Math/Vector.h"

struct FRotator;

struct FQuat
{
	double X = 0;
	double Y = 0;
	double Z = 0;
	double W = 1;

	static const FQuat Identity;

	constexpr FQuat() = default;
	constexpr FQuat(double InX, double InY, double InZ, double InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
	// A turn of AngleRad about Axis (a unit vector), right-handed in coordinates:
	// a positive turn about +Z takes +X towards +Y.
	FQuat(const FVector& Axis, double AngleRad);
	explicit FQuat(const FRotator& Rotator);

	// Hamilton product: (A * B).RotateVector(V) == A.RotateVector(B.RotateVector(V)).
	constexpr FQuat operator*(const FQuat& Q) const
	{
		return {W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y, W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X,
			W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W, W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z};
	}
	FQuat& operator*=(const FQuat& Q) { return *this = *this * Q; }
	constexpr bool operator==(const FQuat& Q) const { return X == Q.X && Y == Q.Y && Z == Q.Z && W == Q.W; }
	constexpr bool operator!=(const FQuat& Q) const { return !(*this == Q); }

	// Same rotation within Tolerance per component; Q and -Q count as equal.
	bool Equals(const FQuat& Q, double Tolerance = UE_KINDA_SMALL_NUMBER) const;

	double Size() const { return std::sqrt(SizeSquared()); }
	constexpr double SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
	bool IsNormalized() const { return FMath::Abs(1.0 - SizeSquared()) < 0.01; }
	// Unit length; the identity when the squared size is below Tolerance.
	FQuat GetNormalized(double Tolerance = UE_SMALL_NUMBER) const;
	void Normalize(double Tolerance = UE_SMALL_NUMBER) { *this = GetNormalized(Tolerance); }
	// The conjugate: the inverse rotation of a unit quaternion.
	constexpr FQuat Inverse() const { return {-X, -Y, -Z, W}; }

	// Expects a unit quaternion. Inline: every transform and bounds update turns vectors.
	FVector RotateVector(const FVector& V) const
	{
		// v' = v + w t + q x t with t = 2 (q x v).
		const FVector Q(X, Y, Z);
		const FVector T = FVector::CrossProduct(Q, V) * 2.0;
		return V + T * W + FVector::CrossProduct(Q, T);
	}
	FVector UnrotateVector(const FVector& V) const { return Inverse().RotateVector(V); }

	// At a pitch of ±90° the roll is folded into the yaw (roll 0).
	FRotator Rotator() const;
};

inline constexpr FQuat FQuat::Identity{0, 0, 0, 1};
