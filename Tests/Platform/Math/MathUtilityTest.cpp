/*
 * Exercises the scalar helpers, interpolation, noise and segment-box test of FMath, mostly through
 * tables of inputs and expected results. The emphasis is on edges: NaN, infinities, values just
 * inside or outside an integer range, angles across the ±180 seam and segments that barely touch a
 * box. Exact comparison is used where the result must be the target or bound itself, and a
 * tolerance where rounding may enter.
 */
#include "Core/Math/MathUtility.h"
#include "Core/Math/Box.h"
#include "Core/Math/Rotator.h"
#include "Core/Math/Vector.h"
#include "Core/Math/Vector2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr int32 Int32Max = std::numeric_limits<int32>::max();
constexpr int32 Int32Min = std::numeric_limits<int32>::min();
constexpr int64 Int64Max = std::numeric_limits<int64>::max();
constexpr int64 Int64Min = std::numeric_limits<int64>::min();
// 2^63 is exact as a double, whereas Int64Max is not and would round up to it. Doubles just below
// 2^63 are 1024 apart, so TwoTo63 - 1024.0 is the largest one that still fits an int64.
constexpr double TwoTo63 = 9223372036854775808.0;
}

TEST(MathRounding, RoundsHalvesUpAndSaturates)
{
	struct FCase
	{
		// Holds a finished result, so one table can mix different functions and both float and
		// double arguments.
		int32 Got;
		int32 Expected;
	};
	// Halves go towards positive infinity, not away from zero: 2.5 gives 3, but -2.5 gives -2 and
	// -0.5 gives 0. Values beyond int32 stop at the nearer limit and NaN becomes 0.
	const FCase Cases[] = {
		{FMath::RoundToInt(2.5), 3},
		{FMath::RoundToInt(-2.5), -2},
		{FMath::RoundToInt(-2.6), -3},
		{FMath::RoundToInt(-0.5), 0},
		{FMath::RoundToInt(2.4999), 2},
		{FMath::RoundToInt(2.5f), 3},
		{FMath::RoundToInt(-2.5f), -2},
		{FMath::FloorToInt(-0.5), -1},
		{FMath::FloorToInt(3.99f), 3},
		{FMath::CeilToInt(2.4f), 3},
		{FMath::CeilToInt(0.3f), 1},
		{FMath::CeilToInt(-0.7), 0},
		{FMath::TruncToInt(-2.7), -2},
		{FMath::TruncToInt(2.7f), 2},
		{FMath::RoundToInt(1e20), Int32Max},
		{FMath::RoundToInt(NaN), 0},
		{FMath::FloorToInt(-Inf), Int32Min},
		{FMath::CeilToInt(std::numeric_limits<float>::infinity()), Int32Max},
		{FMath::TruncToInt(-3e9), Int32Min},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Got, Case.Expected);
	}
	EXPECT_EQ(FMath::RoundToDouble(-2.5), -2.0);
	EXPECT_EQ(FMath::RoundToFloat(0.5f), 1.0f);
}

TEST(MathRounding, SaturatingConversionsAreNeverUndefined)
{
	struct FCase32
	{
		double Value;
		int32 Expected;
	};
	// A plain cast of an out-of-range double to an integer is undefined in C++, so the limits have
	// to be tested before casting. The fraction is cut towards zero: -2147483647.5 gives
	// -2147483647, one above the minimum.
	const FCase32 Cases32[] = {
		{NaN, 0},
		{Inf, Int32Max},
		{-Inf, Int32Min},
		{2147483647.9, Int32Max},
		{2147483648.0, Int32Max},
		{-2147483648.9, Int32Min},
		{-2147483647.5, -2147483647},
		{3.99, 3},
		{-3.99, -3},
		{TwoTo63, Int32Max},
	};
	for (const FCase32& Case : Cases32)
	{
		EXPECT_EQ(FMath::SaturateToInt32(Case.Value), Case.Expected) << Case.Value;
	}

	struct FCase64
	{
		double Value;
		int64 Expected;
	};
	const FCase64 Cases64[] = {
		{NaN, 0},
		{Inf, Int64Max},
		{-Inf, Int64Min},
		{TwoTo63, Int64Max},
		{-TwoTo63, Int64Min},
		{TwoTo63 - 1024.0, 9223372036854774784LL},
		{-1e300, Int64Min},
		{-7.9, -7},
	};
	for (const FCase64& Case : Cases64)
	{
		EXPECT_EQ(FMath::SaturateToInt64(Case.Value), Case.Expected) << Case.Value;
	}
}

