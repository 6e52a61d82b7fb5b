/*
 * Checks that rotators, quaternions and direction vectors describe the same turns and convert into
 * each other. The same sample rotators and vectors run through the different routes, and the
 * results are compared as rotated vectors or quaternions wherever one turn can be written with
 * several sets of angles. Expected directions fix the frame: X forward, Y right, Z up, angles in
 * degrees.
 */
#include "Core/Math/Quat.h"
#include "Core/Math/Rotator.h"
#include "Core/Math/Vector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
void ExpectNear(const FVector& Got, const FVector& Expected, double Tolerance = 1e-12)
{
	EXPECT_NEAR(Got.X, Expected.X, Tolerance);
	EXPECT_NEAR(Got.Y, Expected.Y, Tolerance);
	EXPECT_NEAR(Got.Z, Expected.Z, Tolerance);
}

// Pitch stays short of ±90 here, since yaw and roll cannot be separated there; that case has its
// own test. The yaw of 400 covers angles beyond a full turn.
const FRotator SampleRotators[] = {
	FRotator(0, 0, 0),
	FRotator(0, 90, 0),
	FRotator(-48, 45, 0),
	FRotator(30, -120, 15),
	FRotator(-65, 155, -80),
	FRotator(89, 10, 170),
	FRotator(0, 180, 90),
	FRotator(12, 400, -30),
};
const FVector SampleVectors[] = {FVector(1, 0, 0), FVector(0, 1, 0), FVector(0, 0, 1), FVector(3, -4, 12)};
}

TEST(MathRotation, DirectionsFollowTheEngineFrame)
{
	const double S = std::sqrt(0.5);
	struct FCase
	{
		FRotator Rotator;
		FVector Direction;
	};
	// Positive pitch looks up. The roll of 33 in the last row must change nothing, because roll
	// turns about the forward axis itself.
	const FCase Cases[] = {
		{FRotator(0, 0, 0), FVector(1, 0, 0)},
		{FRotator(0, 90, 0), FVector(0, 1, 0)},
		{FRotator(0, -90, 0), FVector(0, -1, 0)},
		{FRotator(0, 180, 0), FVector(-1, 0, 0)},
		{FRotator(-90, 0, 0), FVector(0, 0, -1)},
		{FRotator(45, 0, 0), FVector(S, 0, S)},
		{FRotator(-45, 90, 33), FVector(0, S, -S)},
	};
	for (const FCase& Case : Cases)
	{
		// Three routes to the forward direction have to agree, so changing a sign in only one of
		// them fails here.
		ExpectNear(Case.Rotator.Vector(), Case.Direction);
		ExpectNear(Case.Rotator.RotateVector(FVector::ForwardVector), Case.Direction);
		ExpectNear(Case.Rotator.Quaternion().RotateVector(FVector::ForwardVector), Case.Direction);
	}
	// A positive roll lowers the right side.
	ExpectNear(FRotator(0, 0, 90).RotateVector(FVector::RightVector), FVector(0, 0, -1));
	ExpectNear(FRotator(0, 0, 90).RotateVector(FVector::UpVector), FVector(0, 1, 0));
}

TEST(MathRotation, VectorOrientation)
{
	EXPECT_NEAR(FVector(0, 100, 0).Rotation().Yaw, 90.0, 1e-8);
	// Straight back is both 180 and -180, so only the size is checked.
	EXPECT_EQ(FMath::Abs(FVector(-100, 0, 0).Rotation().Yaw), 180.0);
	const FRotator Down = FVector(1, 0, -1).ToOrientationRotator();
	EXPECT_NEAR(Down.Pitch, -45.0, 1e-12);
	EXPECT_EQ(Down.Roll, 0.0);
	// A zero vector has no direction and must still give a defined result.
	EXPECT_EQ(FVector::ZeroVector.Rotation(), FRotator::ZeroRotator);
	for (const FRotator& Rotator : SampleRotators)
	{
		// A direction carries no roll, so the rotators may differ and only the directions are
		// compared.
		const FRotator Back = Rotator.Vector().Rotation();
		ExpectNear(Back.Vector(), Rotator.Vector());
	}
}

