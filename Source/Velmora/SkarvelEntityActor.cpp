/*
 * Turns one snapshot entry into an actor with a model, a place and a state. UpdateState() is the
 * way in: it binds the entity's type, rebuilds the model when group or type no longer match, then
 * applies position, movement, use and looks to the model now in place. Characters are chosen by
 * the helpers at the top, which fill a FModelChoice and the actor's clip names before any
 * component is made. Other things, and characters whose mesh does not load, become a static mesh.
 * The parsed enemy table is shared by all actors until ForgetEnemyData() drops it.
 */
#include "SkarvelEntityActor.h"

#include "Core/HAL/PlatformMisc.h"
#include "Core/Log.h"
#include "Core/Math/Color.h"
#include "Core/Misc/CommandLine.h"
#include "Core/Misc/FileHelper.h"
#include "Core/Misc/Parse.h"
#include "Core/Misc/Paths.h"
#include "Engine/Assets/AssetLoader.h"
#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "Engine/Assets/SkeletalMesh.h"
#include "Engine/Assets/StaticMesh.h"
#include "Engine/Components/SceneComponent.h"
#include "Engine/Components/SkeletalMeshComponent.h"
#include "Engine/Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "Json/JsonSerializer.h"
#include "SkarvelEntityActor_Local.h"
#include "SkarvelModelCatalog.h"

#include <cstring>

IMPLEMENT_VELMORA_CLASS(ASkarvelEntityActor, "/Script/Velmora")
{
	VELMORA_PROPERTY(ChestHinge, Private);
	VELMORA_PROPERTY(Body, Private);
	VELMORA_PROPERTY(Weapon, Private);
	VELMORA_PROPERTY(Offhand, Private);
	VELMORA_PROPERTY(SpiritMaterial, Private);
}

namespace
{
using namespace SkarvelEntityActorLocal;

const TCHAR* const ShapeMaterial = TEXT("/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial");
const TCHAR* const Sphere = TEXT("/Engine/BasicShapes/Sphere.Sphere");

// What the character path chose before loading.
struct FModelChoice
{
	FString Name;
	FString Mesh;
	// Ends with a slash, because mesh, weapon and animation paths are made by appending a name to
	// it.
	FString Folder;
	// Zero means no fixed height; BuildCharacter() then derives one from the group or from Scale.
	float HeightOverride = 0.f;
	// Counts for enemies without a fixed height: 0.68 * 230 = 156.4 units tall.
	double Scale = 0.68;
	bool bGenerated = false;
	// Loaded while choosing (a generated enemy), so it is not loaded twice.
	USkeletalMesh* Loaded = nullptr;
};

// The game data's enemy table, parsed once. While the file cannot be read it
// is tried again, but at most once per world frame: a snapshot full of
// enemies must not read it once for each.
struct FEnemyTable
{
	TSharedPtr<FJsonObject> Parsed;
	TWeakObjectPtr<const UWorld> TriedWorld;
	double TriedAt = -1;
} EnemyTable;

// Returns the parsed table, or null while it cannot be read. Canonical refers to the shared slot,
// so assigning it keeps the table for later calls by any actor.
TSharedPtr<FJsonObject> EnemyData(const UWorld* World)
{
	TSharedPtr<FJsonObject>& Canonical = EnemyTable.Parsed;
	if (Canonical) return Canonical;
	const double Now = World ? World->GetTimeSeconds() : -1;
	// The same world at the same time means this frame has already failed once. Without a world
	// there is no frame to compare, so each such call tries the file again.
	if (World && EnemyTable.TriedWorld.Get() == World && EnemyTable.TriedAt == Now) return nullptr;
	EnemyTable.TriedWorld = World;
	EnemyTable.TriedAt = Now;
	FString Text;
	TSharedPtr<FJsonObject> Parsed;
	// The shared slot is filled only after reading and parsing have both succeeded, so a
	// half-written or broken file is never kept and a later frame can still pick up a good one.
	if (FFileHelper::LoadFileToString(Text, *FPaths::Combine(FPaths::ProjectContentDir(), TEXT("Raw/game.json")))
		&& FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Parsed) && Parsed)
	{
		Canonical = Parsed;
	}
	return Canonical;
}