TEST(MathRounding, TryTruncRefusesWhatDoesNotFit)
{
	struct FCase
	{
		double Value;
		bool bFits;
		// When false, Expected is ignored and the output must keep its old value.
		int64 Expected;
	};
	// What counts is the value after truncation: 2147483647.9 becomes Int32Max and fits,
	// 2147483648.0 does not. The same holds at the lower end for -2147483648.9 and -2147483649.0.
	const FCase Cases32[] = {
		{NaN, false, 0},
		{Inf, false, 0},
		{2147483648.0, false, 0},
		{-2147483649.0, false, 0},
		{2147483647.9, true, Int32Max},
		{-2147483648.9, true, Int32Min},
		{-0.9, true, 0},
		{42.7, true, 42},
	};
	for (const FCase& Case : Cases32)
	{
		// 77 is not the expected result of any row, so a write on refusal would show.
		int32 Out = 77;
		EXPECT_EQ(FMath::TryTruncToInt32(Case.Value, Out), Case.bFits) << Case.Value;
		EXPECT_EQ(Out, Case.bFits ? Case.Expected : 77) << Case.Value;
	}
	const FCase Cases64[] = {
		{NaN, false, 0},
		{TwoTo63, false, 0},
		{-Inf, false, 0},
		{-TwoTo63, true, Int64Min},
		{TwoTo63 - 1024.0, true, 9223372036854774784LL},
		{-5.5, true, -5},
	};
	for (const FCase& Case : Cases64)
	{
		int64 Out = 77;
		EXPECT_EQ(FMath::TryTruncToInt64(Case.Value, Out), Case.bFits) << Case.Value;
		EXPECT_EQ(Out, Case.bFits ? Case.Expected : 77) << Case.Value;
	}
}

TEST(MathScalar, ClampMinMaxAndAngles)
{
	// Comparisons with NaN are false, so the order of tests inside Clamp decides the result;
	// callers get the upper bound, not NaN.
	EXPECT_EQ(FMath::Clamp(NaN, -1.0, 1.0), 1.0);
	EXPECT_EQ(FMath::Clamp(-3, 0, 3), 0);
	EXPECT_EQ(FMath::Clamp(0.25f, 0.0f, 1.0f), 0.25f);
	EXPECT_EQ(FMath::Max3(1.0, 7.0, 3.0), 7.0);
	EXPECT_EQ(FMath::Sign(-0.5), -1.0);
	EXPECT_EQ(FMath::Sign(0), 0);
	EXPECT_EQ(FMath::Lerp(2.0, 4.0, 0.25), 2.5);
	EXPECT_EQ(FMath::Fmod(7.5, 2.0), 1.5);
	// std::fmod would return NaN for a zero divisor.
	EXPECT_EQ(FMath::Fmod(7.5, 0.0), 0.0);
	// Rounding can push a computed sine slightly past 1, where std::asin returns NaN; the input
	// has to be limited to its domain first.
	EXPECT_DOUBLE_EQ(FMath::Asin(1.0000001), FMath::DegreesToRadians(90.0));

	struct FCase
	{
		double Angle;
		double Unwound;
	};
	// The result lies above -180 and up to 180 inclusive, so -180 turns into 180, and 540 - 360
	// stays at 180.
	const FCase Cases[] = {{190, -170}, {-190, 170}, {180, 180}, {-180, 180}, {540, 180}, {-720, 0}, {45, 45}};
	for (const FCase& Case : Cases)
	{
		EXPECT_DOUBLE_EQ(FMath::UnwindDegrees(Case.Angle), Case.Unwound) << Case.Angle;
	}
	// The raw difference of -340 unwinds to 20, the short way across the seam.
	EXPECT_DOUBLE_EQ(FMath::FindDeltaAngleDegrees(170.0, -170.0), 20.0);
	EXPECT_DOUBLE_EQ(FMath::FindDeltaAngleDegrees(-170.0, 170.0), -20.0);
}

TEST(MathInterp, VectorInterpolationMovesAFractionAndSnaps)
{
	const FVector Origin(0, 0, 0);
	const FVector Far(100, -50, 20);
	// The step is the fraction DeltaTime * speed = 0.28 of the remaining way. The expected value
	// multiplies in the same order because the comparison is exact.
	EXPECT_EQ(FMath::VInterpTo(Origin, Far, 0.02, 14.0), Far * (0.02 * 14.0));
	// A fraction of 14 is cut to 1, so a long frame lands on the target and does not overshoot.
	EXPECT_EQ(FMath::VInterpTo(Origin, Far, 1.0, 14.0), Far);
	// Zero or negative speed means no smoothing: the target is returned at once.
	EXPECT_EQ(FMath::VInterpTo(Origin, Far, 0.02, 0.0), Far);
	EXPECT_EQ(FMath::VInterpTo(Origin, Far, 0.02, -3.0), Far);

	// The squared distance of 0.00005 is small enough to snap. Without that, this call would cover
	// only a thousandth of the way and later ones would creep on without arriving. At 0.02 units,
	// squared 0.0004, the normal step still applies.
	const FVector Close(0.005, 0.005, 0);
	EXPECT_EQ(FMath::VInterpTo(Origin, Close, 0.001, 1.0), Close);
	const FVector NotQuite(0.02, 0, 0);
	EXPECT_EQ(FMath::VInterpTo(Origin, NotQuite, 0.5, 1.0), FVector(0.01, 0, 0));
}

