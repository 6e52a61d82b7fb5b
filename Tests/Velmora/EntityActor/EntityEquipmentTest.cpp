// Held items and armour pieces: weapon paths, kinds applied once, two-handed
// items, leader pose or hand bone with its grip, and armour rebuilt by slot.

#include "Core/HAL/PlatformMisc.h"
#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "Engine/Components/StaticMeshComponent.h"
#include "EntityActorFixture.h"
#include "SkarvelEntityActor_Local.h"

namespace
{
using SkarvelEntityActorLocal::WeaponPath;

TEST_F(EntityActorTest, WeaponKindsMapToTheirMeshPaths)
{
	// Mace and mace differ in the folder under Variants, which keeps the spelling of the kind, but
	// not in the mesh name, which starts with a capital either way: greatsword gives the folder
	// greatsword and the mesh GreatswordWeapon. Staff reaches the Wizard path in spite of its
	// capital. The unknown club gives an empty path.
	const TCHAR* const Cases[][2] = {
		{TEXT("sword"), TEXT("/Game/Art/Equipment/Warrior/WarriorWeapon/SkeletalMeshes/WarriorWeapon.WarriorWeapon")},
		{TEXT("Staff"), TEXT("/Game/Art/Equipment/Wizard/WizardWeapon/SkeletalMeshes/WizardWeapon.WizardWeapon")},
		{TEXT("bow"), TEXT("/Game/Art/Equipment/Ranger/RangerWeapon/SkeletalMeshes/RangerWeapon.RangerWeapon")},
		{TEXT("Mace"), TEXT("/Game/Art/Equipment/Variants/Mace/MaceWeapon/SkeletalMeshes/MaceWeapon.MaceWeapon")},
		{TEXT("mace"), TEXT("/Game/Art/Equipment/Variants/mace/MaceWeapon/SkeletalMeshes/MaceWeapon.MaceWeapon")},
		{TEXT("greatsword"),
			TEXT("/Game/Art/Equipment/Variants/greatsword/GreatswordWeapon/SkeletalMeshes/GreatswordWeapon.GreatswordWeapon")},
		{TEXT("club"), TEXT("")},
	};
	for (const auto& Case : Cases) EXPECT_TEXT_EQ(WeaponPath(Case[0]), Case[1]);

	ASkarvelEntityActor* Actor = Spawn();
	// The path table alone would not show that a mesh exists, so one variant is also loaded
	// through a player entry.
	Actor->UpdateState(TEXT("players"), Armed(TEXT("warrior"), TEXT("Mace"), TEXT("")), FVector::ZeroVector);
	ASSERT_NE(Actor->GetWeapon(), nullptr);
	EXPECT_TEXT_EQ(Actor->GetWeapon()->GetSkeletalMeshAsset()->GetName(), TEXT("MaceWeapon"));
	ExpectLines(TEXT("SKARVEL_WEAPON_MODEL_READY"), {TEXT("SKARVEL_WEAPON_MODEL_READY kind=Mace")});
}

TEST_F(EntityActorTest, SameKindInAnyCaseKeepsTheWeapon)
{
	ASkarvelEntityActor* Actor = Spawn();
	Actor->UpdateState(TEXT("players"), Armed(TEXT("warrior"), TEXT("axe"), TEXT("")), FVector::ZeroVector);
	const USkeletalMeshComponent* Axe = Actor->GetWeapon();
	ASSERT_NE(Axe, nullptr);
	// Only the spelling differs from the first update, so the kinds must be compared without
	// regard to case.
	Actor->UpdateState(TEXT("players"), Armed(TEXT("warrior"), TEXT("AXE"), TEXT("")), FVector::ZeroVector);
	// The same pointer shows that the component was kept, and the single ready line that nothing
	// was loaded a second time.
	EXPECT_EQ(Actor->GetWeapon(), Axe);
	EXPECT_EQ(LinesOf(TEXT("SKARVEL_WEAPON_MODEL_READY")).Num(), 1);
	// Not a hand rig: the axe follows the body, turned round.
	EXPECT_EQ(Axe->GetLeaderPoseComponent(), Actor->GetBody());
	EXPECT_EQ(Axe->GetRelativeRotation(), FRotator(0, 180, 0));

	Actor->UpdateState(TEXT("players"), Armed(TEXT("warrior"), TEXT(""), TEXT("")), FVector::ZeroVector);
	EXPECT_EQ(Actor->GetWeapon(), nullptr);
	// IsValid is false for a component marked as destroyed, so this tells a removed axe from one
	// the actor has merely let go of.
	EXPECT_FALSE(IsValid(Axe));
}

TEST_F(EntityActorTest, TwoHandedItemsLeaveTheLeftHandEmpty)
{
	ASkarvelEntityActor* Actor = Spawn();
	// The shield must be there first, so that its absence after the bow is a removal and not an
	// item that never loaded.
	Actor->UpdateState(TEXT("players"), Armed(TEXT("warrior"), TEXT("sword"), TEXT("shield")), FVector::ZeroVector);
	const USkeletalMeshComponent* Shield = Actor->GetOffhand();
	ASSERT_NE(Shield, nullptr);
	// The entry still names the shield; the two-handed bow in the right hand overrules it.
	Actor->UpdateState(TEXT("players"), Armed(TEXT("warrior"), TEXT("bow"), TEXT("shield")), FVector::ZeroVector);
	EXPECT_EQ(Actor->GetOffhand(), nullptr);
	EXPECT_FALSE(IsValid(Shield));
	// The remembered kind is cleared along with the component, although the entry says shield.
	EXPECT_TRUE(Actor->LeftHandKind.IsEmpty());
}

TEST_F(EntityActorTest, UnknownAndMissingWeaponsShowNothing)
{
	ASkarvelEntityActor* Actor = Spawn();
	Actor->UpdateState(TEXT("players"), Armed(TEXT("warrior"), TEXT("club"), TEXT("")), FVector::ZeroVector);
	EXPECT_EQ(Actor->GetWeapon(), nullptr);
	// The kind is remembered even though no mesh stands for it, so an empty hand and an unknown
	// item can be told apart by RightHandKind.
	EXPECT_TEXT_EQ(Actor->RightHandKind, TEXT("club"));
	// The prefix also covers the ready line, so the unknown kind must leave no record that begins
	// with SKARVEL_WEAPON.
	EXPECT_TRUE(Log.Records()
					.FilterByPredicate([](const FLogRecord& Record) { return Record.Text.StartsWith(TEXT("SKARVEL_WEAPON")); })
					.IsEmpty());
}

// The ranger's body is a hand rig: weapons sit on hand bones in their grip.
TEST_F(EntityActorTest, ElfRangerHoldsItsBowInTheLeftHand)
{
	ASkarvelEntityActor* Actor = Spawn();
	// The entry puts the bow in hand_r. The actor still hangs it on the LeftHand bone and returns
	// it from GetWeapon, not GetOffhand.
	Actor->UpdateState(TEXT("players"), Armed(TEXT("ranger"), TEXT("bow"), TEXT("")), FVector::ZeroVector);
	ASSERT_TEXT_EQ(MeshName(Actor), TEXT("ElfRanger"));
	const USkeletalMeshComponent* Bow = Actor->GetWeapon();
	ASSERT_NE(Bow, nullptr);
	EXPECT_EQ(Bow->GetAttachParent(), Actor->GetBody());
	EXPECT_TEXT_EQ(Bow->GetAttachSocketName().ToString(), TEXT("LeftHand"));
	// A leader pose would make the bow copy the body's bones; here it must follow one bone through
	// its attachment alone.
	EXPECT_EQ(Bow->GetLeaderPoseComponent(), nullptr);
	ExpectLines(TEXT("SKARVEL_HAND_WEAPON_READY"), {TEXT("SKARVEL_HAND_WEAPON_READY kind=bow hand=LeftHand")});

	// Relative to the hand the grip bone stands so that, with the hand at its
	// rest orientation, it has the (turned) ranger grip in the body's space.
	const USkeletalMesh* Mesh = Bow->GetSkeletalMeshAsset();
	const FReferenceSkeleton& Skeleton = Mesh->GetRefSkeleton();
	const FTransform GripBone = Skeleton.GetComponentSpaceTransform(Skeleton.FindBoneIndex(TEXT("Weapon_R")));
	// Transforms apply from left to right: first from the grip bone to the bow's component, then
	// from the component to the hand bone. Held is therefore the grip as seen from the hand.
	const FTransform Held = GripBone * Bow->GetRelativeTransform();
	// Quaternions apply from right to left: the ranger grip, then a turn of -90 degrees about Z
	// (the sine and cosine of -45 degrees are -0.7071068 and 0.7071068), then the inverse of the
	// hand's rest orientation, which brings the result from the body's space into the hand's.
	const FQuat Expected
		= SkarvelGripPose::elf_bow_left.Inverse() * (FQuat(0, 0, -0.7071068, 0.7071068) * SkarvelGripPose::ranger);
	EXPECT_TRUE(Held.GetRotation().Equals(Expected, 1e-5));
	// The grip bone has to land on the hand bone's origin, so the component's offset must cancel
	// the distance from the mesh origin to the grip.
	EXPECT_TRUE(Held.GetLocation().IsNearlyZero(1e-3))
		<< Held.GetLocation().X << " " << Held.GetLocation().Y << " " << Held.GetLocation().Z;

	Actor->UpdateState(TEXT("players"), Armed(TEXT("ranger"), TEXT("sword"), TEXT("")), FVector::ZeroVector);
	ASSERT_NE(Actor->GetWeapon(), nullptr);
	EXPECT_TEXT_EQ(Actor->GetWeapon()->GetAttachSocketName().ToString(), TEXT("RightHand"));
	// GripBone was read from the bow's skeleton; using it here relies on the sword's Weapon_R
	// having the same rest transform.
	const FTransform Sword = GripBone * Actor->GetWeapon()->GetRelativeTransform();
	// The sword has no extra turn about Z and uses the right hand's rest orientation, elf, where
	// the bow uses elf_bow_left.
	EXPECT_TRUE(Sword.GetRotation().Equals(SkarvelGripPose::elf.Inverse() * SkarvelGripPose::warrior, 1e-5));
}

TEST_F(EntityActorTest, GreatswordOnTheWarriorRigUsesTheWarriorGripAndBody)
{
	// The variables must be set before the first UpdateState, since that call builds the body.
	// With them the warrior becomes WarriorPlayer, a hand rig, instead of Warrior_Body.
	FPlatformMisc::SetEnvironmentVar(TEXT("SKARVEL_WARRIOR_TEST_MODEL"), TEXT("1"));
	FPlatformMisc::SetEnvironmentVar(TEXT("SKARVEL_API_URL"), TEXT("http://127.0.0.1:9"));
	FPlatformMisc::SetEnvironmentVar(TEXT("SKARVEL_PROFILE_TEST_ROOT"), TEXT("/nonexistent"));
	ASkarvelEntityActor* Actor = Spawn();
	Actor->UpdateState(TEXT("players"), Armed(TEXT("warrior"), TEXT("greatsword"), TEXT("shield")), FVector::ZeroVector);
	ASSERT_TEXT_EQ(MeshName(Actor), TEXT("WarriorPlayer"));
	EXPECT_EQ(Actor->GetOffhand(), nullptr);
	const USkeletalMeshComponent* Sword = Actor->GetWeapon();
	ASSERT_NE(Sword, nullptr);
	EXPECT_TEXT_EQ(Sword->GetAttachSocketName().ToString(), TEXT("RightHand"));

	const FReferenceSkeleton& Skeleton = Sword->GetSkeletalMeshAsset()->GetRefSkeleton();
	const FTransform Held
		= Skeleton.GetComponentSpaceTransform(Skeleton.FindBoneIndex(TEXT("Weapon_R"))) * Sword->GetRelativeTransform();
	EXPECT_TRUE(Held.GetRotation().Equals(SkarvelWarriorGripPose::RightHand.Inverse() * SkarvelGripPose::warrior, 1e-5));
	// The rig's mesh against the classic warrior body (95 against 92 cm half height).
	EXPECT_NEAR(Held.GetScale3D().X, 95.0 / 92.0, 1e-5);
}

TEST_F(EntityActorTest, ArmourPieceUpgradedInRarityTakesItsNewColour)
{
	ASkarvelEntityActor* Actor = Spawn();
	// Sends an entry with one torso piece of the given rarity and returns the component now in
	// that slot with its colour, so the calls below can compare both pointer and tint.
	const auto Wear = [this, Actor](const TCHAR* Rarity) {
		const TSharedPtr<FJsonObject> Entry = Armed(TEXT("warrior"), TEXT("sword"), TEXT(""));
		const TSharedPtr<FJsonObject> Piece = MakeShared<FJsonObject>();
		Piece->SetStringField(TEXT("slot"), TEXT("torso"));
		Piece->SetStringField(TEXT("kind"), TEXT("torso"));
		Piece->SetStringField(TEXT("rarity"), Rarity);
		Entry->GetObjectField(TEXT("appearance"))->SetArrayField(TEXT("armor"), {MakeShared<FJsonValueObject>(Piece)});
		Actor->UpdateState(TEXT("players"), Entry, FVector::ZeroVector);
		const UStaticMeshComponent* Torso = Actor->ArmorPieces.FindRef(TEXT("torso"));
		// Starts with alpha 0, which none of the expected colours has, so a missing material or
		// parameter cannot pass for a match.
		FLinearColor Colour(0, 0, 0, 0);
		const UMaterialInterface* Material = Torso ? Torso->GetMaterial(0) : nullptr;
		if (Material) Material->GetVectorParameterValue(TEXT("Color"), Colour);
		return std::make_pair(Torso, Colour);
	};
	const auto Rare = Wear(TEXT("rare"));
	ASSERT_NE(Rare.first, nullptr);
	EXPECT_TRUE(Rare.second.Equals(FLinearColor(0.55f, 0.44f, 0.26f, 1.f), 0.f));
	EXPECT_EQ(Wear(TEXT("RARE")).first, Rare.first) << "the same rarity in another case is the same piece";
	const auto Legendary = Wear(TEXT("legendary"));
	ASSERT_NE(Legendary.first, nullptr);
	EXPECT_NE(Legendary.first, Rare.first);
	EXPECT_TRUE(Legendary.second.Equals(FLinearColor(0.72f, 0.54f, 0.20f, 1.f), 0.f));
	// The new piece replaces the old one under the key torso; a second entry would leave two
	// pieces on the body.
	EXPECT_EQ(Actor->ArmorPieces.Num(), 1);
	EXPECT_FALSE(IsValid(Rare.first));

	const UStaticMeshComponent* Torso = Legendary.first;
	EXPECT_EQ(Torso->GetRelativeLocation(), FVector(0, 0, 62));
	// The scale is compared exactly, so the expected values are floats widened to double:
	// double(0.62f) is not the same number as 0.62.
	EXPECT_EQ(Torso->GetRelativeScale3D(), FVector(double(0.62f), double(0.46f), double(0.55f)));
	EXPECT_FALSE(Torso->CastShadow);
}
} // namespace