// Both switches are needed; the warrior switch alone changes nothing.
bool WarriorPreview()
{
	return FParse::Param(FCommandLine::Get(), TEXT("SkarvelPreview"))
		&& FParse::Param(FCommandLine::Get(), TEXT("SkarvelWarriorPreview"));
}

// All three conditions must hold: the flag is exactly "1", the API URL points to this machine with
// a port, and a test profile root is set. A flag left over in a normal session therefore does not
// swap the model.
bool WarriorTestModel()
{
	return FPlatformMisc::GetEnvironmentVariable(TEXT("SKARVEL_WARRIOR_TEST_MODEL")).Equals(TEXT("1"))
		&& FPlatformMisc::GetEnvironmentVariable(TEXT("SKARVEL_API_URL")).StartsWith(TEXT("http://127.0.0.1:"))
		&& !FPlatformMisc::GetEnvironmentVariable(TEXT("SKARVEL_PROFILE_TEST_ROOT")).IsEmpty();
}

// Uniform scale that gives bounds of half height ExtentZ the height Height.
float ScaleFor(double Height, double ExtentZ)
{
	// Half height 50 and wanted height 165 give 165 / 100 = 1.65. The lower limit of 1 keeps a
	// flat or empty mesh from dividing by zero.
	return float(Height / FMath::Max(1.0, 2.0 * ExtentZ));
}

// Any type other than mage and ranger gets the warrior, so an unknown or empty hero type still has
// a model. A merchant shares the mage's figure.
void ChooseHero(const FString& Type, bool bMerchant, FModelChoice& Choice, FString& Attack)
{
	if (bMerchant || Type == TEXT("mage"))
	{
		Choice.Name = TEXT("Wizard");
		Choice.Mesh = TEXT("Wizard_001");
		Attack = TEXT("Spell1");
	}
	else if (Type == TEXT("ranger"))
	{
		Choice.Name = Choice.Mesh = TEXT("Ranger");
		Attack = TEXT("Bow_Shoot");
	}
	else
	{
		Choice.Name = TEXT("Warrior");
		Choice.Mesh = TEXT("Warrior_Body");
		Attack = TEXT("Sword_Attack");
	}
	// The name appears twice in the path, for example
	// "/Game/Art/Heroes/Ranger/Ranger/SkeletalMeshes/".
	Choice.Folder = TEXT("/Game/Art/Heroes/") + Choice.Name + TEXT("/") + Choice.Name + TEXT("/SkeletalMeshes/");
}

// Models listed here get flying clips in ChooseEnemy(). A flyer missing from the list would be
// given "Idle" and "Run" instead.
bool IsFlyingModel(const FString& Name)
{
	for (const TCHAR* Flyer : {TEXT("Goleling"), TEXT("Goleling_Evolved"), TEXT("Ghost"), TEXT("Ghost_Skull"), TEXT("Armabee"),
			 TEXT("Dragon_Evolved"), TEXT("Tribal"), TEXT("Glub_Evolved")})
	{
		if (Name == Flyer) return true;
	}
	return false;
}

// The weapon an enemy model carries in its own folder; empty for none.
FString EnemyWeapon(const FString& Name)
{
	if (Name == TEXT("Orc") || Name == TEXT("Orc_Skull")) return TEXT("Orc_Weapon");
	if (Name == TEXT("Demon")) return TEXT("Trident");
	if (Name == TEXT("GreenBlob")) return TEXT("Green_Blob_001");
	return FString();
}

struct FClips
{
	// These are references, so the choosing functions write straight into the actor's clip names.
	// The braces at the call must keep the order idle, move, attack.
	FString& Idle;
	FString& Move;
	FString& Attack;
};

