/*
 * Checks how scene components place, show and register themselves within an actor. The fixture
 * spawns one actor in a world that has not begun play, and Add hangs components under it. World
 * placement follows from the chain of relative transforms, through a socket where one is named,
 * and bounds, visibility and collision are checked on top of it. UTestHandComponent supplies a
 * socket and bounds with round numbers, and FJournal records the order in which play begins.
 */
#include "TestActors.h"

#include "Engine/Components/PrimitiveComponent.h"
#include "ExactText.h"

#include <gtest/gtest.h>

namespace
{
// A primitive with a 10 cm cube around its origin and one socket, "Hand",
// 50 cm above it, as the mesh components will offer.
class UTestHandComponent : public UPrimitiveComponent
{
	DECLARE_VELMORA_CLASS(UTestHandComponent, UPrimitiveComponent)
public:
	bool DoesSocketExist(FName SocketName) const override { return SocketName == FName(TEXT("Hand")); }
	FTransform GetSocketTransform(FName SocketName, ERelativeTransformSpace Space) const override
	{
		// A socket this class does not know, or a space other than the world, is left to the base
		// class.
		if (!DoesSocketExist(SocketName) || Space != RTS_World) return Super::GetSocketTransform(SocketName, Space);
		// The left transform applies first: 50 up in the component's own space, then the
		// component's placement. A component at height 100 has its socket at 150, and one scaled
		// by 2 has it 100 away.
		return FTransform(FVector(0, 0, 50)) * GetComponentTransform();
	}
	FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override
	{
		return FBoxSphereBounds(FBox(FVector(-5), FVector(5))).TransformBy(LocalToWorld);
	}
	void BeginPlay() override { FJournal::Add("Component BeginPlay " + GetName().ToUtf8()); }
};

class SceneComponentTest : public ::testing::Test
{
protected:
	UWorld* World = nullptr;
	ARecordingActor* Actor = nullptr;

	void SetUp() override
	{
		FJournal::Clear();
		World = UWorld::CreateWorld();
		// Spawned before the world begins play, so a test can still add components that are meant
		// to be there when it starts.
		Actor = World->SpawnActor<ARecordingActor>();
	}
	void TearDown() override { World->DestroyWorld(); }

	// Makes a component owned by the actor and brings it into use. Location is relative to Parent,
	// and parent and location are set before registration, so the component is registered in its
	// final place. AddInstanceComponent then enters it in the list that GetInstanceComponents
	// returns.
	template <typename T>
	T* Add(const TCHAR* Name, USceneComponent* Parent, const FVector& Location = FVector::ZeroVector)
	{
		T* Component = NewObject<T>(Actor, T::StaticClass(), FName(Name));
		Component->SetRelativeLocation(Location);
		Component->SetupAttachment(Parent);
		Component->RegisterComponent();
		Actor->AddInstanceComponent(Component);
		return Component;
	}
};
} // namespace

IMPLEMENT_VELMORA_CLASS(UTestHandComponent, "/Script/VelmoraTests") {}

TEST_F(SceneComponentTest, ChildrenFollowTheirParentInWorldSpace)
{
	USceneComponent* Child = Add<USceneComponent>(TEXT("Child"), Actor->Root, FVector(10, 0, 0));
	Actor->SetActorLocation(FVector(100, 0, 0));
	Actor->SetActorRotation(FRotator(0, 90, 0));
	// The child's offset (10, 0, 0) turned by a yaw of 90 becomes (0, 10, 0), and the actor's 100
	// on X is added. Scaling by 2 below doubles the offset but not the actor's own location.
	EXPECT_TRUE(Child->GetComponentLocation().Equals(FVector(100, 10, 0), 1e-9));
	EXPECT_NEAR(Child->GetComponentRotation().Yaw, 90.0, 1e-9);

	Actor->SetActorScale3D(FVector(2));
	EXPECT_TRUE(Child->GetComponentLocation().Equals(FVector(100, 20, 0), 1e-9));
	EXPECT_TRUE(Child->GetComponentScale().Equals(FVector(2), 1e-9));

	// A world placement is turned into the relative one under the parent.
	Child->SetWorldLocation(FVector(100, 0, 40));
	// Seen from the root, the target is (0, 0, 40) away. The yaw leaves Z alone, and dividing by
	// the scale of 2 gives 20.
	EXPECT_TRUE(Child->GetRelativeLocation().Equals(FVector(0, 0, 20), 1e-9));
	Child->SetWorldScale3D(FVector(1));
	// The parent's scale of 2 times 0.5 gives the world scale of 1.
	EXPECT_TRUE(Child->GetRelativeScale3D().Equals(FVector(0.5), 1e-9));
}

