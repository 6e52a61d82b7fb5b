/*
 * Turns one JSON loot entry into a small model with a coloured ring and moves it along an arc.
 * UpdateDrop reads the start and landing points, the flight time and the remaining time, and its
 * first usable entry also builds the parts through BuildModel. Between entries, Tick counts
 * Remaining down by itself. Both place the actor through FlightPosition, which depends on nothing
 * but its arguments, so they agree on the place for the same Remaining. Nothing happens in Tick
 * until bBuilt is set, and nothing here destroys the actor when the countdown ends.
 */
#include "SkarvelLootActor.h"

#include "Engine/Assets/AssetLoader.h"
#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "Engine/Assets/SkeletalMesh.h"
#include "Engine/Assets/StaticMesh.h"
#include "Engine/Components/ProceduralMeshComponent.h"
#include "Engine/Components/SceneComponent.h"
#include "Engine/Components/SkeletalMeshComponent.h"
#include "Engine/Components/StaticMeshComponent.h"

#include <cmath>

IMPLEMENT_VELMORA_CLASS(ASkarvelLootActor, "/Script/Velmora") {}

namespace
{
constexpr double StartHeight = 65;
constexpr double LandingHeight = 18;
// Factor of T * (1 - T), not the height reached: that product peaks at 0.25, so the arc adds at
// most 140 cm, halfway along the flight.
constexpr float ArcHeight = 560.f;
constexpr double ModelLength = 48;
constexpr int32 RingQuads = 32;
constexpr double RingInner = 30;
// The model's longest side is 48 cm, so it reaches about 24 cm from the centre and stays inside
// the ring's inner radius of 30.
constexpr double RingOuter = 34;
const TCHAR* const ShapeMaterial = TEXT("/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial");

struct FRarity
{
	const TCHAR* Name;
	FLinearColor Color;
};

const FRarity Rarities[] = {
	{TEXT("magic"), FLinearColor(0.15f, 0.45f, 1.0f, 1.0f)},
	{TEXT("rare"), FLinearColor(1.0f, 0.82f, 0.08f, 1.0f)},
	{TEXT("legendary"), FLinearColor(1.0f, 0.3f, 0.025f, 1.0f)},
	{TEXT("epic"), FLinearColor(0.75f, 0.12f, 1.0f, 1.0f)},
};

// The hero weapons keep their hero's folder; the variants lie under their kind.
FString WeaponPath(const FString& Kind)
{
	const TCHAR* const Heroes[][2]
		= {{TEXT("sword"), TEXT("Warrior")}, {TEXT("bow"), TEXT("Ranger")}, {TEXT("staff"), TEXT("Wizard")}};
	for (const auto& Hero : Heroes)
	{
		if (Kind.Equals(Hero[0], ESearchCase::IgnoreCase))
		{
			const FString H = Hero[1];
			const FString W = H + TEXT("Weapon");
			return TEXT("/Game/Art/Equipment/") + H + TEXT("/") + W + TEXT("/SkeletalMeshes/") + W + TEXT(".") + W;
		}
	}
	for (const TCHAR* Variant :
		{TEXT("mace"), TEXT("spear"), TEXT("greatsword"), TEXT("axe"), TEXT("wand"), TEXT("focus"), TEXT("shield")})
	{
		if (Kind.Equals(Variant, ESearchCase::IgnoreCase))
		{
			// The file name gets a capital first letter while the folder keeps Kind as passed:
			// "axe" gives
			// /Game/Art/Equipment/Variants/axe/AxeWeapon/SkeletalMeshes/AxeWeapon.AxeWeapon.
			const FString W = Kind.Left(1).ToUpper() + Kind.Mid(1) + TEXT("Weapon");
			return TEXT("/Game/Art/Equipment/Variants/") + Kind + TEXT("/") + W + TEXT("/SkeletalMeshes/") + W + TEXT(".") + W;
		}
	}
	// An empty path tells BuildWeapon that there is nothing to load, which leads BuildModel to the
	// basic shape.
	return FString();
}

// Converts a two-number point in metres to centimetres and swaps the axes: the second number
// becomes negative X, the first becomes Y. So [1, 0] at height 18 lands at (0, 100, 18). On
// failure Out keeps its old value.
bool ReadPoint(const TArray<TSharedPtr<FJsonValue>>& Point, double Height, FVector& Out)
{
	if (Point.Num() != 2 || !Point[0] || !Point[1])
	{
		return false;
	}
	Out = FVector(-100.0 * Point[1]->AsNumber(), 100.0 * Point[0]->AsNumber(), Height);
	return true;
}

// The part is attached but not yet registered. Each caller first sets mesh, material and transform
// as needed and calls RegisterComponent last, so the part enters the world complete.
template <typename T>
T* AddPart(ASkarvelLootActor& Actor, USceneComponent* Parent)
{
	T* Part = NewObject<T>(&Actor);
	Actor.AddInstanceComponent(Part);
	Part->SetupAttachment(Parent);
	Part->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Part->SetCastShadow(false);
	return Part;
}
} // namespace