// A generated model for an enemy: the catalogue's entry first, then the
// fixed folder. False when neither loads.
bool ChooseGenerated(
	const FString& Type, const FString& Model, const TSharedPtr<FJsonObject>& Data, FModelChoice& Choice, const FClips& Clips)
{
	const FSkarvelModelCatalog::Entry Entry = FSkarvelModelCatalog::Meshy(Model);
	if (Entry.bValid)
	{
		// The mesh is loaded before anything is written, so a catalogue entry that does not load
		// leaves Choice and Clips untouched for the next attempt.
		if (USkeletalMesh* Mesh = LoadSkeletal(Entry.MeshPath + TEXT(".") + AfterLastSlash(Entry.MeshPath)))
		{
			// The values follow the field order of FModelChoice, so a new field in the middle
			// would shift them. Choice.Scale is read into the new value before the old one is
			// replaced.
			Choice = {Model, Model, Entry.Folder, Entry.HeightCm > 0.f ? Entry.HeightCm : 0.f, Choice.Scale, true, Mesh};
			Clips.Idle = Entry.Idle;
			Clips.Move = Entry.Move;
			Clips.Attack = Entry.Attack;
			UE_LOG(LogTemp, Display, TEXT("SKARVEL_MODEL_FROM_CATALOG kind=%s model=%s"), SafeLogText(Type), SafeLogText(Model));
			return true;
		}
	}
	const FString Folder = TEXT("/Game/Art/Meshy/") + Model + TEXT("/");
	USkeletalMesh* Mesh = LoadSkeletal(Folder + Model + TEXT(".") + Model);
	if (!Mesh) return false;
	FString Clip;
	// A missing or empty clip name leaves the actor's current one standing.
	if (Data && Data->TryGetStringField(TEXT("meshy_idle"), Clip) && !Clip.IsEmpty()) Clips.Idle = Clip;
	if (Data && Data->TryGetStringField(TEXT("meshy_move"), Clip) && !Clip.IsEmpty()) Clips.Move = Clip;
	if (Data && Data->TryGetStringField(TEXT("meshy_attack"), Clip) && !Clip.IsEmpty()) Clips.Attack = Clip;
	double Height = 0;
	if (Data) Data->TryGetNumberField(TEXT("meshy_height"), Height);
	Choice = {Model, Model, Folder, Height > 0 ? float(Height) : 0.f, Choice.Scale, true, Mesh};
	return true;
}

void ChooseEnemy(const FString& Type, const UWorld* World, FModelChoice& Choice, const FClips& Clips)
{
	// Set before the look-up, so an enemy that the table does not know, or a table that cannot be
	// read, still gives an orc of normal size.
	Choice.Name = TEXT("Orc");
	Choice.Scale = 0.68;
	TSharedPtr<FJsonObject> Data;
	TSharedPtr<FJsonObject> Enemies;
	const TSharedPtr<FJsonObject> Game = EnemyData(World);
	if (Game && Game->TryGetObjectField(TEXT("enemies"), Enemies) && Enemies && Enemies->TryGetObjectField(Type, Data) && Data)
	{
		Data->TryGetStringField(TEXT("model"), Choice.Name);
		Data->TryGetNumberField(TEXT("scale"), Choice.Scale);
	}
	FString Model;
	if (Data) Data->TryGetStringField(TEXT("meshy_model"), Model);
	// A generated model has filled both Choice and Clips by itself. If none loads, the classic
	// model named by "model" is used below.
	if (!Model.IsEmpty() && ChooseGenerated(Type, Model, Data, Choice, Clips)) return;

	const FString& Name = Choice.Name;
	// This one mesh is spelled differently from its folder: "GreenBlob" holds "Green_Blob".
	Choice.Mesh = Name == TEXT("GreenBlob") ? FString(TEXT("Green_Blob")) : Name;
	Choice.Folder = TEXT("/Game/Art/Enemies/") + Name + TEXT("/") + Name + TEXT("/SkeletalMeshes/");
	Choice.HeightOverride = 0.f;
	if (IsFlyingModel(Name))
	{
		Clips.Idle = TEXT("Flying_Idle");
		Clips.Move = TEXT("Fast_Flying");
		Clips.Attack = TEXT("Headbutt");
	}
	else if (Name == TEXT("Mushnub") || Name == TEXT("GreenBlob"))
	{
		Clips.Idle = TEXT("Idle");
		Clips.Move = TEXT("Walk");
		Clips.Attack = TEXT("Bite_Front");
	}
	else
	{
		Clips.Idle = TEXT("Idle");
		Clips.Move = TEXT("Run");
		Clips.Attack = TEXT("Punch");
	}
}
} // namespace