TEST_F(SceneComponentTest, AttachmentRulesKeepRelativeKeepWorldOrSnap)
{
	USceneComponent* Parent = Add<USceneComponent>(TEXT("Parent"), Actor->Root, FVector(0, 100, 0));
	struct FCase
	{
		const char* What;
		const FAttachmentTransformRules& Rules;
		FVector ExpectedWorld;
	};
	// Loose starts at (5, 5, 0) and Parent stands at (0, 100, 0). Keeping the relative transform
	// adds the two, keeping the world one leaves Loose where it was, and snapping drops its own
	// offset.
	const FCase Cases[] = {
		{"keep relative", FAttachmentTransformRules::KeepRelativeTransform, FVector(5, 105, 0)},
		{"keep world", FAttachmentTransformRules::KeepWorldTransform, FVector(5, 5, 0)},
		{"snap", FAttachmentTransformRules::SnapToTargetIncludingScale, FVector(0, 100, 0)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		USceneComponent* Loose = NewObject<USceneComponent>(Actor);
		Loose->SetWorldLocation(FVector(5, 5, 0));
		ASSERT_TRUE(Loose->AttachToComponent(Parent, Case.Rules));
		EXPECT_TRUE(Loose->GetComponentLocation().Equals(Case.ExpectedWorld, 1e-9));
		EXPECT_EQ(Loose->GetAttachParent(), Parent);
	}

	// Parent hangs below Root, so this would close a loop and a walk up the parents would never
	// end. Attaching a component to itself is the shortest such loop.
	EXPECT_FALSE(Actor->Root->AttachToComponent(Parent, FAttachmentTransformRules::KeepRelativeTransform)) << "no cycles";
	EXPECT_FALSE(Parent->AttachToComponent(Parent, FAttachmentTransformRules::KeepRelativeTransform));
	// Children are indexed in the order they were attached, so index 2 is the snapped one.
	// Detached with its world transform kept, it stays at (0, 100, 0).
	USceneComponent* Last = Parent->GetChildComponent(2);
	Last->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
	EXPECT_EQ(Last->GetAttachParent(), nullptr);
	EXPECT_TRUE(Last->GetComponentLocation().Equals(FVector(0, 100, 0), 1e-9));
	EXPECT_EQ(Parent->GetNumChildrenComponents(), 2);
}

TEST_F(SceneComponentTest, SocketsComeFromTheParentAndMoveItsChildren)
{
	UTestHandComponent* Body = Add<UTestHandComponent>(TEXT("Body"), Actor->Root, FVector(0, 0, 100));
	USceneComponent* Weapon = NewObject<USceneComponent>(Actor);
	Weapon->SetRelativeLocation(FVector(1, 0, 0));
	ASSERT_TRUE(Weapon->AttachToComponent(Body, FAttachmentTransformRules::KeepRelativeTransform, FName(TEXT("Hand"))));
	EXPECT_TEXT_EQ(Weapon->GetAttachSocketName(), FName(TEXT("Hand")));
	// Body stands at 100, the socket 50 above it, and the weapon's own offset adds 1 on X.
	EXPECT_TRUE(Weapon->GetComponentLocation().Equals(FVector(1, 0, 150), 1e-9));

	USceneComponent* Unknown = NewObject<USceneComponent>(Actor);
	Unknown->AttachToComponent(Body, FAttachmentTransformRules::KeepRelativeTransform, FName(TEXT("Foot")));
	// An unknown socket falls back to the parent's own transform, which leaves the component at
	// Body's origin.
	EXPECT_TRUE(Unknown->GetComponentLocation().Equals(FVector(0, 0, 100), 1e-9));

	Actor->SetActorLocation(FVector(0, 0, 10));
	// Moving the actor carries the whole chain along, the socket included: 10 + 100 + 50 = 160.
	EXPECT_TRUE(Weapon->GetComponentLocation().Equals(FVector(1, 0, 160), 1e-9));
	EXPECT_FALSE(Actor->Root->DoesSocketExist(FName(TEXT("Hand"))));
}

TEST_F(SceneComponentTest, BoundsFollowTheWorldTransform)
{
	UTestHandComponent* Box = Add<UTestHandComponent>(TEXT("Box"), Actor->Root, FVector(500, 0, 90));
	Box->SetWorldScale3D(FVector(1, 1, 2));
	EXPECT_TRUE(Box->Bounds.Origin.Equals(FVector(500, 0, 90), 1e-9));
	// The cube reaches 5 from its centre on each axis, and the Z scale of 2 makes that 10. The
	// origin stays put because the cube is centred on the component.
	EXPECT_TRUE(Box->Bounds.BoxExtent.Equals(FVector(5, 5, 10), 1e-9));
	Actor->SetActorLocation(FVector(0, 100, 0));
	// Only the actor moves here, so its children's bounds have to be refreshed along with their
	// transforms.
	EXPECT_TRUE(Box->Bounds.Origin.Equals(FVector(500, 100, 90), 1e-9));
}

TEST(BoxSphereBoundsTest, MovedBoundsAreTheBoxAroundTheEightMovedCorners)
{
	// The box lies off centre, with its middle at (10, 1, 25), so a turn or a scale has to move
	// the origin as well as change the extent.
	const FBox Local(FVector(-10, -4, 0), FVector(30, 6, 50));
	// The cases build up from no change to turns on all three axes with uneven scale. The last one
	// mirrors X, where the extent still has to come out positive.
	const FTransform Cases[] = {
		FTransform::Identity,
		FTransform(FVector(100, -200, 5)),
		FTransform(FRotator(0, 45, 0), FVector(7, 8, 9)),
		FTransform(FRotator(30, -60, 15), FVector(-1, 2, -3), FVector(1, 2, 0.5)),
		FTransform(FRotator(-80, 170, 95), FVector::ZeroVector, FVector(-1, 3, 2)),
	};
	for (const FTransform& Transform : Cases)
	{
		const FBoxSphereBounds Moved = FBoxSphereBounds(Local).TransformBy(Transform);
		// The reference moves the box first and builds the bounds from the result, so the sphere
		// radius must be the one of the new box, not the old radius scaled.
		const FBoxSphereBounds Corners(Local.TransformBy(Transform));
		EXPECT_TRUE(Moved.Origin.Equals(Corners.Origin, 1e-9)) << Transform.GetLocation().X;
		EXPECT_TRUE(Moved.BoxExtent.Equals(Corners.BoxExtent, 1e-9)) << Transform.GetLocation().X;
		EXPECT_NEAR(Moved.SphereRadius, Corners.SphereRadius, 1e-9);
	}
}

TEST_F(SceneComponentTest, VisibilityAndHiddenInGamePropagateOnlyWhenAsked)
{
	USceneComponent* Parent = Add<USceneComponent>(TEXT("Parent"), Actor->Root);
	USceneComponent* Child = Add<USceneComponent>(TEXT("Child"), Parent);
	USceneComponent* Grandchild = Add<USceneComponent>(TEXT("Grandchild"), Child);

	// Without the second argument only Parent's own flag changes, and a child's IsVisible does not
	// look at its parent.
	Parent->SetVisibility(false);
	EXPECT_FALSE(Parent->IsVisible());
	EXPECT_TRUE(Child->IsVisible());
	// Parent is already invisible at this point, so an unchanged flag must not stop the call from
	// reaching the descendants.
	Parent->SetVisibility(false, true);
	EXPECT_FALSE(Grandchild->GetVisibleFlag());
	Parent->SetVisibility(true, true);
	// Hidden in game is a separate flag: IsVisible takes both into account, while GetVisibleFlag
	// reads the visibility flag alone and stays true.
	Child->SetHiddenInGame(true, true);
	EXPECT_TRUE(Parent->IsVisible());
	EXPECT_FALSE(Grandchild->IsVisible());
	EXPECT_TRUE(Grandchild->GetVisibleFlag());
}

TEST_F(SceneComponentTest, ComponentsAreFoundInCreationOrderAndLeaveWhenDestroyed)
{
	UTestHandComponent* First = Add<UTestHandComponent>(TEXT("First"), Actor->Root);
	USceneComponent* Child = Add<USceneComponent>(TEXT("Child"), First, FVector(0, 0, 7));
	UTestHandComponent* Second = Add<UTestHandComponent>(TEXT("Second"), Actor->Root);
	First->ComponentTags.Add(TEXT("SkarvelCameraOccluder"));

	// The search takes the first component that fits the class or a class derived from it, and the
	// root was there before the others.
	EXPECT_EQ(Actor->FindComponentByClass<USceneComponent>(), Actor->Root.Get());
	EXPECT_EQ(Actor->FindComponentByClass<UTestHandComponent>(), First);
	TArray<UPrimitiveComponent*> Primitives;
	Actor->GetComponents(Primitives);
	// The array's element type picks the class, so the root and Child, which are plain scene
	// components, are left out.
	EXPECT_EQ(Primitives, (TArray<UPrimitiveComponent*>{First, Second}));
	// Only the three that went through Add count; the actor's root is not an instance component.
	EXPECT_EQ(Actor->GetInstanceComponents().Num(), 3);
	EXPECT_TRUE(First->ComponentHasTag(TEXT("skarvelcameraoccluder")));

	TWeakObjectPtr<UTestHandComponent> WeakFirst(First);
	// Destroying takes effect at once: searches and the instance list no longer return First, and
	// Child is detached with its world location kept.
	First->DestroyComponent();
	EXPECT_FALSE(WeakFirst.IsValid());
	EXPECT_EQ(Actor->FindComponentByClass<UTestHandComponent>(), Second);
	EXPECT_EQ(Actor->GetInstanceComponents().Num(), 2);
	EXPECT_EQ(Child->GetAttachParent(), nullptr);
	EXPECT_TRUE(Child->GetComponentLocation().Equals(FVector(0, 0, 7), 1e-9)) << "children keep their place";

	World->Tick(0.f);
	EXPECT_EQ(WeakFirst.Get(), nullptr);
	EXPECT_TRUE(IsValid(Second));
}

TEST_F(SceneComponentTest, ComponentsRegisteredDuringPlayBeginPlayAtOnce)
{
	Add<UTestHandComponent>(TEXT("Before"), Actor->Root);
	UTestHandComponent* Unregistered
		= NewObject<UTestHandComponent>(Actor, UTestHandComponent::StaticClass(), TEXT("Unregistered"));
	World->BeginPlay();
	Add<UTestHandComponent>(TEXT("During"), Actor->Root);
	// Components begin play before their actor. One registered while play is running begins within
	// RegisterComponent, and one that was never registered does not begin at all.
	EXPECT_EQ(FJournal::Lines(),
		(std::vector<std::string>{"Component BeginPlay Before", "BeginPlay " + Actor->Label(), "Component BeginPlay During"}));
	EXPECT_FALSE(Unregistered->HasBegunPlay());
}

TEST_F(SceneComponentTest, CollisionFollowsTheComponentAndTheActorSwitch)
{
	UTestHandComponent* Body = Add<UTestHandComponent>(TEXT("Body"), Actor->Root);
	EXPECT_TRUE(Body->IsCollisionEnabled());
	Actor->SetActorEnableCollision(false);
	EXPECT_FALSE(Body->IsCollisionEnabled());
	// Switched back on so that the last check depends on the component's own setting; either of
	// the two being off is enough to disable collision.
	Actor->SetActorEnableCollision(true);
	Body->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	EXPECT_FALSE(Body->IsCollisionEnabled());
}
