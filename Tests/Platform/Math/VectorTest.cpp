/*
 * Checks vector normalization, products and distances, and the integer points used as set keys.
 * Exact comparison is used where the arithmetic comes out even, a tiny tolerance where it does
 * not. Very short vectors and integer overflow have defined results that callers can rely on.
 */
#include "Core/Map.h"
#include "Core/Math/IntPoint.h"
#include "Core/Math/Vector.h"
#include "Core/Math/Vector2D.h"

#include <gtest/gtest.h>

#include <limits>

TEST(MathVector, SafeNormalKeepsUnitVectorsAndZeroesTinyOnes)
{
	struct FCase
	{
		FVector Input;
		FVector Expected;
	};
	// A length of 1e-5 gives a squared length of 1e-10, too small to divide by with any meaning,
	// so the result is zero.
	const FCase Cases[] = {
		{FVector(3, 4, 0), FVector(0.6, 0.8, 0)},
		{FVector(0, 0, -7), FVector(0, 0, -1)},
		{FVector(1e-5, 0, 0), FVector::ZeroVector},
		{FVector(0, 0, 0), FVector::ZeroVector},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE(Case.Input.GetSafeNormal().Equals(Case.Expected, 1e-15));
	}
	// A vector of squared length exactly 1 comes back bit for bit.
	const FVector Unit(0.6, 0.8, 0);
	// Guards the premise of the next check: 0.36 + 0.64 must round to exactly 1.
	ASSERT_EQ(Unit.SizeSquared(), 1.0);
	EXPECT_EQ(Unit.GetSafeNormal(), Unit);
	// Z is dropped before measuring, so the length is 5 and not 13.
	EXPECT_TRUE(FVector(3, 4, 12).GetSafeNormal2D().Equals(FVector(0.6, 0.8, 0), 1e-15));
	EXPECT_EQ(FVector(0, 0, 12).GetSafeNormal2D(), FVector::ZeroVector);
	EXPECT_TRUE(FVector2D(-3, 4).GetSafeNormal().Equals(FVector2D(-0.6, 0.8), 1e-15));

	FVector Tiny(1e-5, 0, 0);
	// Normalize reports failure and keeps the vector, whereas GetSafeNormal returns zero for the
	// same input.
	EXPECT_FALSE(Tiny.Normalize());
	EXPECT_EQ(Tiny, FVector(1e-5, 0, 0));
}

TEST(MathVector, ProductsAndDistancesInTheEngineFrame)
{
	// Forward x right = up in coordinates.
	EXPECT_EQ(FVector::ForwardVector ^ FVector::RightVector, FVector::UpVector);
	EXPECT_EQ(FVector::CrossProduct(FVector(100, 0, 0), FVector(0, 100, 0)), FVector(0, 0, 10000));
	EXPECT_EQ(FVector(1, 2, 3) | FVector(4, -5, 6), 12.0);
	// The differences are 3, 4 and 12, which gives 13, or 5 without Z.
	EXPECT_EQ(FVector::Dist(FVector(1, 2, 3), FVector(4, 6, 15)), 13.0);
	EXPECT_EQ(FVector::Dist2D(FVector(1, 2, 3), FVector(4, 6, 15)), 5.0);
	EXPECT_EQ(FVector(3, 4, 12).Size2D(), 5.0);
	EXPECT_EQ(FVector(-2, 9, 4).GetMax(), 9.0);
	EXPECT_EQ(FVector2D::CrossProduct(FVector2D(1, 0), FVector2D(0, 1)), 1.0);
	EXPECT_EQ(FVector(FVector2D(1, 2), 3), FVector(1, 2, 3));
	EXPECT_EQ(FVector2D(FVector(1, 2, 3)), FVector2D(1, 2));
	// Infinity counts too, despite the name.
	EXPECT_TRUE(FVector(0, std::numeric_limits<double>::infinity(), 0).ContainsNaN());
	EXPECT_FALSE(FVector(1, 2, 3).ContainsNaN());
}

TEST(MathIntPoint, WrapsAroundAndKeysSets)
{
	const int32 Max = std::numeric_limits<int32>::max();
	const int32 Min = std::numeric_limits<int32>::min();
	// Signed overflow is undefined in C++, so the operators must wrap explicitly. Max * 2 is 2^32
	// - 2, which wraps to -2.
	EXPECT_EQ(FIntPoint(Max, 0) + FIntPoint(1, 0), FIntPoint(Min, 0));
	EXPECT_EQ(FIntPoint(0, Min) - FIntPoint(0, 1), FIntPoint(0, Max));
	EXPECT_EQ(FIntPoint(Max, 3) * 2, FIntPoint(-2, 6));

	TSet<FIntPoint> Cells;
	for (int32 X = -20; X <= 20; ++X)
	{
		for (int32 Y = -20; Y <= 20; ++Y)
		{
			Cells.Add(FIntPoint(X, Y));
		}
	}
	// Adding a point again must not raise the count of 1681.
	Cells.Add(FIntPoint(3, -4));
	EXPECT_EQ(Cells.Num(), 41 * 41);
	EXPECT_TRUE(Cells.Contains(FIntPoint(-20, 20)));
	EXPECT_FALSE(Cells.Contains(FIntPoint(21, 0)));
}