void SkarvelEntityActorLocal::ForgetEnemyData()
{
	// Also clears the record of the last attempt, so the next EnemyData() reads the file at once,
	// even within the same frame.
	EnemyTable = FEnemyTable();
}

USkeletalMesh* SkarvelEntityActorLocal::LoadSkeletal(const FString& Path)
{
	return LoadObject<USkeletalMesh>(nullptr, *Path);
}

UStaticMesh* SkarvelEntityActorLocal::LoadStatic(const FString& Path)
{
	return LoadObject<UStaticMesh>(nullptr, *Path);
}

FString SkarvelEntityActorLocal::AfterLastSlash(const FString& Path)
{
	int32 Slash = INDEX_NONE;
	// "/Game/Art/Orc" gives "Orc"; a path without a slash comes back whole. Callers append the
	// result after a dot, since an object path names package and object.
	return Path.FindLastChar(u'/', Slash) ? Path.RightChop(Slash + 1) : Path;
}

ASkarvelEntityActor::ASkarvelEntityActor()
{
	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	PrimaryActorTick.bCanEverTick = true;
	// The range runs from the start of Body to the end of MoveClip, so the declaration order in
	// the class decides which members it covers. Moving a member across either end changes that.
	SetTickState(&Body, int32(reinterpret_cast<const char*>(&MoveClip + 1) - reinterpret_cast<const char*>(&Body)));
}

ASkarvelEntityActor::~ASkarvelEntityActor() = default;

double ASkarvelEntityActor::WorldTime() const
{
	const UWorld* World = GetWorld();
	return World ? World->GetTimeSeconds() : 0.0;
}

namespace
{
// Unit for unit, compared as bytes: this runs for every entry of every snapshot.
bool SameUnits(std::u16string_view A, std::u16string_view B)
{
	// The sizes are compared first, so memcmp never reads past the shorter text. It counts bytes,
	// hence the factor for char16_t.
	return A.size() == B.size() && std::memcmp(A.data(), B.data(), A.size() * sizeof(char16_t)) == 0;
}

// Equal ignoring case as FString's == is, with the exact match (the steady case) tried first.
bool SameText(const FString& A, const FString& B)
{
	return SameUnits(A.View(), B.View()) || A == B;
}

// Whether Key is "Group:Type" ignoring case, without building that text when it matches exactly.
bool IsModelKey(const FString& Key, const FString& Group, const FString& Type)
{
	const std::u16string_view Whole = Key.View();
	const size_t GroupLength = size_t(Group.Len());
	// The total length is checked first, which keeps the substr() and index positions inside the
	// text. For "enemies" and "orc" it must be 7 + 1 + 3 = 11.
	if (Whole.size() == GroupLength + 1 + size_t(Type.Len()) && SameUnits(Whole.substr(0, GroupLength), Group.View())
		&& Whole[GroupLength] == u':' && SameUnits(Whole.substr(GroupLength + 1), Type.View()))
	{
		return true;
	}
	return Key == Group + TEXT(":") + Type;
}
} // namespace

