/*
 * Checks how transforms apply, combine and invert, and how boxes grow and move with them. A point
 * is scaled first, then rotated, then translated, and A * B applies A before B; the expected
 * numbers depend on both orders. Boxes start out empty, and that state has to survive growing and
 * transforming.
 */
#include "Core/Math/Box.h"
#include "Core/Math/Transform.h"

#include <gtest/gtest.h>

namespace
{
void ExpectNear(const FVector& Got, const FVector& Expected, double Tolerance = 1e-9)
{
	EXPECT_NEAR(Got.X, Expected.X, Tolerance);
	EXPECT_NEAR(Got.Y, Expected.Y, Tolerance);
	EXPECT_NEAR(Got.Z, Expected.Z, Tolerance);
}

const FVector SamplePoints[] = {FVector(0, 0, 0), FVector(10, 0, 0), FVector(-3, 7, 250), FVector(1, 1, 1)};
}

TEST(MathTransform, ScaleThenRotateThenTranslate)
{
	const FTransform Parent(FRotator(0, 90, 0), FVector(100, 0, 0), FVector(2, 2, 2));
	// 10 is scaled to 20, turned onto Y and then moved by 100 along X. Translating before scaling
	// would double the 100 as well.
	ExpectNear(Parent.TransformPosition(FVector(10, 0, 0)), FVector(100, 20, 0));
	// Vectors are scaled and rotated but not translated.
	ExpectNear(Parent.TransformVector(FVector(10, 0, 0)), FVector(0, 20, 0));

	// With a different scale on each axis, the inverse works only if it undoes the steps in
	// reverse order.
	const FTransform Stretched(FRotator(30, -60, 10), FVector(5, -7, 9), FVector(0.62, 0.46, 0.55));
	for (const FVector& P : SamplePoints)
	{
		ExpectNear(Stretched.InverseTransformPosition(Stretched.TransformPosition(P)), P);
		ExpectNear(Stretched.InverseTransformVector(Stretched.TransformVector(P)), P);
	}
}

TEST(MathTransform, ChildTimesParentAppliesTheChildFirst)
{
	const FTransform Parent(FRotator(0, 90, 0), FVector(100, 0, 0), FVector(2, 2, 2));
	const FTransform Child(FRotator(0, 0, 0), FVector(10, 0, 0));
	const FTransform World = Child * Parent;
	// The child's location passes through the parent like any point.
	ExpectNear(World.GetLocation(), FVector(100, 20, 0));
	EXPECT_NEAR(World.Rotator().Yaw, 90, 1e-9);
	ExpectNear(World.GetScale3D(), FVector(2, 2, 2));

	const FTransform Hinge(FRotator(52.5, 0, 0), FVector(-20, 0, 4));
	// The uneven scale sits on the transform that is applied first. After a rotation it would
	// amount to a shear, which a single scale per axis cannot hold, and the combined result would
	// no longer match the nested calls.
	const FTransform Lid(FQuat::Identity, FVector(20, 0, -4), FVector(1, 1, 0.5));
	for (const FVector& P : SamplePoints)
	{
		ExpectNear((Lid * Hinge * Parent).TransformPosition(P),
			Parent.TransformPosition(Hinge.TransformPosition(Lid.TransformPosition(P))));
	}
}

TEST(MathTransform, InverseAndRelativeTransform)
{
	// Equal scale on all axes keeps the inverse exact, for the same reason.
	const FTransform Uniform(FRotator(-20, 135, 40), FVector(3, 4, 5), FVector(1.5, 1.5, 1.5));
	EXPECT_TRUE((Uniform * Uniform.Inverse()).Equals(FTransform::Identity, 1e-9));
	EXPECT_TRUE((Uniform.Inverse() * Uniform).Equals(FTransform::Identity, 1e-9));
	// A scale of zero cannot be undone, so the inverse falls back to the exact identity.
	EXPECT_TRUE(FTransform(FRotator(0, 45, 0), FVector(1, 2, 3), FVector(0, 0, 0)).Inverse().Equals(FTransform::Identity, 0));

	const FTransform Parent(FRotator(10, -70, 5), FVector(-40, 12, 300), FVector(1, 2, 0.5));
	const FTransform World(FRotator(-30, 20, 0), FVector(7, 8, 9), FVector(3, 3, 3));
	// Scale is divided per axis: 3 by 1, 2 and 0.5 gives 3, 1.5 and 6.
	const FTransform Relative = World.GetRelativeTransform(Parent);
	EXPECT_TRUE((Relative * Parent).Equals(World, 1e-9));
}

TEST(MathBox, GrowsFromEmptyAndTransforms)
{
	FBox Box;
	EXPECT_FALSE(Box.IsValid());
	// The first point sets both corners. Growing from the zero corners would wrongly take in the
	// origin.
	Box += FVector(10, -20, 5);
	EXPECT_TRUE(Box.IsValid());
	EXPECT_EQ(Box.GetSize(), FVector::ZeroVector);
	Box += FVector(-30, 40, 25);
	EXPECT_EQ(Box.Min, FVector(-30, -20, 5));
	EXPECT_EQ(Box.Max, FVector(10, 40, 25));
	EXPECT_EQ(Box.GetCenter(), FVector(-10, 10, 15));
	EXPECT_EQ(Box.GetExtent(), FVector(20, 30, 10));
	EXPECT_EQ(Box.ExpandBy(35).Min, FVector(-65, -55, -30));
	// An empty box adds nothing to a sum, and the next check shows that expanding does not make it
	// valid.
	EXPECT_EQ(FBox() + Box, Box);
	EXPECT_FALSE(FBox().ExpandBy(5).IsValid());

	const FBox Cube(FVector(-50, -50, -50), FVector(50, 50, 50));
	const FBox Moved = Cube.TransformBy(FTransform(FRotator(0, 90, 0), FVector(500, 0, 90), FVector(1, 2, 2)));
	ExpectNear(Moved.GetCenter(), FVector(500, 0, 90));
	// Half sizes of 50 scale to 50, 100 and 100, then the quarter turn swaps X and Y.
	ExpectNear(Moved.GetExtent(), FVector(100, 50, 100));
	EXPECT_FALSE(FBox().TransformBy(FTransform::Identity).IsValid());
}
