/*
 * Holds three public doubles and does arithmetic, products, lengths and tolerance tests on them,
 * mostly inline. Lengths and distances build on SizeSquared or SizeSquared2D, and the 2D forms
 * ignore Z. Conversion to a rotator is defined in the source file, since FRotator is only
 * forward-declared here.
 */
#pragma once
// Stand-in for the engine's FVector: a double-precision 3D vector in the
// engine's frame (centimetres, Z up, +X forward, +Y right).

#include "Core/Math/MathUtility.h"
#include "Core/Math/Vector2D.h"

struct FRotator;

struct FVector
{
	double X = 0;
	double Y = 0;
	double Z = 0;

	// Only declared here because FVector is still incomplete inside its own body; the constexpr
	// definitions follow the struct.
	static const FVector ZeroVector;
	static const FVector OneVector;
	static const FVector UpVector;
	static const FVector ForwardVector;
	static const FVector RightVector;

	constexpr FVector() = default;
	constexpr FVector(double InX, double InY, double InZ) : X(InX), Y(InY), Z(InZ) {}
	// Explicit, so a plain number does not silently turn into a vector with three equal
	// components.
	constexpr explicit FVector(double InF) : X(InF), Y(InF), Z(InF) {}
	constexpr FVector(const FVector2D& V, double InZ) : X(V.X), Y(V.Y), Z(InZ) {}

	constexpr FVector operator+(const FVector& V) const { return {X + V.X, Y + V.Y, Z + V.Z}; }
	constexpr FVector operator-(const FVector& V) const { return {X - V.X, Y - V.Y, Z - V.Z}; }
	// Multiplies axis by axis, which is how a scale is applied; the dot product is operator|.
	constexpr FVector operator*(const FVector& V) const { return {X * V.X, Y * V.Y, Z * V.Z}; }
	// Divides without testing for zero: a zero component in V gives infinity or NaN, which
	// ContainsNaN can detect afterwards.
	constexpr FVector operator/(const FVector& V) const { return {X / V.X, Y / V.Y, Z / V.Z}; }
	constexpr FVector operator*(double Scale) const { return {X * Scale, Y * Scale, Z * Scale}; }
	constexpr FVector operator/(double Scale) const { return {X / Scale, Y / Scale, Z / Scale}; }
	constexpr FVector operator-() const { return {-X, -Y, -Z}; }
	friend constexpr FVector operator*(double Scale, const FVector& V) { return V * Scale; }
	FVector& operator+=(const FVector& V)
	{
		X += V.X;
		Y += V.Y;
		Z += V.Z;
		return *this;
	}
	FVector& operator-=(const FVector& V)
	{
		X -= V.X;
		Y -= V.Y;
		Z -= V.Z;
		return *this;
	}
	FVector& operator*=(const FVector& V)
	{
		X *= V.X;
		Y *= V.Y;
		Z *= V.Z;
		return *this;
	}
	FVector& operator*=(double Scale)
	{
		X *= Scale;
		Y *= Scale;
		Z *= Scale;
		return *this;
	}
	FVector& operator/=(double Scale)
	{
		X /= Scale;
		Y /= Scale;
		Z /= Scale;
		return *this;
	}
	// Exact comparison, so rounding differences count and a vector holding NaN does not even equal
	// itself; use Equals for computed values.
	constexpr bool operator==(const FVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
	constexpr bool operator!=(const FVector& V) const { return !(*this == V); }
	// Cross product and dot product, as the engine spells them.
	constexpr FVector operator^(const FVector& V) const { return CrossProduct(*this, V); }
	// Binds more loosely than comparison and arithmetic operators, so the product needs its own
	// parentheses, as in (A | B) > 0.
	constexpr double operator|(const FVector& V) const { return DotProduct(*this, V); }

	static constexpr double DotProduct(const FVector& A, const FVector& B) { return A.X * B.X + A.Y * B.Y + A.Z * B.Z; }
	// The order of the operands sets the sign: ForwardVector with RightVector gives (0, 0, 1),
	// which is UpVector, and swapping them gives (0, 0, -1).
	static constexpr FVector CrossProduct(const FVector& A, const FVector& B)
	{
		return {A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X};
	}
	static double Dist(const FVector& A, const FVector& B) { return (B - A).Size(); }
	// Saves the square root when only comparing distances; the limit must then be squared too, so
	// a radius of 5 is compared as 25.
	static constexpr double DistSquared(const FVector& A, const FVector& B) { return (B - A).SizeSquared(); }
	static double Dist2D(const FVector& A, const FVector& B) { return (B - A).Size2D(); }
	static constexpr double DistSquared2D(const FVector& A, const FVector& B) { return (B - A).SizeSquared2D(); }

	double Size() const { return std::sqrt(SizeSquared()); }
	constexpr double SizeSquared() const { return X * X + Y * Y + Z * Z; }
	double Size2D() const { return std::sqrt(SizeSquared2D()); }
	constexpr double SizeSquared2D() const { return X * X + Y * Y; }
	// Compares signed values: (-5, 1, 2) gives 2. Call GetAbs first to get the largest magnitude,
	// here 5.
	constexpr double GetMax() const { return FMath::Max3(X, Y, Z); }
	constexpr double GetMin() const { return FMath::Min3(X, Y, Z); }
	constexpr FVector GetAbs() const { return {FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)}; }

	bool IsZero() const { return X == 0 && Y == 0 && Z == 0; }
	// Tests each axis on its own, with the limit included, so the length itself may be somewhat
	// larger than Tolerance.
	bool IsNearlyZero(double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
	}
	bool Equals(const FVector& V, double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance;
	}
	// True when any component is NaN or infinite.
	bool ContainsNaN() const { return !(std::isfinite(X) && std::isfinite(Y) && std::isfinite(Z)); }

	// Unit vector; unchanged at length 1, zero when the squared length is below Tolerance.
	FVector GetSafeNormal(double Tolerance = UE_SMALL_NUMBER) const;
	// The same for (X, Y, 0).
	FVector GetSafeNormal2D(double Tolerance = UE_SMALL_NUMBER) const;
	// Normalises in place; false (and unchanged) when the squared length is below Tolerance.
	bool Normalize(double Tolerance = UE_SMALL_NUMBER);

	// The direction as a rotator: yaw from +X towards +Y, pitch up from the
	// horizontal plane, roll 0.
	FRotator Rotation() const;
	FRotator ToOrientationRotator() const;
};

inline constexpr FVector FVector::ZeroVector{0, 0, 0};
inline constexpr FVector FVector::OneVector{1, 1, 1};
inline constexpr FVector FVector::UpVector{0, 0, 1};
inline constexpr FVector FVector::ForwardVector{1, 0, 0};
inline constexpr FVector FVector::RightVector{0, 1, 0};