// The steps build on each other: type, then model, then everything that acts on the model. Tint
// and looks need the new Body, and ApplyUsed() must follow BuildModel(), because ClearModel()
// resets the chest state.
void ASkarvelEntityActor::UpdateState(const FString& Group, const TSharedPtr<FJsonObject>& Entry, const FVector& WorldPosition)
{
	if (!Entry) return;
	// Remembered before bPlaced is set below, so that the later steps can still tell the first
	// placement from an update.
	const bool bWasPlaced = bPlaced;
	// Made once: thousands of entries are updated per snapshot.
	static const FString Players(TEXT("players"));
	static const FString Summons(TEXT("summons"));
	const bool bPlayers = Group == Players;
	const bool bSummons = !bPlayers && Group == Summons;
	const bool bHeroGroup = bPlayers || bSummons;
	// An entry that repeats its bound type unit for unit (every snapshot in play) reads it as
	// it stands: nothing is copied for it.
	const FJsonValue* TypeField = Entry->FindField(bHeroGroup ? TEXT("hero") : TEXT("kind"));
	std::u16string_view TypeUnits;
	const bool bBoundAsSent
		= bTypeBound && TypeField && TypeField->TryGetStringView(TypeUnits) && SameUnits(TypeUnits, BoundType.View());
	FString SentType;
	if (TypeField && !bBoundAsSent) TypeField->TryGetString(SentType);
	// Refers to one of two texts that both outlive this function's use of it, so the usual case
	// needs no copy.
	const FString& Type = bBoundAsSent ? BoundType : SentType;

	// A bound actor does not change its type. An entry naming another one is dropped whole, before
	// it can move the actor or alter its state. A difference in case alone, such as "Mage" and
	// "mage", is accepted.
	if (bTypeBound && !Type.IsEmpty() && !SameText(Type, BoundType))
	{
		UE_LOG(LogTemp, Warning, TEXT("SKARVEL_ENTITY_ID_UNGUELTIG gruppe=%s erwartet=%s gemeldet=%s · #131"), SafeLogText(Group),
			SafeLogText(BoundType), SafeLogText(Type));
		return;
	}
	if (!bTypeBound && !Type.IsEmpty())
	{
		BoundType = Type;
		bTypeBound = true;
	}

	// The key is stored even if no mesh could be loaded, so a missing asset is not looked up again
	// with every snapshot.
	if (!IsModelKey(ModelKey, Group, Type))
	{
		BuildModel(Group, Type);
		ModelKey = Group + TEXT(":") + Type;
	}

	// Body is null when the character's mesh did not load and a static mesh took its place; there
	// is then nothing to tint.
	if (Body && bSummons) TintSummon(Entry);

	TargetLocation = WorldPosition;
	// Only the first entry puts the actor directly in place. Later ones just set the target, so a
	// new position does not make it jump here.
	if (!bWasPlaced)
	{
		SetActorLocation(WorldPosition);
		bPlaced = true;
	}
	// Height is ignored, and squared distances avoid a root. Right after the first placement the
	// distance is 0, so movement then depends on the report below.
	bMoving = FVector::DistSquared2D(TargetLocation, GetActorLocation()) > MovingDistance * MovingDistance;
	bool bReportedMoving = false;
	// A bool read takes only true and false, so one look-up tells both the kind and the value.
	if (Entry->TryGetBoolField(TEXT("moving"), bReportedMoving))
	{
		// The report can add movement but not cancel it: an actor still far from its target keeps
		// moving even when the entry says false.
		bMoving = bMoving || bReportedMoving;
	}

	ApplyUsed(Entry, Type, bWasPlaced);
	if (Body && bPlayers) ApplyAppearance(Entry);
}

void ASkarvelEntityActor::TintSummon(const TSharedPtr<FJsonObject>& Entry)
{
	// The material is made once per model and put into every slot; ClearModel() forgets it, so a
	// rebuilt Body gets its own. Later entries change just the colour.
	if (!SpiritMaterial)
	{
		SpiritMaterial = UMaterialInstanceDynamic::Create(LoadObject<UMaterialInterface>(nullptr, ShapeMaterial), this);
		if (!SpiritMaterial) return;
		for (int32 Slot = 0; Slot < Body->GetNumMaterials(); ++Slot) Body->SetMaterial(Slot, SpiritMaterial);
		Body->SetCastShadow(false);
	}
	// The fallback stays in use when the entry has no spell object.
	FString Hex = TEXT("#80d6ef");
	TSharedPtr<FJsonObject> Spell;
	if (Entry->TryGetObjectField(TEXT("spell"), Spell) && Spell) Spell->TryGetStringField(TEXT("color"), Hex);
	SpiritMaterial->SetVectorParameterValue(TEXT("Color"), FLinearColor(FColor::FromHex(Hex)));
}

