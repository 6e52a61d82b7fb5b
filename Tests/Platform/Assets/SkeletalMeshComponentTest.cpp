#include "AssetTestSupport.h"

#include "Core/Log.h"
#include "Engine/Assets/AssetLoader.h"
#include "Engine/Components/SkeletalMeshComponent.h"
#include "ExactText.h"

namespace
{
// The fixture arm: its "Hand" bone stands 100 cm up, turned by 90 degrees of
// yaw; "Tip" is 10 cm along the hand; the socket "Grip" is 20 cm above the hand.
class SkeletalMeshComponentTest : public FAssetWorldTest
{
protected:
	USkeletalMeshComponent* Arm = nullptr;

	void SetUp() override
	{
		FAssetWorldTest::SetUp();
		Arm = Add<USkeletalMeshComponent>();
		Arm->SetSkeletalMesh(LoadObject<USkeletalMesh>(nullptr, TEXT("/Game/Art/Test/Arm.Arm")));
		ASSERT_NE(Arm->GetSkeletalMeshAsset(), nullptr);
	}

	UAnimSequence* Clip(const TCHAR* Path) { return LoadObject<UAnimSequence>(nullptr, Path); }
	void Step(float Seconds) { World->Tick(Seconds); }
};
} // namespace

TEST_F(SkeletalMeshComponentTest, SocketsAndBonesAreFoundInWorldSpaceAfterTheComponentMovesAndScales)
{
	EXPECT_TRUE(Arm->DoesSocketExist(TEXT("grip")));
	EXPECT_TRUE(Arm->DoesSocketExist(TEXT("Tip")));
	EXPECT_FALSE(Arm->DoesSocketExist(TEXT("Elbow")));
	EXPECT_EQ(Arm->GetNumBones(), 3);
	EXPECT_TEXT_EQ(Arm->GetBoneName(Arm->GetBoneIndex(TEXT("tip"))), FName(TEXT("Tip")));
	ExpectNear(FVector(0, 10, 100), Arm->GetSocketTransform(TEXT("Tip"), RTS_Component).GetLocation());

	Actor->SetActorTransform(FTransform(FRotator(0, 90, 0), FVector(100, 0, 0), FVector(2)));
	// Scaled by 2, then turned: the tip's (0, 20, 200) becomes (-20, 0, 200).
	ExpectNear(FVector(80, 0, 200), Arm->GetSocketLocation(TEXT("Tip")));
	ExpectNear(FVector(100, 0, 240), Arm->GetSocketLocation(TEXT("Grip")));
	// Turned by the hand's and the actor's yaw together.
	ExpectNear(FVector(-1, 0, 0), Arm->GetSocketTransform(TEXT("Grip")).GetRotation().RotateVector(FVector(1, 0, 0)));
	// A name that is neither gives the component's own place.
	ExpectNear(FVector(100, 0, 0), Arm->GetSocketLocation(TEXT("Elbow")));
}

TEST_F(SkeletalMeshComponentTest, AChildAttachedToABoneFollowsItAndTheMesh)
{
	USceneComponent* Held = Add<USceneComponent>(Arm, TEXT("Hand"));
	Held->SetRelativeLocation(FVector(5, 0, 0));
	ExpectNear(FVector(0, 5, 100), Held->GetComponentLocation());

	Actor->SetActorLocation(FVector(0, 0, 50));
	ExpectNear(FVector(0, 5, 150), Held->GetComponentLocation());

	// The taller mesh's hand stands 200 cm up and is not turned.
	Arm->SetSkeletalMesh(LoadObject<USkeletalMesh>(nullptr, TEXT("/Game/Art/Test/TallArm.TallArm")));
	ExpectNear(FVector(5, 0, 250), Held->GetComponentLocation());
}

