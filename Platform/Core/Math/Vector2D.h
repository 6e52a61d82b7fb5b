#pragma once
// Stand-in for the engine's FVector2D: a double-precision 2D vector (world
// X and Y, screen positions, texture coordinates).

#include "Core/Math/MathUtility.h"

struct FVector;

struct FVector2D
{
	double X = 0;
	double Y = 0;

	static const FVector2D ZeroVector;
	static const FVector2D UnitVector;

	constexpr FVector2D() = default;
	constexpr FVector2D(double InX, double InY) : X(InX), Y(InY) {}
	constexpr explicit FVector2D(double InF) : X(InF), Y(InF) {}
	// Takes X and Y, drops Z.
	explicit FVector2D(const FVector& V);

	constexpr FVector2D operator+(const FVector2D& V) const { return {X + V.X, Y + V.Y}; }
	constexpr FVector2D operator-(const FVector2D& V) const { return {X - V.X, Y - V.Y}; }
	constexpr FVector2D operator*(const FVector2D& V) const { return {X * V.X, Y * V.Y}; }
	constexpr FVector2D operator/(const FVector2D& V) const { return {X / V.X, Y / V.Y}; }
	constexpr FVector2D operator*(double Scale) const { return {X * Scale, Y * Scale}; }
	constexpr FVector2D operator/(double Scale) const { return {X / Scale, Y / Scale}; }
	constexpr FVector2D operator-() const { return {-X, -Y}; }
	friend constexpr FVector2D operator*(double Scale, const FVector2D& V) { return V * Scale; }
	FVector2D& operator+=(const FVector2D& V)
	{
		X += V.X;
		Y += V.Y;
		return *this;
	}
	FVector2D& operator-=(const FVector2D& V)
	{
		X -= V.X;
		Y -= V.Y;
		return *this;
	}
	FVector2D& operator*=(double Scale)
	{
		X *= Scale;
		Y *= Scale;
		return *this;
	}
	FVector2D& operator/=(double Scale)
	{
		X /= Scale;
		Y /= Scale;
		return *this;
	}
	constexpr bool operator==(const FVector2D& V) const { return X == V.X && Y == V.Y; }
	constexpr bool operator!=(const FVector2D& V) const { return !(*this == V); }

	double Size() const { return std::sqrt(X * X + Y * Y); }
	constexpr double SizeSquared() const { return X * X + Y * Y; }
	bool IsZero() const { return X == 0 && Y == 0; }
	bool IsNearlyZero(double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance;
	}
	bool Equals(const FVector2D& V, double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance;
	}
	// Unit vector; unchanged at length 1, zero when the squared length is below Tolerance.
	FVector2D GetSafeNormal(double Tolerance = UE_SMALL_NUMBER) const;
	// Normalises in place; false (and unchanged) when the squared length is below Tolerance.
	bool Normalize(double Tolerance = UE_SMALL_NUMBER);

	static constexpr double DotProduct(const FVector2D& A, const FVector2D& B) { return A.X * B.X + A.Y * B.Y; }
	// The Z component of the 3D cross product.
	static constexpr double CrossProduct(const FVector2D& A, const FVector2D& B) { return A.X * B.Y - A.Y * B.X; }
	static double Distance(const FVector2D& A, const FVector2D& B) { return (B - A).Size(); }
	static constexpr double DistSquared(const FVector2D& A, const FVector2D& B) { return (B - A).SizeSquared(); }
};

inline constexpr FVector2D FVector2D::ZeroVector{0, 0};
inline constexpr FVector2D FVector2D::UnitVector{1, 1};
