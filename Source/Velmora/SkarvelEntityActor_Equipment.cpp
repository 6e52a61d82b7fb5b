// The hero's held items and armour pieces, built from the "appearance" of
// its entry and rebuilt only where the appearance changed.

#include "SkarvelEntityActor.h"

#include "Core/Log.h"
#include "Core/Math/Color.h"
#include "Engine/Assets/AssetLoader.h"
#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "Engine/Assets/SkeletalMesh.h"
#include "Engine/Assets/StaticMesh.h"
#include "Engine/Components/SkeletalMeshComponent.h"
#include "Engine/Components/StaticMeshComponent.h"
#include "SkarvelEntityActor_Local.h"

namespace
{
using namespace SkarvelEntityActorLocal;

// Extra turn for a kind whose mesh needs one: an axe is yawed by 180 degrees. SetEquipment applies
// it first, and on a hand rig the grip transform then replaces it.
const TMap<FString, FRotator>& Korrektur()
{
	static const TMap<FString, FRotator> Table = {{TEXT("axe"), FRotator(0, 180, 0)}};
	return Table;
}

const TMap<FString, FString>& Form()
{
	static const TMap<FString, FString> Table = {
		{TEXT("torso"), TEXT("/Engine/BasicShapes/Cylinder.Cylinder")},
		{TEXT("belt"), TEXT("/Engine/BasicShapes/Torus.Torus")},
		{TEXT("gloves"), TEXT("/Engine/BasicShapes/Sphere.Sphere")},
		{TEXT("shoes"), TEXT("/Engine/BasicShapes/Cylinder.Cylinder")},
		{TEXT("ring"), TEXT("/Engine/BasicShapes/Torus.Torus")},
		{TEXT("amulet"), TEXT("/Engine/BasicShapes/Sphere.Sphere")},
	};
	return Table;
}

FTransform Placed(double X, double Y, double Z, float SX, float SY, float SZ)
{
	return FTransform(FQuat::Identity, FVector(X, Y, Z), FVector(SX, SY, SZ));
}

// Places are relative to the body and keyed by slot, while Form is keyed by kind. A slot missing
// here shows nothing, so a new slot needs an entry.
const TMap<FString, FTransform>& Lage()
{
	static const TMap<FString, FTransform> Table = {
		{TEXT("torso"), Placed(0, 0, 62, 0.62f, 0.46f, 0.55f)},
		{TEXT("belt"), Placed(0, 0, 34, 0.60f, 0.44f, 0.18f)},
		{TEXT("gloves"), Placed(19, -26, 52, 0.20f, 0.20f, 0.20f)},
		{TEXT("shoes"), Placed(9, -9, 2, 0.24f, 0.20f, 0.22f)},
		{TEXT("ring"), Placed(19, -26, 54, 0.13f, 0.13f, 0.06f)},
		{TEXT("amulet"), Placed(0, -19, 66, 0.17f, 0.17f, 0.17f)},
	};
	return Table;
}

const TMap<FString, FLinearColor>& Ton()
{
	static const TMap<FString, FLinearColor> Table = {
		{TEXT("normal"), FLinearColor(0.46f, 0.43f, 0.38f, 1.f)},
		{TEXT("magic"), FLinearColor(0.36f, 0.48f, 0.62f, 1.f)},
		{TEXT("rare"), FLinearColor(0.55f, 0.44f, 0.26f, 1.f)},
		{TEXT("legendary"), FLinearColor(0.72f, 0.54f, 0.20f, 1.f)},
		{TEXT("epic"), FLinearColor(0.52f, 0.32f, 0.58f, 1.f)},
	};
	return Table;
}

// Kinds whose meshes lie in the Variants folder. WeaponPath builds folder and asset name from the
// kind itself, so an entry here needs an asset of matching name.
bool IsVariant(const FString& Kind)
{
	for (const TCHAR* Variant :
		{TEXT("mace"), TEXT("spear"), TEXT("greatsword"), TEXT("axe"), TEXT("wand"), TEXT("focus"), TEXT("shield")})
	{
		if (Kind == Variant) return true;
	}
	return false;
}

// The hero class whose grip and reference body a weapon kind uses.
FString WeaponClass(const FString& Kind)
{
	// Every kind but staff and bow falls to Warrior, so a wand or a focus uses the warrior grip
	// too.
	return Kind == TEXT("staff") ? TEXT("Wizard") : Kind == TEXT("bow") ? TEXT("Ranger") : TEXT("Warrior");
}

FString ReferenceBody(const FString& Class)
{
	return Class == TEXT("Wizard") ? TEXT("Wizard_001") : Class == TEXT("Ranger") ? TEXT("Ranger") : TEXT("Warrior_Body");
}

bool IsHandRig(const FString& MeshName)
{
	return MeshName == TEXT("ElfRanger") || MeshName == TEXT("WarriorPlayer") || MeshName == TEXT("Goblin")
		|| MeshName == TEXT("HumanMage");
}

bool HasSocketOrBone(const USkeletalMesh* Mesh, const FString& Name)
{
	return Mesh->FindSocket(FName(*Name)) || Mesh->GetRefSkeleton().FindBoneIndex(FName(*Name)) != INDEX_NONE;
}
} // namespace