TEST_F(SkeletalMeshComponentTest, ASingleClipRunsWithWorldTimeAndLoopsOrStops)
{
	UAnimSequence* Wave = Clip(TEXT("/Game/Art/Test/ArmWave.ArmWave"));
	ASSERT_NE(Wave, nullptr);
	Arm->PlayAnimation(Wave, true);
	EXPECT_EQ(Arm->GetAnimationMode(), EAnimationMode::AnimationSingleNode);
	EXPECT_EQ(Arm->GetAnimation(), Wave);
	Step(0.5f);
	EXPECT_FLOAT_EQ(Arm->GetPosition(), 0.5f);
	Step(2.0f);
	EXPECT_FLOAT_EQ(Arm->GetPosition(), 0.5f);
	EXPECT_TRUE(Arm->IsPlaying());
	Arm->SetPlayRate(2);
	Step(0.5f);
	EXPECT_FLOAT_EQ(Arm->GetPosition(), 1.5f);

	// Paused, world time and the clip stand still.
	World->SetPaused(true);
	Step(1.0f);
	EXPECT_FLOAT_EQ(Arm->GetPosition(), 1.5f);
	World->SetPaused(false);

	// Without looping it stops at its end, and backwards at its start.
	Arm->PlayAnimation(Wave, false);
	EXPECT_FLOAT_EQ(Arm->GetPosition(), 0);
	Step(0.5f);
	EXPECT_TRUE(Arm->IsPlaying());
	Step(0.75f);
	EXPECT_FLOAT_EQ(Arm->GetPosition(), 2.0f);
	EXPECT_FALSE(Arm->IsPlaying());
	Arm->SetPosition(1.0f);
	Arm->SetPlayRate(-1);
	Arm->Play(false);
	Step(3.0f);
	EXPECT_FLOAT_EQ(Arm->GetPosition(), 0);
	EXPECT_FALSE(Arm->IsPlaying());

	// Positions stay within the clip; a rate of 0 holds a pose.
	Arm->SetPosition(5.0f);
	EXPECT_FLOAT_EQ(Arm->GetPosition(), 2.0f);
	Arm->SetPosition(1.154f);
	Arm->SetPlayRate(0);
	Arm->Play(false);
	Step(1.0f);
	EXPECT_FLOAT_EQ(Arm->GetPosition(), 1.154f);
	EXPECT_TRUE(Arm->IsPlaying());
}

TEST_F(SkeletalMeshComponentTest, AClipOfAnotherSkeletonIsRefused)
{
	UAnimSequence* Wave = Clip(TEXT("/Game/Art/Test/ArmWave.ArmWave"));
	UAnimSequence* TallWave = Clip(TEXT("/Game/Art/Test/TallWave.TallWave"));
	ASSERT_NE(TallWave, nullptr);
	Arm->PlayAnimation(Wave, true);
	Step(0.5f);

	FLogCapture Capture;
	Arm->PlayAnimation(TallWave, true);
	EXPECT_EQ(Arm->GetAnimation(), Wave);
	EXPECT_FLOAT_EQ(Arm->GetPosition(), 0.5f);
	EXPECT_TRUE(Capture.Contains(TEXT("VELMORA_ANIMATION_SKELETON_MISMATCH clip=TallWave mesh=Arm")));

	// A new mesh of another skeleton drops the clip it cannot play.
	Arm->SetSkeletalMesh(LoadObject<USkeletalMesh>(nullptr, TEXT("/Game/Art/Test/TallArm.TallArm")));
	EXPECT_EQ(Arm->GetAnimation(), nullptr);
	EXPECT_FALSE(Arm->IsPlaying());
}

TEST_F(SkeletalMeshComponentTest, ALeaderPoseNeverLoopsAndEndsWithTheLeader)
{
	USkeletalMeshComponent* Weapon = Add<USkeletalMeshComponent>(Arm);
	Weapon->SetLeaderPoseComponent(Arm);
	EXPECT_EQ(Weapon->GetLeaderPoseComponent(), Arm);
	Arm->SetLeaderPoseComponent(Weapon);
	EXPECT_EQ(Arm->GetLeaderPoseComponent(), nullptr);
	Arm->SetLeaderPoseComponent(Arm);
	EXPECT_EQ(Arm->GetLeaderPoseComponent(), nullptr);

	Arm->DestroyComponent();
	EXPECT_EQ(Weapon->GetLeaderPoseComponent(), nullptr);
}
