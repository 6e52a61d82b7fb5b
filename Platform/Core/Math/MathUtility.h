#pragma once
// Stand-in for the engine's FMath: scalar helpers, rounding, interpolation,
// 2D gradient noise and the segment-box test. Unlike the engine, every
// conversion to an integer saturates (NaN gives 0) instead of being undefined.

#include "Core/CoreTypes.h"

#include <cmath>
#include <limits>

struct FVector;
struct FVector2D;
struct FRotator;
struct FBox;

// Single-precision pi, as the module's "pi at single precision" formulas use it.
inline constexpr float UE_PI = 3.14159265358979323846f;
inline constexpr float UE_TWO_PI = 6.28318530717958647692f;
inline constexpr float UE_HALF_PI = 1.57079632679489661923f;
inline constexpr double UE_DOUBLE_PI = 3.14159265358979323846;
inline constexpr double UE_SMALL_NUMBER = 1.e-8;
inline constexpr double UE_KINDA_SMALL_NUMBER = 1.e-4;

struct FMath
{
	// Min and Max return B when A is NaN; Clamp returns MaxValue for a NaN X.
	template <typename T>
	static constexpr T Min(const T A, const T B)
	{
		return A <= B ? A : B;
	}
	template <typename T>
	static constexpr T Max(const T A, const T B)
	{
		return A >= B ? A : B;
	}
	template <typename T>
	static constexpr T Min3(const T A, const T B, const T C)
	{
		return Min(Min(A, B), C);
	}
	template <typename T>
	static constexpr T Max3(const T A, const T B, const T C)
	{
		return Max(Max(A, B), C);
	}
	template <typename T>
	static constexpr T Clamp(const T X, const T MinValue, const T MaxValue)
	{
		return X < MinValue ? MinValue : (X < MaxValue ? X : MaxValue);
	}
	template <typename T>
	static constexpr T Abs(const T A)
	{
		return A < T(0) ? -A : A;
	}
	template <typename T>
	static constexpr T Sign(const T A)
	{
		return A > T(0) ? T(1) : (A < T(0) ? T(-1) : T(0));
	}
	template <typename T>
	static constexpr T Square(const T A)
	{
		return A * A;
	}
	// A + Alpha * (B - A), so Lerp(A, B, 0) is exactly A.
	template <typename T, typename U>
	static T Lerp(const T& A, const T& B, const U& Alpha)
	{
		return T(A + Alpha * (B - A));
	}

	// Saturating conversions: NaN gives 0, values beyond the range give its limit.
	static constexpr int32 SaturateToInt32(double Value)
	{
		if (Value != Value) return 0;
		if (Value >= 2147483647.0) return std::numeric_limits<int32>::max();
		if (Value <= -2147483648.0) return std::numeric_limits<int32>::min();
		return int32(Value);
	}
	static constexpr int64 SaturateToInt64(double Value)
	{
		if (Value != Value) return 0;
		if (Value >= 9223372036854775808.0) return std::numeric_limits<int64>::max();
		if (Value <= -9223372036854775808.0) return std::numeric_limits<int64>::min();
		return int64(Value);
	}
	// Truncation toward zero for callers that treat NaN and out-of-range values
	// themselves: false (Out untouched) unless the truncated value fits.
	static constexpr bool TryTruncToInt32(double Value, int32& Out)
	{
		if (!(Value > -2147483649.0 && Value < 2147483648.0)) return false;
		Out = int32(Value);
		return true;
	}
	static constexpr bool TryTruncToInt64(double Value, int64& Out)
	{
		if (!(Value >= -9223372036854775808.0 && Value < 9223372036854775808.0)) return false;
		Out = int64(Value);
		return true;
	}

	// Rounding halves up (floor of the value plus one half, also below zero),
	// computed in the precision of the argument.
	static int32 RoundToInt(double Value) { return SaturateToInt32(std::floor(Value + 0.5)); }
	static int32 RoundToInt(float Value) { return SaturateToInt32(std::floor(Value + 0.5f)); }
	static int32 FloorToInt(double Value) { return SaturateToInt32(std::floor(Value)); }
	static int32 FloorToInt(float Value) { return SaturateToInt32(std::floor(Value)); }
	static int32 CeilToInt(double Value) { return SaturateToInt32(std::ceil(Value)); }
	static int32 CeilToInt(float Value) { return SaturateToInt32(std::ceil(Value)); }
	static int32 TruncToInt(double Value) { return SaturateToInt32(Value); }
	static int32 TruncToInt(float Value) { return SaturateToInt32(Value); }
	static double RoundToDouble(double Value) { return std::floor(Value + 0.5); }
	static double FloorToDouble(double Value) { return std::floor(Value); }
	static double CeilToDouble(double Value) { return std::ceil(Value); }
	static double TruncToDouble(double Value) { return std::trunc(Value); }
	static float RoundToFloat(float Value) { return std::floor(Value + 0.5f); }
	static float FloorToFloat(float Value) { return std::floor(Value); }
	static float CeilToFloat(float Value) { return std::ceil(Value); }
	static float TruncToFloat(float Value) { return std::trunc(Value); }