FString SkarvelEntityActorLocal::WeaponPath(const FString& Kind)
{
	if (Kind == TEXT("sword") || Kind == TEXT("staff") || Kind == TEXT("bow"))
	{
		// A sword gives
		// /Game/Art/Equipment/Warrior/WarriorWeapon/SkeletalMeshes/WarriorWeapon.WarriorWeapon.
		const FString Class = WeaponClass(Kind);
		const FString Name = Class + TEXT("Weapon");
		return TEXT("/Game/Art/Equipment/") + Class + TEXT("/") + Name + TEXT("/SkeletalMeshes/") + Name + TEXT(".") + Name;
	}
	if (!IsVariant(Kind)) return FString();
	// Only the first letter is raised: axe gives AxeWeapon inside the folder Variants/axe.
	const FString Name = Kind.Left(1).ToUpper() + Kind.RightChop(1) + TEXT("Weapon");
	return TEXT("/Game/Art/Equipment/Variants/") + Kind + TEXT("/") + Name + TEXT("/SkeletalMeshes/") + Name + TEXT(".") + Name;
}

FTransform SkarvelEntityActorLocal::GripTransform(
	const USkeletalMesh& Item, const FString& Socket, const USkeletalMesh& Shown, const FString& Kind, bool bLeft)
{
	const FReferenceSkeleton& Skeleton = Item.GetRefSkeleton();
	// A name that is a socket but no bone gives INDEX_NONE; the weapon's own origin then serves as
	// the grip point.
	const int32 Bone = Skeleton.FindBoneIndex(FName(*Socket));
	const FTransform BoneInv = (Bone != INDEX_NONE ? Skeleton.GetComponentSpaceTransform(Bone) : FTransform::Identity).Inverse();

	const FString Class = WeaponClass(Kind);
	const FString Reference = ReferenceBody(Class);
	const USkeletalMesh* ReferenceMesh = LoadSkeletal(
		TEXT("/Game/Art/Heroes/") + Class + TEXT("/") + Class + TEXT("/SkeletalMeshes/") + Reference + TEXT(".") + Reference);
	// Box extents are half heights, and their ratio scales the weapon to the body: 72 against a
	// reference of 90 gives 0.8. Without the reference mesh the factor is 1, and the floor of 1
	// under the divisor keeps an empty box from dividing by zero.
	const float Size
		= ReferenceMesh ? float(Shown.GetBounds().BoxExtent.Z / FMath::Max(1.0, ReferenceMesh->GetBounds().BoxExtent.Z)) : 1.f;

	const FString Rig = Shown.GetName();
	const bool bElfBow = Rig == TEXT("ElfRanger") && Kind == TEXT("bow");
	// The left hand is tested first, so an offhand item gets warrior_left whatever its kind is.
	FQuat Grip = bLeft          ? SkarvelGripPose::warrior_left
		: Kind == TEXT("staff") ? SkarvelGripPose::wizard
		: Kind == TEXT("bow")   ? SkarvelGripPose::ranger
								: SkarvelGripPose::warrior;
	// The factor is a turn of -90 degrees about Z. FQuat products apply the right side first, so
	// it comes after the grip chosen above.
	if (bElfBow) Grip = FQuat(0, 0, -0.7071068, 0.7071068) * Grip;

	FQuat Hand = FQuat::Identity;
	FVector Offset = FVector::ZeroVector;
	FVector Scale(Size);
	if (Rig == TEXT("Goblin"))
	{
		Hand = bLeft ? SkarvelGoblinGripPose::LeftHand : SkarvelGoblinGripPose::RightHand;
		Offset = bLeft ? SkarvelGoblinGripPose::LeftHandOffset : SkarvelGoblinGripPose::RightHandOffset;
		const FVector HandScale = bLeft ? SkarvelGoblinGripPose::LeftHandScale : SkarvelGoblinGripPose::RightHandScale;
		// The goblin's hand scale is about 100, so a size of 1 becomes about 0.01 here, which
		// cancels the scale of the hand the weapon hangs on.
		Scale = FVector(Size / HandScale.X, Size / HandScale.Y, Size / HandScale.Z);
	}
	else if (Rig == TEXT("WarriorPlayer"))
	{
		Hand = bLeft ? SkarvelWarriorGripPose::LeftHand : SkarvelWarriorGripPose::RightHand;
	}
	else if (bElfBow)
	{
		Hand = SkarvelGripPose::elf_bow_left;
	}
	else if (Rig == TEXT("ElfRanger"))
	{
		Hand = bLeft ? SkarvelGripPose::elf_left : SkarvelGripPose::elf;
	}
	else if (Rig == TEXT("HumanMage"))
	{
		Hand = bLeft ? SkarvelGripPose::human_left : SkarvelGripPose::human;
	}
	// FTransform products run left to right: first the grip in the body's space, then out of the
	// hand's rest orientation. Translation and scale are set afterwards because both factors carry
	// rotation only.
	FTransform Held = FTransform(Grip) * FTransform(Hand.Inverse());
	Held.SetTranslation(Offset);
	Held.SetScale3D(Scale);
	// BoneInv comes first and moves the grip bone to the origin, so scale and rotation pivot about
	// the grip and not about the weapon's own origin.
	return BoneInv * Held;
}