ASkarvelLootActor::ASkarvelLootActor()
{
	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	PrimaryActorTick.bCanEverTick = true;
	SetActorEnableCollision(false);
}

ASkarvelLootActor::~ASkarvelLootActor() = default;

// T is the share of the flight already done. The extra 1 in the numerator ends the flight one
// second before Remaining runs out. With Flight 0.5 and Remaining 1.25, T is 0.25 / 0.5 = 0.5.
// From height 65 to 18 the line is then at 41.5 and the arc adds 140, giving 181.5. The clamp
// makes the point wait at either end, where the arc term is zero, and the 0.01 floor prevents a
// division by zero.
FVector ASkarvelLootActor::FlightPosition(const FVector& Start, const FVector& End, float InRemaining, float Flight)
{
	const float T = FMath::Clamp((Flight + 1.f - InRemaining) / FMath::Max(Flight, 0.01f), 0.f, 1.f);
	const FVector Line = Start + (End - Start) * double(T);
	return FVector(Line.X, Line.Y, Line.Z + double(ArcHeight * T * (1.f - T)));
}

FLinearColor ASkarvelLootActor::RarityColor(const FString& Rarity)
{
	for (const FRarity& Entry : Rarities)
	{
		if (Rarity.Equals(Entry.Name, ESearchCase::IgnoreCase))
		{
			return Entry.Color;
		}
	}
	return FLinearColor(0.85f, 0.85f, 0.85f, 1.0f);
}

void ASkarvelLootActor::UpdateDrop(const TSharedPtr<FJsonObject>& Entry)
{
	TSharedPtr<FJsonObject> Item;
	TArray<TSharedPtr<FJsonValue>> From;
	double EntryRemaining = 0;
	// The null test has to come first, since the later terms call through Entry. An entry without
	// item, a two-element from or a finite remaining changes nothing.
	if (!Entry || !Entry->TryGetObjectField(TEXT("item"), Item) || !Entry->TryGetArrayField(TEXT("from"), From) || From.Num() != 2
		|| !Entry->TryGetNumberField(TEXT("remaining"), EntryRemaining) || !std::isfinite(EntryRemaining))
	{
		return;
	}
	ReadPoint(From, StartHeight, FlightStart);
	// Without a pos array the item lands below its own starting point: it rises and falls in
	// place.
	TArray<TSharedPtr<FJsonValue>> Landing = From;
	if (Entry->HasTypedField<EJson::Array>(TEXT("pos")))
	{
		Landing = Entry->GetArrayField(TEXT("pos"));
	}
	if (!ReadPoint(Landing, LandingHeight, FlightEnd))
	{
		return;
	}
	if (!std::isfinite(FlightStart.X) || !std::isfinite(FlightStart.Y) || !std::isfinite(FlightEnd.X)
		|| !std::isfinite(FlightEnd.Y))
	{
		return;
	}
	double Flight = 0;
	if (Entry->TryGetNumberField(TEXT("flight"), Flight) && std::isfinite(Flight))
	{
		// A missing or non-finite flight keeps the earlier value, 0.5 s at first. The clamp limits
		// the duration to between 0.1 and 2 s.
		FlightTime = FMath::Clamp(float(Flight), 0.1f, 2.0f);
	}
	if (!bBuilt)
	{
		Remaining = float(EntryRemaining);
		// Kind and rarity are read just once. Later entries for the same actor can move it or
		// change its timing, but they do not rebuild the model.
		BuildModel(Item->GetStringField(TEXT("kind")), Item->GetStringField(TEXT("rarity")));
		bBuilt = true;
	}
	else
	{
		// The local countdown may already be ahead of the server's number. With 1.25 here and 1.4
		// in the entry, 1.25 stays; a smaller number from the server moves the flight forward.
		Remaining = FMath::Min(Remaining, float(EntryRemaining));
	}
	// Placed at once, so that a newly built drop does not stand at its spawn point until the next
	// Tick.
	SetActorLocation(FlightPosition(FlightStart, FlightEnd, Remaining, FlightTime));
}

void ASkarvelLootActor::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	if (!bBuilt)
	{
		return;
	}
	// Stops at zero. From 1 downwards FlightPosition returns the landing point, so the last second
	// and everything after it show the item at rest.
	Remaining = FMath::Max(0.f, Remaining - DeltaSeconds);
	SetActorLocation(FlightPosition(FlightStart, FlightEnd, Remaining, FlightTime));
}