// A used chest stays visible and opens, while any other used thing is hidden. Sending false again
// closes the chest or shows the thing.
void ASkarvelEntityActor::ApplyUsed(const TSharedPtr<FJsonObject>& Entry, const FString& Type, bool bWasPlaced)
{
	bool bUsed = false;
	// Without the field the previous state stays as it is.
	if (!Entry->TryGetBoolField(TEXT("used"), bUsed)) return;
	const bool bChest = Type == TEXT("chest");
	bChestOpen = bUsed && bChest;
	SetActorHiddenInGame(bUsed && !bChest);
	// A chest that was already open when first seen starts with its lid fully up instead of
	// playing the opening.
	if (!bWasPlaced && bChestOpen) LidOpen = 1.f;
}

void ASkarvelEntityActor::ApplyAppearance(const TSharedPtr<FJsonObject>& Entry)
{
	TSharedPtr<FJsonObject> Appearance;
	if (!Entry->TryGetObjectField(TEXT("appearance"), Appearance) || !Appearance) return;
	FString Right;
	FString Left;
	Appearance->TryGetStringField(TEXT("hand_r"), Right);
	Appearance->TryGetStringField(TEXT("hand_l"), Left);
	// These weapons take both hands, so whatever the entry names for the left hand is dropped
	// before the equipment is set.
	if (Right == TEXT("greatsword") || Right == TEXT("staff") || Right == TEXT("bow")) Left.Empty();
	SetEquipment(Right, RightHandKind, Weapon);
	SetEquipment(Left, LeftHandKind, Offhand);
	SetArmor(Appearance);
}

void ASkarvelEntityActor::ClearModel()
{
	ClearHitReaction();
	// A copy of the list is walked, because destroying a component may take it out of the actor's
	// own list.
	const TArray<UActorComponent*> Components = GetInstanceComponents();
	for (UActorComponent* Component : Components)
	{
		if (IsValid(Component)) Component->DestroyComponent();
	}
	// The pointers and the hand kinds describe the components destroyed above and are cleared with
	// them; otherwise the next build would start with names of weapons that no longer exist.
	ChestHinge = nullptr;
	bChestOpen = false;
	LidOpen = 0.f;
	Body = nullptr;
	Weapon = nullptr;
	Offhand = nullptr;
	SpiritMaterial = nullptr;
	RightHandKind.Empty();
	LeftHandKind.Empty();
	for (const auto& Piece : ArmorPieces)
	{
		// A piece may already have been destroyed in the loop above, so it is checked again.
		if (IsValid(Piece.Value)) Piece.Value->DestroyComponent();
	}
	ArmorPieces.Empty();
	ArmorLooks.Empty();
	AnimationPrefix.Empty();
	CurrentClip.Empty();
}

void ASkarvelEntityActor::BuildModel(const FString& Group, const FString& Type)
{
	ClearModel();
	const bool bMerchant = Group == TEXT("objects") && Type == TEXT("merchant");
	const bool bCharacter = bMerchant || Group == TEXT("players") || Group == TEXT("summons") || Group == TEXT("enemies");
	// A character whose mesh is missing falls through to BuildObject(), so it normally shows up as
	// a plain sphere rather than not at all.
	if (!bCharacter || !BuildCharacter(Group, Type)) BuildObject(Type);
}