// Swaps one held item when its kind changes. Stored must be the member itself, RightHandKind or
// LeftHandKind, because its address tells the hand further down.
void ASkarvelEntityActor::SetEquipment(const FString& Kind, FString& Stored, TObjectPtr<USkeletalMeshComponent>& Component)
{
	if (Kind == Stored) return;
	if (Component)
	{
		if (IsValid(Component.Get())) Component->DestroyComponent(false);
		Component = nullptr;
	}
	// Stored before loading, so a kind without a mesh or with a failed load is not tried and
	// logged again on each later call.
	Stored = Kind;
	if (Kind.IsEmpty()) return;
	const FString Path = WeaponPath(Kind);
	if (Path.IsEmpty()) return;
	USkeletalMesh* Mesh = LoadSkeletal(Path);
	if (!Mesh)
	{
		UE_LOG(LogTemp, Error, TEXT("SKARVEL_WEAPON_MODEL_MISSING kind=%s"), SafeLogText(Kind));
		return;
	}

	USkeletalMeshComponent* Item = NewObject<USkeletalMeshComponent>(this);
	Component = Item;
	AddInstanceComponent(Item);
	Item->SetupAttachment(Body);
	Item->SetSkeletalMesh(Mesh, true);
	Item->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Item->RegisterComponent();
	if (const FRotator* Turn = Korrektur().Find(Kind)) Item->SetRelativeRotation(*Turn);

	const USkeletalMesh* Shown = Body ? Body->GetSkeletalMeshAsset() : nullptr;
	if (Shown && IsHandRig(Shown->GetName()))
	{
		AttachToHand(Item, Kind, &Stored == &LeftHandKind);
	}
	else
	{
		Item->SetLeaderPoseComponent(Body);
	}
	UE_LOG(LogTemp, Display, TEXT("SKARVEL_WEAPON_MODEL_READY kind=%s"), SafeLogText(Kind));
}

void ASkarvelEntityActor::AttachToHand(USkeletalMeshComponent* Item, const FString& Kind, bool bLeft)
{
	const USkeletalMesh* Mesh = Item->GetSkeletalMeshAsset();
	const USkeletalMesh* Shown = Body->GetSkeletalMeshAsset();
	const bool bElfBow = Shown->GetName() == TEXT("ElfRanger") && Kind == TEXT("bow");
	const FString First = bLeft ? TEXT("Weapon_L") : TEXT("Weapon_R");
	const FString Second = bLeft ? TEXT("Fist_L") : TEXT("Fist_R");
	// An elf's bow is a right-hand item held in the left: its own Weapon_R or Fist_R is laid on
	// the body's LeftHand bone.
	const FString Bone = (bLeft || bElfBow) ? TEXT("LeftHand") : TEXT("RightHand");
	const FString Socket = HasSocketOrBone(Mesh, First) ? First : Second;
	if (!HasSocketOrBone(Mesh, Socket) || !Body->DoesSocketExist(FName(*Bone)))
	{
		// The item is hidden, not destroyed, so it does not hang at the body instead of the hand;
		// SetEquipment removes it with the next change of kind.
		Item->SetHiddenInGame(true, true);
		UE_LOG(LogTemp, Error, TEXT("SKARVEL_HAND_WEAPON_MISSING kind=%s source=%s"), SafeLogText(Kind), Socket);
		return;
	}
	const FTransform Grip = GripTransform(*Mesh, Socket, *Shown, Kind, bLeft);
	Item->AttachToComponent(Body, FAttachmentTransformRules::KeepRelativeTransform, FName(*Bone));
	Item->SetRelativeTransform(Grip);
	UE_LOG(LogTemp, Display, TEXT("SKARVEL_HAND_WEAPON_READY kind=%s hand=%s"), SafeLogText(Kind), Bone);
}