	template <typename T>
	static bool IsFinite(T Value)
	{
		return std::isfinite(Value);
	}
	template <typename T>
	static bool IsNaN(T Value)
	{
		return std::isnan(Value);
	}
	template <typename T>
	static bool IsNearlyEqual(T A, T B, T Tolerance = T(UE_SMALL_NUMBER))
	{
		return Abs(A - B) <= Tolerance;
	}
	template <typename T>
	static bool IsNearlyZero(T Value, T Tolerance = T(UE_SMALL_NUMBER))
	{
		return Abs(Value) <= Tolerance;
	}

	template <typename T>
	static auto Sqrt(T Value)
	{
		return std::sqrt(Value);
	}
	template <typename T>
	static auto InvSqrt(T Value)
	{
		return decltype(std::sqrt(Value))(1) / std::sqrt(Value);
	}
	template <typename T, typename U>
	static auto Pow(T Base, U Exponent)
	{
		return std::pow(Base, Exponent);
	}
	template <typename T>
	static auto Exp(T Value)
	{
		return std::exp(Value);
	}
	template <typename T>
	static auto Loge(T Value)
	{
		return std::log(Value);
	}
	template <typename T>
	static auto Sin(T Value)
	{
		return std::sin(Value);
	}
	template <typename T>
	static auto Cos(T Value)
	{
		return std::cos(Value);
	}
	template <typename T>
	static auto Tan(T Value)
	{
		return std::tan(Value);
	}
	// Asin and Acos clamp their argument, so a cosine rounded past 1 stays valid.
	template <typename T>
	static auto Asin(T Value)
	{
		return std::asin(Clamp<decltype(std::asin(Value))>(Value, -1, 1));
	}
	template <typename T>
	static auto Acos(T Value)
	{
		return std::acos(Clamp<decltype(std::acos(Value))>(Value, -1, 1));
	}
	template <typename T>
	static auto Atan(T Value)
	{
		return std::atan(Value);
	}
	template <typename T>
	static auto Atan2(T Y, T X)
	{
		return std::atan2(Y, X);
	}
	// The remainder of X / Y with the sign of X; 0 when Y is (nearly) zero.
	template <typename T>
	static T Fmod(T X, T Y)
	{
		return Abs(Y) <= T(UE_SMALL_NUMBER) ? T(0) : std::fmod(X, Y);
	}

	template <typename T>
	static constexpr T DegreesToRadians(T Degrees)
	{
		return Degrees * T(UE_DOUBLE_PI / 180.0);
	}
	template <typename T>
	static constexpr T RadiansToDegrees(T Radians)
	{
		return Radians * T(180.0 / UE_DOUBLE_PI);
	}
	// An angle in degrees brought into (-180, 180].
	template <typename T>
	static T UnwindDegrees(T Degrees)
	{
		// fmod leaves an angle within one turn as it is; most are.
		if (!(Degrees > T(-360) && Degrees < T(360))) Degrees = std::fmod(Degrees, T(360));
		if (Degrees > T(180)) return Degrees - T(360);
		if (Degrees <= T(-180)) return Degrees + T(360);
		return Degrees;
	}
	// The turn from A1 to A2 the short way round, in (-180, 180].
	template <typename T>
	static T FindDeltaAngleDegrees(T A1, T A2)
	{
		return UnwindDegrees(A2 - A1);
	}

	// Interpolation towards a target: each call covers min(1, DeltaTime * Speed) of
	// the remaining distance; a speed <= 0 jumps there. FInterpTo snaps when the
	// distance is below 1e-4.
	template <typename T>
	static T FInterpTo(T Current, T Target, T DeltaTime, T Speed)
	{
		if (Speed <= T(0)) return Target;
		const T Dist = Target - Current;
		if (Square(Dist) < T(UE_SMALL_NUMBER)) return Target;
		return Current + Dist * Clamp(DeltaTime * Speed, T(0), T(1));
	}
	// Moves at most DeltaTime * Speed towards the target and snaps below 1e-4;
	// a speed <= 0 jumps there.
	template <typename T>
	static T FInterpConstantTo(T Current, T Target, T DeltaTime, T Speed)
	{
		const T Dist = Target - Current;
		if (Speed <= T(0) || Square(Dist) < T(UE_SMALL_NUMBER)) return Target;
		const T Step = DeltaTime * Speed;
		return Current + Clamp(Dist, -Step, Step);
	}
	// Snaps when the squared distance is below 1e-4 (cm²).
	static FVector VInterpTo(const FVector& Current, const FVector& Target, double DeltaTime, double Speed);
	// Per axis the short way round; the result is normalised to (-180, 180].
	static FRotator RInterpTo(const FRotator& Current, const FRotator& Target, double DeltaTime, double Speed);

	// Classic gradient noise in [-1, 1], 0 on every integer lattice point; a
	// non-finite location gives 0. See MathUtility.cpp for the construction.
	static float PerlinNoise2D(const FVector2D& Location);

	// Whether the segment Start-End meets the box: a start inside the box hits;
	// otherwise the latest slab entry must lie on the segment and inside the box
	// widened by 0.1 on every side. StartToEnd is End - Start.
	static bool LineBoxIntersection(const FBox& Box, const FVector& Start, const FVector& End, const FVector& StartToEnd);
	static bool LineBoxIntersection(const FBox& Box, const FVector& Start, const FVector& End);
};