// Returns false before any component is created, so the caller can build a substitute on an empty
// actor.
bool ASkarvelEntityActor::BuildCharacter(const FString& Group, const FString& Type)
{
	const bool bEnemy = Group == TEXT("enemies");
	const bool bMerchant = Group == TEXT("objects") && Type == TEXT("merchant");
	FModelChoice Choice;
	if (!bEnemy)
	{
		ChooseHero(Type, bMerchant, Choice, AttackClip);
		IdleClip = TEXT("Idle");
		MoveClip = TEXT("Run");
	}
	else
	{
		ChooseEnemy(Type, GetWorld(), Choice, {IdleClip, MoveClip, AttackClip});
	}

	const bool bPreview = Type == TEXT("warrior") && WarriorPreview();
	// Replaces what ChooseHero() picked, for players only: summons and the merchant keep the
	// classic figures. The warrior changes just for the preview or the test setup.
	if (Group == TEXT("players")
		&& (Type == TEXT("mage") || Type == TEXT("ranger") || (Type == TEXT("warrior") && (bPreview || WarriorTestModel()))))
	{
		Choice.Name = Type == TEXT("mage") ? TEXT("HumanMage")
			: Type == TEXT("ranger")       ? TEXT("ElfRanger")
										   : TEXT("WarriorPlayer");
		Choice.Mesh = Choice.Name;
		Choice.Folder = TEXT("/Game/Art/Meshy/") + Choice.Name + TEXT("/");
		IdleClip = TEXT("Idle");
		MoveClip = TEXT("Run");
		AttackClip = TEXT("Attack");
		Choice.bGenerated = true;
	}

	// An enemy's generated mesh was already loaded while choosing. Other paths are built here, for
	// example "/Game/Art/Meshy/HumanMage/HumanMage.HumanMage".
	USkeletalMesh* Mesh = Choice.Loaded ? Choice.Loaded : LoadSkeletal(Choice.Folder + Choice.Mesh + TEXT(".") + Choice.Mesh);
	if (!Mesh)
	{
		UE_LOG(LogTemp, Error, TEXT("SKARVEL_CHARACTER_MODEL_MISSING kind=%s"), SafeLogText(Type));
		return false;
	}

	Body = NewObject<USkeletalMeshComponent>(this);
	AddInstanceComponent(Body);
	Body->SetupAttachment(RootComponent);
	Body->SetSkeletalMesh(Mesh, true);
	Body->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	const FBoxSphereBounds Bounds = Mesh->GetBounds();

	float Height = Choice.HeightOverride;
	// Written as a negated comparison so that NaN also falls back to a derived height.
	if (!(Height > 0.f))
	{
		Height = Group == TEXT("summons") ? 125.f : (Group == TEXT("players") || bMerchant) ? 165.f : float(Choice.Scale) * 230.f;
	}
	const float Scale = ScaleFor(Height, Bounds.BoxExtent.Z);
	Body->SetRelativeScale3D(FVector(Scale));
	// Lifts the mesh so that its lowest point sits 3 units above the root. With half height 50,
	// centre 0 and scale 1.65 the offset is 85.5, and the bottom lies at 85.5 - 82.5 = 3.
	Body->SetRelativeLocation(FVector(0, 0, (Bounds.BoxExtent.Z - Bounds.Origin.Z) * Scale + 3.0));
	Body->SetRelativeRotation(FRotator(0, -90, 0));
	Body->RegisterComponent();

	const FString WeaponName = bEnemy ? EnemyWeapon(Choice.Name) : FString();
	if (!WeaponName.IsEmpty())
	{
		if (USkeletalMesh* Carried = LoadSkeletal(Choice.Folder + WeaponName + TEXT(".") + WeaponName))
		{
			USkeletalMeshComponent* Held = NewObject<USkeletalMeshComponent>(this);
			AddInstanceComponent(Held);
			Held->SetupAttachment(Body);
			Held->SetSkeletalMesh(Carried, true);
			Held->SetCollisionEnabled(ECollisionEnabled::NoCollision);
			Held->RegisterComponent();
			// The weapon takes its bone pose from Body and so follows its animation without
			// playing a clip itself.
			Held->SetLeaderPoseComponent(Body);
		}
	}

	// Generated models keep their clips directly in the folder, so the prefix ends with a slash.
	// For the others it ends with the model's name, as in ".../SkeletalMeshes/Orc".
	AnimationPrefix = Choice.bGenerated ? Choice.Folder : Choice.Folder + Choice.Name;
	if (bEnemy && Choice.bGenerated)
	{
		UE_LOG(LogTemp, Display, TEXT("SKARVEL_MESHY_ENEMY_READY kind=%s model=%s height=%.0f"), SafeLogText(Type),
			SafeLogText(Choice.Name), Height);
	}
	if (bPreview)
	{
		int32 Level = 0;
		// No level is forced without the switch. Given values are limited, so 0 forces 1 and 7
		// forces 3.
		if (FParse::Value(FCommandLine::Get(), TEXT("SkarvelWarriorLOD="), Level)) Body->SetForcedLOD(FMath::Clamp(Level, 1, 3));
		UE_LOG(LogTemp, Display, TEXT("SKARVEL_WARRIOR_LOD_PREVIEW forced=%d"), Level);
	}
	Animation(IdleClip, true);
	UE_LOG(LogTemp, Display, TEXT("SKARVEL_CHARACTER_MODEL_READY kind=%s mesh=%s"), SafeLogText(Type), SafeLogText(Choice.Mesh));
	return true;
}