void ASkarvelLootActor::BuildModel(const FString& Kind, const FString& Rarity)
{
	UMaterialInstanceDynamic* Material
		= UMaterialInstanceDynamic::Create(LoadObject<UMaterialInterface>(nullptr, ShapeMaterial), this);
	if (Material)
	{
		Material->SetVectorParameterValue(TEXT("Color"), RarityColor(Rarity));
	}
	// The rarity material goes to the fallback shape and the ring. A weapon mesh keeps its own
	// materials, so there the ring alone carries the rarity colour.
	if (!BuildWeapon(Kind))
	{
		BuildShape(Kind, Material);
	}
	BuildRing(Material);
}

// Scaled so that its longest side is 48 cm and its bounds centre on the origin.
bool ASkarvelLootActor::BuildWeapon(const FString& Kind)
{
	const FString Path = WeaponPath(Kind);
	USkeletalMesh* Mesh = Path.IsEmpty() ? nullptr : LoadObject<USkeletalMesh>(nullptr, *Path);
	if (!Mesh)
	{
		return false;
	}
	USkeletalMeshComponent* Weapon = AddPart<USkeletalMeshComponent>(*this, RootComponent);
	Weapon->SetSkeletalMesh(Mesh, true);
	const FBoxSphereBounds Bounds = Mesh->GetBounds();
	const FVector& E = Bounds.BoxExtent;
	// BoxExtent holds half sizes, hence the doubling: a largest extent of 60 means a 120 cm mesh
	// and a scale of 0.4. The floor of 1 avoids dividing by zero for empty bounds.
	const float Scale = float(ModelLength / FMath::Max(1.0, 2.0 * FMath::Max(E.X, FMath::Max(E.Y, E.Z))));
	Weapon->SetRelativeScale3D(FVector(Scale));
	// The offset is multiplied by the scale because a component's location is not affected by its
	// own scale.
	Weapon->SetRelativeLocation(-Bounds.Origin * double(Scale));
	Weapon->RegisterComponent();
	return true;
}

void ASkarvelLootActor::BuildShape(const FString& Kind, UMaterialInstanceDynamic* Material)
{
	const bool bCone = Kind.Equals(TEXT("skill"), ESearchCase::IgnoreCase);
	UStaticMeshComponent* Shape = AddPart<UStaticMeshComponent>(*this, RootComponent);
	Shape->SetStaticMesh(
		LoadObject<UStaticMesh>(nullptr, bCone ? TEXT("/Engine/BasicShapes/Cone.Cone") : TEXT("/Engine/BasicShapes/Cube.Cube")));
	// The engine's basic shapes measure 100 cm, so the cone becomes 24 x 24 x 35 cm and the box 32
	// x 25 x 12 cm.
	Shape->SetRelativeScale3D(bCone ? FVector(0.24, 0.24, 0.35) : FVector(0.32, 0.25, 0.12));
	Shape->SetMaterial(0, Material);
	Shape->RegisterComponent();
}

// Flat quads between two radii, wound both ways so the ring shows from above and below.
void ASkarvelLootActor::BuildRing(UMaterialInstanceDynamic* Material)
{
	TArray<FVector> Vertices;
	TArray<int32> Triangles;
	TArray<FVector> Normals;
	TArray<FVector2D> UVs;
	TArray<FLinearColor> Colors;
	for (int32 Quad = 0; Quad < RingQuads; ++Quad)
	{
		const double A0 = 2.0 * UE_DOUBLE_PI * Quad / RingQuads;
		const double A1 = 2.0 * UE_DOUBLE_PI * (Quad + 1) / RingQuads;
		// Index of this quad's first vertex. Quads share no vertices, so the ring has 32 * 4 = 128
		// of them, and the corner numbers below count from here.
		const int32 B = Vertices.Num();
		for (const auto& [Radius, Angle] : {std::pair{RingInner, A0}, {RingInner, A1}, {RingOuter, A1}, {RingOuter, A0}})
		{
			Vertices.Add(FVector(Radius * std::cos(Angle), Radius * std::sin(Angle), 0));
			Normals.Add(FVector(0, 0, 1));
			UVs.Add(FVector2D(0, 0));
			Colors.Add(FLinearColor::White);
		}
		// Corners 0 and 1 are the inner edge, 2 and 3 the outer edge. The first six indices form
		// two triangles, and the last six are the same two with reversed winding.
		for (const int32 Corner : {0, 2, 1, 0, 3, 2, 0, 1, 2, 0, 2, 3})
		{
			Triangles.Add(B + Corner);
		}
	}
	UProceduralMeshComponent* Ring = AddPart<UProceduralMeshComponent>(*this, RootComponent);
	Ring->CreateMeshSection_LinearColor(0, Vertices, Triangles, Normals, UVs, Colors, {}, false);
	Ring->SetMaterial(0, Material);
	Ring->RegisterComponent();
}