TEST(MathRotation, QuaternionMatchesRotatorAndRoundTrips)
{
	const FQuat TurnRight = FRotator(0, -90, 0).Quaternion();
	// A quaternion stores half the angle: sin(-45°) is about -0.7071068. The tolerance allows for
	// the seven digits written here.
	EXPECT_TRUE(TurnRight.Equals(FQuat(0, 0, -0.7071068, 0.7071068), 1e-7));
	EXPECT_TRUE(FQuat(FVector::UpVector, FMath::DegreesToRadians(-90.0)).Equals(TurnRight, 1e-15));
	for (const FRotator& Rotator : SampleRotators)
	{
		const FQuat Quat(Rotator);
		EXPECT_NEAR(Quat.SizeSquared(), 1.0, 1e-15);
		// Angles need not return as written, since a yaw of 400 and one of 40 are the same turn;
		// hence the comparison as quaternions.
		const FQuat Back = FRotator(Quat).Quaternion();
		EXPECT_TRUE(Back.Equals(Quat, 1e-9)) << Rotator.Pitch << " " << Rotator.Yaw << " " << Rotator.Roll;
		for (const FVector& V : SampleVectors)
		{
			ExpectNear(Quat.RotateVector(V), Rotator.RotateVector(V), 1e-12);
			ExpectNear(Rotator.UnrotateVector(Rotator.RotateVector(V)), V, 1e-12);
			ExpectNear(Quat.UnrotateVector(Quat.RotateVector(V)), V, 1e-12);
		}
	}
	const FRotator Plain = FRotator(30, -120, 15).Quaternion().Rotator();
	EXPECT_NEAR(Plain.Pitch, 30, 1e-10);
	EXPECT_NEAR(Plain.Yaw, -120, 1e-10);
	EXPECT_NEAR(Plain.Roll, 15, 1e-10);
}

TEST(MathRotation, StraightUpFoldsRollIntoYaw)
{
	// At vertical pitch yaw and roll turn about the same axis, so only their combination survives.
	// The conversion puts all of it into yaw and sets roll to exactly 0. The tolerance is wider
	// because an arcsine near ±1 magnifies rounding.
	for (const double Pitch : {90.0, -90.0})
	{
		const FQuat Quat = FRotator(Pitch, 30, 20).Quaternion();
		const FRotator Back = Quat.Rotator();
		EXPECT_EQ(Back.Roll, 0.0);
		EXPECT_NEAR(Back.Pitch, Pitch, 1e-6);
		EXPECT_TRUE(Back.Quaternion().Equals(Quat, 1e-6)) << Pitch;
	}
}

TEST(MathRotation, QuaternionProductAppliesTheRightFactorFirst)
{
	// The components are rounded decimals, so they are brought to unit length before use.
	const FQuat Grip = FQuat(-0.687012676798107, 0.701967254529964, 0.115160748985222, 0.148302249421007).GetNormalized();
	const FQuat TurnRight = FQuat(0, 0, -0.7071068, 0.7071068).GetNormalized();
	const FQuat Both = TurnRight * Grip;
	for (const FVector& V : SampleVectors)
	{
		ExpectNear(Both.RotateVector(V), TurnRight.RotateVector(Grip.RotateVector(V)), 1e-12);
	}
	EXPECT_TRUE((Grip * Grip.Inverse()).Equals(FQuat::Identity, 1e-9));
	// Zero length cannot be divided out; the identity is returned instead.
	EXPECT_TRUE(FQuat(0, 0, 0, 0).GetNormalized().Equals(FQuat::Identity, 0));
}

TEST(MathRotation, NormalizeAndCompareAxes)
{
	struct FCase
	{
		FRotator Rotator;
		FRotator Normalized;
	};
	// Each axis ends above -180 and up to 180: -405 + 360 = -45, 190 - 360 = -170, and -180
	// becomes 180.
	const FCase Cases[] = {
		{FRotator(0, 270, 0), FRotator(0, -90, 0)},
		{FRotator(0, -180, 0), FRotator(0, 180, 0)},
		{FRotator(-405, 720, 190), FRotator(-45, 0, -170)},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Rotator.GetNormalized(), Case.Normalized);
		// Equals ignores whole turns, unlike the exact comparison above.
		EXPECT_TRUE(Case.Rotator.Equals(Case.Normalized, 1e-12));
	}
	// ClampAxis uses the other range, from 0 up to but not including 360.
	EXPECT_EQ(FRotator::ClampAxis(-90), 270.0);
	EXPECT_EQ(FRotator::ClampAxis(720), 0.0);
	EXPECT_TRUE(FRotator(360, -360, 0).IsNearlyZero());
	EXPECT_FALSE(FRotator(0, 0.01, 0).IsNearlyZero());
}