TEST(MathInterp, ScalarInterpolation)
{
	EXPECT_DOUBLE_EQ(FMath::FInterpTo(0.0, 10.0, 0.1, 2.0), 2.0);
	EXPECT_EQ(FMath::FInterpTo(0.0, 10.0, 0.1, 0.0), 10.0);
	EXPECT_EQ(FMath::FInterpTo(1.0, 1.00000001, 0.1, 2.0), 1.00000001);
	// Here the speed is in units per second: 0.1 * 2 moves by 0.2 whatever the distance. From 0.9
	// only 0.1 is left, so the step is cut to end on 1.0.
	EXPECT_DOUBLE_EQ(FMath::FInterpConstantTo(0.0, 1.0, 0.1, 2.0), 0.2);
	EXPECT_DOUBLE_EQ(FMath::FInterpConstantTo(1.0, 0.0, 0.1, 2.0), 0.8);
	EXPECT_EQ(FMath::FInterpConstantTo(0.9, 1.0, 0.1, 2.0), 1.0);
	EXPECT_FLOAT_EQ(FMath::FInterpConstantTo(0.0f, 1.0f, 0.25f, 2.0f), 0.5f);
}

TEST(MathInterp, RotatorInterpolationTakesTheShortWayRound)
{
	struct FCase
	{
		FRotator Current;
		FRotator Target;
		double DeltaTime;
		FRotator Expected;
	};
	// All rows run at speed 10. In the first, 0.025 * 10 takes a quarter of the 20 degrees from
	// 170 over 180 to -170, giving 175. From 350 to 10 the same step reaches 355, reported as -5.
	const FCase Cases[] = {
		{FRotator(0, 170, 0), FRotator(0, -170, 0), 0.025, FRotator(0, 175, 0)},
		{FRotator(0, -170, 0), FRotator(0, 170, 0), 0.025, FRotator(0, -175, 0)},
		{FRotator(0, 170, 0), FRotator(0, -170, 0), 0.1, FRotator(0, -170, 0)},
		{FRotator(0, 350, 0), FRotator(0, 10, 0), 0.025, FRotator(0, -5, 0)},
		{FRotator(10, 0, -20), FRotator(-10, 90, 20), 0.05, FRotator(0, 45, 0)},
	};
	for (const FCase& Case : Cases)
	{
		const FRotator Got = FMath::RInterpTo(Case.Current, Case.Target, Case.DeltaTime, 10.0);
		EXPECT_NEAR(Got.Pitch, Case.Expected.Pitch, 1e-9);
		EXPECT_NEAR(Got.Yaw, Case.Expected.Yaw, 1e-9);
		EXPECT_NEAR(Got.Roll, Case.Expected.Roll, 1e-9);
	}
	// Even the immediate jump returns a normalized target: 270 comes back as -90.
	EXPECT_EQ(FMath::RInterpTo(FRotator(0, 10, 0), FRotator(0, 270, 0), 0.01, 0.0), FRotator(0, -90, 0));
	EXPECT_EQ(FMath::RInterpTo(FRotator(0, 10, 0), FRotator(0, 10.00001, 0), 0.01, 1.0), FRotator(0, 10.00001, 0));
}