// Compares the list with ArmorLooks slot by slot, makes only pieces whose look is new, then
// removes slots the list no longer names. An empty list strips the figure of all its armour.
void ASkarvelEntityActor::SetArmor(const TSharedPtr<FJsonObject>& Appearance)
{
	if (!Body || !Appearance) return;
	TArray<TSharedPtr<FJsonValue>> List;
	Appearance->TryGetArrayField(TEXT("armor"), List);
	TSet<FString> Seen;
	for (const TSharedPtr<FJsonValue>& Value : List)
	{
		const TSharedPtr<FJsonObject> Piece = Value ? Value->AsObject() : nullptr;
		if (!Piece) continue;
		FString Slot;
		FString Kind;
		FString Rarity;
		Piece->TryGetStringField(TEXT("slot"), Slot);
		Piece->TryGetStringField(TEXT("kind"), Kind);
		Piece->TryGetStringField(TEXT("rarity"), Rarity);
		if (Slot.IsEmpty() || Kind.IsEmpty()) continue;
		// Noted before the piece is made, so the clean-up below spares an older piece when its
		// replacement fails.
		Seen.Add(Slot);
		// Kind and rarity both decide the piece: an upgrade must show its new colour.
		const FString Look = Kind + TEXT("\n") + Rarity;
		const FString* Shown = ArmorLooks.Find(Slot);
		if (Shown && *Shown == Look) continue;
		UStaticMeshComponent* Made = Ruestung(Kind, Rarity, Slot);
		// A piece that cannot be made leaves the older one in its slot.
		if (!Made) continue;
		if (UStaticMeshComponent** Old = ArmorPieces.Find(Slot))
		{
			if (IsValid(*Old)) (*Old)->DestroyComponent(false);
		}
		AddInstanceComponent(Made);
		Made->SetupAttachment(Body);
		Made->RegisterComponent();
		// Both maps change together here and in the clean-up. A look without its piece would make
		// the test above skip a slot that shows nothing.
		ArmorPieces.Add(Slot, Made);
		ArmorLooks.Add(Slot, Look);
	}

	const int32 Count = ArmorPieces.Num();
	if (Count != LoggedArmorCount)
	{
		LoggedArmorCount = Count;
		UE_LOG(LogTemp, Verbose, TEXT("SKARVEL_ARMOR_APPLIED slots=%d"), Count);
	}

	TArray<FString> Gone;
	for (const auto& Piece : ArmorPieces)
	{
		if (!Seen.Contains(Piece.Key)) Gone.Add(Piece.Key);
	}
	for (const FString& Slot : Gone)
	{
		UStaticMeshComponent* Old = ArmorPieces.FindRef(Slot);
		if (IsValid(Old)) Old->DestroyComponent(false);
		ArmorPieces.Remove(Slot);
		ArmorLooks.Remove(Slot);
	}
}

// The kind picks the mesh and the slot its place, so gloves in a slot named ring would be a sphere
// at the ring's place. The piece comes back unattached and unregistered; SetArmor does both.
UStaticMeshComponent* ASkarvelEntityActor::Ruestung(const FString& Kind, const FString& Rarity, const FString& Slot)
{
	const FString* Shape = Form().Find(Kind);
	const FTransform* Place = Lage().Find(Slot);
	// A slot without a place on the body gets no piece.
	if (!Shape || !Place) return nullptr;
	UStaticMesh* Mesh = LoadStatic(*Shape);
	if (!Mesh) return nullptr;
	UStaticMeshComponent* Piece = NewObject<UStaticMeshComponent>(this);
	Piece->SetStaticMesh(Mesh);
	Piece->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Piece->SetCastShadow(false);
	Piece->SetRelativeTransform(*Place);
	UMaterialInstanceDynamic* Tint = UMaterialInstanceDynamic::Create(
		LoadObject<UMaterialInterface>(nullptr, TEXT("/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial")), this);
	const FLinearColor* Colour = Ton().Find(Rarity);
	// An unknown rarity leaves the piece with the mesh's own material.
	if (Colour && Tint)
	{
		Tint->SetVectorParameterValue(TEXT("Color"), *Colour);
		Piece->SetMaterial(0, Tint);
	}
	return Piece;
}
