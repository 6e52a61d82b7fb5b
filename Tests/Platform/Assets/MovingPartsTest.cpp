// A move that only changes places takes short ways (parts add the parent's
// new place, mesh bounds keep their turned box, bones are looked up once);
// these pin that the result is still the one a full update gives, to the bit,
// and that what those short ways keep is let go when it no longer holds.

#include "AssetTestSupport.h"

#include "Engine/Assets/SkeletalMesh.h"
#include "Engine/Assets/Skeleton.h"
#include "Engine/Components/SkeletalMeshComponent.h"

namespace
{
class MovingPartsTest : public FAssetWorldTest
{
protected:
	USkeleton* Skeleton = nullptr;
	USkeletalMesh* Mesh = nullptr;

	void SetUp() override
	{
		FAssetWorldTest::SetUp();
		Skeleton = NewObject<USkeleton>();
		Skeleton->AddBone(TEXT("Pelvis"), INDEX_NONE, FTransform::Identity);
		Skeleton->AddBone(TEXT("Hand"), 0, FTransform(FRotator(0, 90, 0), FVector(0, 0, 100)));
		Mesh = NewObject<USkeletalMesh>();
		Mesh->SetSkeleton(Skeleton);
		Mesh->SetBounds(FBoxSphereBounds(FVector(1, 2, 50), FVector(20, 10, 50), 55));
	}

	// Body turned and scaled on a turned, scaled root, a part below it without
	// a socket and one on the hand bone, a point below that part.
	struct FFigure
	{
		USkeletalMeshComponent* Body;
		USkeletalMeshComponent* Part;
		USkeletalMeshComponent* OnHand;
		USceneComponent* Point;
	};
	FFigure Build()
	{
		Root->SetWorldTransform(FTransform(FRotator(10, 30, 5), FVector(3, 4, 5), FVector(2, 1, 3)));
		FFigure Figure{Add<USkeletalMeshComponent>(), nullptr, nullptr, nullptr};
		Figure.Body->SetSkeletalMesh(Mesh);
		Figure.Body->SetRelativeTransform(FTransform(FRotator(0, -90, 0), FVector(0, 0, 93.3), FVector(0.7)));
		Figure.Part = Add<USkeletalMeshComponent>(Figure.Body);
		Figure.Part->SetSkeletalMesh(Mesh);
		Figure.Part->SetRelativeTransform(FTransform(FRotator(20, 0, 0), FVector(11.1, -7, 3.3)));
		Figure.OnHand = Add<USkeletalMeshComponent>(Figure.Body, TEXT("Hand"));
		Figure.OnHand->SetSkeletalMesh(Mesh);
		Figure.OnHand->SetRelativeLocation(FVector(5, 0, 0));
		Figure.Point = Add<USceneComponent>(Figure.Part);
		Figure.Point->SetRelativeLocation(FVector(0.3, 0.1, 0.7));
		return Figure;
	}

	// What a full update makes of a component: its relative transform on its
	// parent's (or its socket's), and its bounds from that.
	static void ExpectAsFullUpdate(const USceneComponent& Component)
	{
		const USceneComponent* Parent = Component.GetAttachParent();
		ASSERT_NE(Parent, nullptr);
		const FTransform ParentTransform = Component.GetAttachSocketName().IsNone()
			? Parent->GetComponentTransform()
			: Parent->GetSocketTransform(Component.GetAttachSocketName());
		const FTransform Expected = Component.GetRelativeTransform() * ParentTransform;
		const FTransform& Actual = Component.GetComponentTransform();
		EXPECT_TRUE(Actual.GetRotation() == Expected.GetRotation()) << Component.GetName().ToUtf8();
		EXPECT_TRUE(Actual.GetLocation() == Expected.GetLocation()) << Component.GetName().ToUtf8();
		EXPECT_TRUE(Actual.GetScale3D() == Expected.GetScale3D()) << Component.GetName().ToUtf8();
		EXPECT_TRUE(Component.Bounds == Component.CalcBounds(Actual)) << Component.GetName().ToUtf8();
	}
	static void ExpectAllAsFullUpdate(const FFigure& Figure)
	{
		ExpectAsFullUpdate(*Figure.Body);
		ExpectAsFullUpdate(*Figure.Part);
		ExpectAsFullUpdate(*Figure.OnHand);
		ExpectAsFullUpdate(*Figure.Point);
	}
};
} // namespace