TEST(MathNoise, PerlinNoiseIsBoundedSmoothAndZeroOnTheLattice)
{
	// Whole-number coordinates are the lattice points, and negative ones are included because
	// rounding towards zero would pick the wrong cell there.
	for (int32 X = -3; X <= 3; ++X)
	{
		for (int32 Y = -3; Y <= 3; ++Y)
		{
			EXPECT_EQ(FMath::PerlinNoise2D(FVector2D(X * 37.0, Y * 11.0)), 0.0f);
		}
	}
	// Both start at the opposite end of the range, so the first sample replaces them.
	float Lowest = 1;
	float Highest = -1;
	for (int32 X = 0; X < 200; ++X)
	{
		for (int32 Y = 0; Y < 200; ++Y)
		{
			const FVector2D P(-50 + X * 0.173, 20 + Y * 0.131);
			const float N = FMath::PerlinNoise2D(P);
			ASSERT_GE(N, -1.0f);
			ASSERT_LE(N, 1.0f);
			Lowest = FMath::Min(Lowest, N);
			Highest = FMath::Max(Highest, N);
			// A small step on both axes may change the noise only slightly; a mismatch between
			// neighbouring cells would show up as a jump.
			EXPECT_LT(FMath::Abs(FMath::PerlinNoise2D(P + FVector2D(0.001, 0.001)) - N), 0.01f);
		}
	}
	// Constant zero would pass the bounds and smoothness checks, so the samples must also spread
	// out.
	EXPECT_LT(Lowest, -0.4f);
	EXPECT_GT(Highest, 0.4f);
	// Next to a lattice point the noise is the corner's diagonal gradient: ±dx ± dy.
	const float Slope = FMath::PerlinNoise2D(FVector2D(5.0001, 9.0)) / 0.0001f;
	EXPECT_NEAR(FMath::Abs(Slope), 1.0f, 1e-3f);
	EXPECT_EQ(FMath::PerlinNoise2D(FVector2D(NaN, 1.5)), 0.0f);
	EXPECT_EQ(FMath::PerlinNoise2D(FVector2D(0.5, Inf)), 0.0f);
	// Coordinates this large fit no integer type, so the cell index cannot come from a plain cast.
	EXPECT_GE(FMath::PerlinNoise2D(FVector2D(-1e300, 1e300)), -1.0f);
}

TEST(MathLineBox, SegmentAgainstBox)
{
	const FBox Box(FVector(-50, -50, -50), FVector(50, 50, 50));
	struct FCase
	{
		FVector Start;
		FVector End;
		bool bHit;
	};
	// Touching a face counts as a hit, and so does starting inside. The last digits probe the
	// tolerance: with an end at y = 100.1 the segment passes the edge x = -50 at y = 50.05 and
	// still hits, with 100.4 it passes at 50.2 and misses.
	const FCase Cases[] = {
		{FVector(-100, 0, 0), FVector(100, 0, 0), true},
		{FVector(-100, 0, 0), FVector(-60, 0, 0), false},
		{FVector(-100, 0, 0), FVector(-50, 0, 0), true},
		{FVector(0, 0, 0), FVector(1000, 1000, 1000), true},
		{FVector(-100, 100, 0), FVector(100, 100, 0), false},
		{FVector(100, 0, 0), FVector(-100, 0, 0), true},
		{FVector(-100, -40, 0), FVector(0, 100, 0), true},
		{FVector(-100, 0, 0), FVector(0, 200, 0), false},
		{FVector(-100, 0, 0), FVector(0, 100.1, 0), true},
		{FVector(-100, 0, 0), FVector(0, 100.4, 0), false},
		{FVector(-100, -100, -100), FVector(100, 100, 100), true},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FMath::LineBoxIntersection(Box, Case.Start, Case.End), Case.bHit)
			<< Case.Start.X << "," << Case.Start.Y << " -> " << Case.End.X << "," << Case.End.Y;
		// The overload with a ready-made direction expects End - Start at full length, not a unit
		// vector, and must agree with the shorter call.
		EXPECT_EQ(FMath::LineBoxIntersection(Box, Case.Start, Case.End, Case.End - Case.Start), Case.bHit);
	}
	// A default box is empty, so even a segment through the origin misses it.
	EXPECT_FALSE(FMath::LineBoxIntersection(FBox(), FVector(-1, 0, 0), FVector(1, 0, 0)));
	EXPECT_FALSE(FMath::LineBoxIntersection(Box, FVector(NaN, 0, 0), FVector(1, 0, 0)));
}

TEST(MathLineBox, SightLineToATreeBetweenCameraAndHero)
{
	const FVector Camera(0, 0, 200);
	const FVector Head(1000, 0, 155);
	// Half sizes of 50, 50 and 100 grow by 35 to 85, 85 and 135. The first tree thus spans heights
	// -45 to 225, and the sight line passes its centre at 177.5.
	const auto TreeBox = [](const FVector& Location) { return FBox::BuildAABB(Location, FVector(50, 50, 100)).ExpandBy(35); };
	EXPECT_TRUE(FMath::LineBoxIntersection(TreeBox(FVector(500, 0, 90)), Camera, Head));
	EXPECT_FALSE(FMath::LineBoxIntersection(TreeBox(FVector(500, 500, 90)), Camera, Head));
	// This tree stands beyond the head and the next one behind the camera. An endless line would
	// cross both, so the ends of the segment must be respected.
	EXPECT_FALSE(FMath::LineBoxIntersection(TreeBox(FVector(1500, 0, 90)), Camera, Head));
	EXPECT_FALSE(FMath::LineBoxIntersection(TreeBox(FVector(-500, 0, 90)), Camera, Head));
}