// Starts from a sphere, so a type without a mesh of its own still appears. A catalogue entry
// overrides both the path and, if it gives one, the height.
void ASkarvelEntityActor::BuildObject(const FString& Type)
{
	const bool bChest = Type == TEXT("chest");
	const bool bStash = Type == TEXT("stash");
	FString Path = Sphere;
	// The merchant gets here only after its character mesh failed to load, and then keeps roughly
	// a person's height.
	float Height = Type == TEXT("merchant") ? 155.f : 65.f;
	if (Type == TEXT("barrel"))
	{
		Path = TEXT("/Game/Art/Props/Barrel/Barrel.Barrel");
	}
	else if (bChest || bStash)
	{
		Path = TEXT("/Game/Art/Props/Chest/Chest_Base.Chest_Base");
	}
	else if (Type == TEXT("portal"))
	{
		Path = TEXT("/Game/Art/Props/Arch/Arch_Gothic.Arch_Gothic");
		Height = 270.f;
	}

	const FSkarvelModelCatalog::Entry Entry = FSkarvelModelCatalog::Object(Type);
	int32 Slash = INDEX_NONE;
	if (Entry.bValid && Entry.MeshPath.FindLastChar(u'/', Slash))
	{
		Path = Entry.MeshPath + TEXT(".") + AfterLastSlash(Entry.MeshPath);
		if (Entry.HeightCm > 0.f) Height = Entry.HeightCm;
		UE_LOG(LogTemp, Display, TEXT("SKARVEL_OBJECT_FROM_CATALOG kind=%s mesh=%s"), SafeLogText(Type),
			SafeLogText(Entry.MeshPath));
	}

	UStaticMesh* Mesh = LoadStatic(Path);
	if (!Mesh) return;
	UStaticMeshComponent* Base = NewObject<UStaticMeshComponent>(this);
	AddInstanceComponent(Base);
	Base->SetupAttachment(RootComponent);
	Base->SetStaticMesh(Mesh);
	Base->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	const FBoxSphereBounds Bounds = Mesh->GetBounds();
	const float Scale = ScaleFor(Height, Bounds.BoxExtent.Z);
	Base->SetRelativeScale3D(FVector(Scale));
	// Puts the lowest point of the mesh exactly on the root's height, here without the extra 3
	// units characters get.
	Base->SetRelativeLocation(FVector(0, 0, (Bounds.BoxExtent.Z - Bounds.Origin.Z) * Scale));
	Base->RegisterComponent();

	if (!bChest && !bStash) return;
	UStaticMesh* LidMesh = LoadStatic(TEXT("/Game/Art/Props/Chest/Chest_Top.Chest_Top"));
	UStaticMeshComponent* Lid = NewObject<UStaticMeshComponent>(this);
	AddInstanceComponent(Lid);
	Lid->SetStaticMesh(LidMesh);
	if (bChest && LidMesh)
	{
		// The hinge sits at the lid's lower edge on the minimum X side, and the lid is moved back
		// by the same amount. With Min.X = -40 and Min.Z = 30 the hinge is at (-40, 0, 30) and the
		// lid at (40, 0, -30): closed, it rests where it was modelled, yet it turns about that
		// edge.
		const FVector Min = LidMesh->GetBoundingBox().Min;
		ChestHinge = NewObject<USceneComponent>(this);
		AddInstanceComponent(ChestHinge);
		ChestHinge->SetupAttachment(Base);
		ChestHinge->SetRelativeLocation(FVector(Min.X, 0, Min.Z));
		ChestHinge->RegisterComponent();
		Lid->SetupAttachment(ChestHinge);
		Lid->SetRelativeLocation(FVector(-Min.X, 0, -Min.Z));
	}
	else
	{
		// A stash never opens, so its lid hangs on the base directly and ChestHinge stays null.
		// The lid inherits the base's scale either way.
		Lid->SetupAttachment(Base);
	}
	Lid->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Lid->RegisterComponent();
}