TEST_F(MovingPartsTest, PartsOfAMovedFigureStandWhereAFullUpdatePutsThem)
{
	const FFigure Figure = Build();
	const FVector Before = Figure.Point->GetComponentLocation();
	// Moves of the root, a turn between them, and a move of a middle part.
	Root->SetWorldLocation(FVector(1000.25, -333.3, 7));
	ExpectAllAsFullUpdate(Figure);
	Root->SetWorldLocation(FVector(-0.1, 0.2, 1e5));
	ExpectAllAsFullUpdate(Figure);
	Root->SetWorldLocationAndRotation(FVector(17, 18, 19), FRotator(0, 123.4, 0));
	ExpectAllAsFullUpdate(Figure);
	Root->SetWorldLocation(FVector(17.5, 18.5, 19.5));
	ExpectAllAsFullUpdate(Figure);
	Figure.Body->SetRelativeLocation(FVector(1, 2, 3));
	ExpectAllAsFullUpdate(Figure);
	Figure.Body->SetWorldLocation(FVector(-40, 40, 0));
	ExpectAllAsFullUpdate(Figure);
	EXPECT_FALSE(Figure.Point->GetComponentLocation() == Before);
}

TEST_F(MovingPartsTest, AMoveAfterTheMeshBoundsOrTheTurnChangedTakesTheNewBox)
{
	const FFigure Figure = Build();
	Root->SetWorldLocation(FVector(10, 0, 0));
	Mesh->SetBounds(FBoxSphereBounds(FVector(0, 0, 10), FVector(100, 5, 10), 101));
	Root->SetWorldLocation(FVector(20, 0, 0));
	ExpectAllAsFullUpdate(Figure);

	Figure.Part->SetRelativeRotation(FRotator(0, 0, 45));
	Root->SetWorldLocation(FVector(30, 0, 0));
	ExpectAllAsFullUpdate(Figure);
	Root->SetRelativeScale3D(FVector(1, 2, 1));
	Root->SetWorldLocation(FVector(40, 0, 0));
	ExpectAllAsFullUpdate(Figure);
}

TEST_F(MovingPartsTest, ARootKeepsTheFacingItWasGivenAndGivesItBack)
{
	// A yaw of 190 reads back as -170: the facing read is the one its
	// quaternion gives, whichever way it was set.
	const FRotator Cases[] = {FRotator(0, 45, 0), FRotator(0, 190, 0), FRotator(30, -100, 10), FRotator(0, 0, 0)};
	for (const FRotator& Given : Cases)
	{
		Root->SetWorldLocationAndRotation(FVector(1, 2, 3), Given);
		const FRotator Read = Root->GetComponentRotation();
		EXPECT_TRUE(Read.Equals(Given, 1e-9)) << Given.Yaw;
		EXPECT_TRUE(Read.Equals(Root->GetComponentQuat().Rotator(), 1e-12)) << Given.Yaw;
	}
	Root->SetRelativeRotation(FRotator(0, 270, 0));
	EXPECT_NEAR(Root->GetComponentRotation().Yaw, -90, 1e-9);
	EXPECT_NEAR(Root->GetRelativeRotation().Yaw, 270, 0);
}

TEST_F(MovingPartsTest, ABoneAddedAfterALookUpIsFoundByIt)
{
	USkeletalMeshComponent* Body = Add<USkeletalMeshComponent>();
	Body->SetSkeletalMesh(Mesh);
	EXPECT_FALSE(Body->DoesSocketExist(TEXT("Finger")));
	EXPECT_TRUE(Body->DoesSocketExist(TEXT("hand")));
	Skeleton->AddBone(TEXT("Finger"), 1, FTransform(FVector(0, 0, 10)));
	ASSERT_TRUE(Body->DoesSocketExist(TEXT("Finger")));
	ExpectNear(FVector(0, 0, 110), Body->GetSocketTransform(TEXT("Finger"), RTS_Component).GetLocation());

	// Another mesh on another skeleton: its own bones, not the kept ones.
	USkeleton* Other = NewObject<USkeleton>();
	Other->AddBone(TEXT("Pelvis"), INDEX_NONE, FTransform::Identity);
	Other->AddBone(TEXT("Hand"), 0, FTransform(FVector(0, 0, 40)));
	Other->AddBone(TEXT("Finger"), 1, FTransform(FVector(0, 0, 1)));
	USkeletalMesh* OtherMesh = NewObject<USkeletalMesh>();
	OtherMesh->SetSkeleton(Other);
	Body->SetSkeletalMesh(OtherMesh);
	ExpectNear(FVector(0, 0, 41), Body->GetSocketTransform(TEXT("Finger"), RTS_Component).GetLocation());
	Mesh->SetSkeleton(Other);
	Body->SetSkeletalMesh(Mesh);
	ExpectNear(FVector(0, 0, 40), Body->GetSocketTransform(TEXT("Hand"), RTS_Component).GetLocation());
}
