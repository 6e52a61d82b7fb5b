/*
 * Turns a "combination" event into straight flight paths and flies simple engine shapes along
 * them. Paths reads the JSON and gives an empty list when nothing should fly; Initialize stores
 * the paths and builds one head for each, and Tick moves the heads by Age until the longest path
 * is over. Initialize has to run before the first Tick, because with EndAge still 0 that tick
 * would destroy the actor at once.
 */
#include "SkarvelProjectileActor.h"

#include "Core/HAL/PlatformMisc.h"
#include "Engine/Assets/AssetLoader.h"
#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "Engine/Assets/StaticMesh.h"
#include "Engine/Components/SceneComponent.h"
#include "Engine/Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "SkarvelKlangPlayer.h"

#include <cmath>
#include <span>

IMPLEMENT_VELMORA_CLASS(ASkarvelProjectileActor, "/Script/Velmora")
{
	VELMORA_PROPERTY(Heads, Private);
}

namespace
{
constexpr double MaxPointMetres = 10000;
constexpr double FlightHeight = 90;
constexpr float Speed = 1400.f;
constexpr int32 NovaPaths = 12;
const TCHAR* const ShapeMaterial = TEXT("/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial");
const TCHAR* const Cube = TEXT("/Engine/BasicShapes/Cube.Cube");
const TCHAR* const Cone = TEXT("/Engine/BasicShapes/Cone.Cone");
const TCHAR* const Sphere = TEXT("/Engine/BasicShapes/Sphere.Sphere");

struct FShape
{
	const TCHAR* Mesh;
	FVector Location;
	FVector Scale;
	FRotator Rotation;
};

// Local +X is the flight direction. The engine cube is 100 cm wide, so the shaft is 48 cm long and
// reaches from -41 to 7.
const FShape ArrowShapes[] = {
	{Cube, FVector(-17, 0, 0), FVector(0.48, 0.025, 0.025), FRotator::ZeroRotator},
	{Cone, FVector(10, 0, 0), FVector(0.12, 0.12, 0.22), FRotator(90, 0, 0)},
	{Cube, FVector(-34, 0, 0), FVector(0.12, 0.16, 0.02), FRotator::ZeroRotator},
};
const FShape OrbShapes[] = {
	{Sphere, FVector(0, 0, 0), FVector(0.23), FRotator::ZeroRotator},
	{Sphere, FVector(-14, 0, 0), FVector(0.18 / 2), FRotator::ZeroRotator},
	{Sphere, FVector(-28, 0, 0), FVector(0.18 / 3), FRotator::ZeroRotator},
	{Sphere, FVector(-42, 0, 0), FVector(0.18 / 4), FRotator::ZeroRotator},
};

// Converts a pair of metres into world centimetres at a fixed height: the second number becomes
// negative X and the first becomes Y, so [1, 2] gives (-200, 100, 90). Out is untouched on
// failure.
bool ReadPoint(const FJsonObject& Object, const TCHAR* Key, FVector& Out)
{
	TArray<TSharedPtr<FJsonValue>> Point;
	double A = 0;
	double B = 0;
	// The type is checked first because TryGetNumber can also accept a string that holds a number.
	if (!Object.TryGetArrayField(Key, Point) || Point.Num() != 2 || !Point[0] || !Point[1] || Point[0]->Type != EJson::Number
		|| Point[1]->Type != EJson::Number || !Point[0]->TryGetNumber(A) || !Point[1]->TryGetNumber(B))
	{
		return false;
	}
	// NaN compares false with every limit, so the range check alone would let it through.
	if (!std::isfinite(A) || !std::isfinite(B) || std::abs(A) > MaxPointMetres || std::abs(B) > MaxPointMetres)
	{
		return false;
	}
	Out = FVector(-100.0 * B, 100.0 * A, FlightHeight);
	return true;
}

bool Flag(const FJsonObject& Object, const TCHAR* Key)
{
	bool bValue = false;
	Object.TryGetBoolField(Key, bValue);
	return bValue;
}

// A bow shot or any physical ranged attack is an arrow, a spell never.
bool IsArrow(const FJsonObject& Spell)
{
	// The skill decides before the tags are read, so an arrow skill stays an arrow even with a
	// spell tag.
	if (Spell.GetStringField(TEXT("skill")).Equals(TEXT("arrow"), ESearchCase::IgnoreCase))
	{
		return true;
	}
	TArray<FString> Tags;
	if (!Spell.TryGetStringArrayField(TEXT("tags"), Tags))
	{
		TArray<TSharedPtr<FJsonValue>> Values;
		Spell.TryGetArrayField(TEXT("tags"), Values);
		for (const TSharedPtr<FJsonValue>& Value : Values)
		{
			// Elements that are not strings become empty tags, which match nothing, so the strings
			// beside them still count.
			Tags.Add(Value && Value->Type == EJson::String ? Value->AsString() : FString());
		}
	}
	bool bPhysical = false;
	for (const FString& Tag : Tags)
	{
		// A spell tag wins wherever it stands in the list, even after "physical".
		if (Tag.Equals(TEXT("spell"), ESearchCase::IgnoreCase))
		{
			return false;
		}
		bPhysical = bPhysical || Tag.Equals(TEXT("physical"), ESearchCase::IgnoreCase)
			|| Tag.Equals(TEXT("ranged"), ESearchCase::IgnoreCase);
	}
	return bPhysical;
}

float FlightDuration(float Length)
{
	// Up to 350 cm takes 0.25 s and from 910 cm on 0.65 s, so longer flights move faster than
	// Speed.
	return FMath::Clamp(Length / Speed, 0.25f, 0.65f);
}

FVector Along(const FSkarvelProjectilePath& Path, float Age)
{
	// A path without duration counts as finished, which also avoids dividing by zero.
	const float Share = Path.Duration > 0 ? FMath::Clamp(Age / Path.Duration, 0.f, 1.f) : 1.f;
	return Path.From + (Path.To - Path.From) * double(Share);
}
} // namespace

ASkarvelProjectileActor::ASkarvelProjectileActor()
{
	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	SetActorEnableCollision(false);
	PrimaryActorTick.bCanEverTick = true;
}

ASkarvelProjectileActor::~ASkarvelProjectileActor() = default;

TArray<FSkarvelProjectilePath> ASkarvelProjectileActor::Paths(const TSharedPtr<FJsonObject>& Event)
{
	TArray<FSkarvelProjectilePath> Result;
	TSharedPtr<FJsonObject> Spell;
	if (!Event || !Event->GetStringField(TEXT("kind")).Equals(TEXT("combination"), ESearchCase::IgnoreCase)
		|| !Event->TryGetObjectField(TEXT("spell"), Spell) || !Flag(*Spell, TEXT("projectile")))
	{
		return Result;
	}
	FSkarvelProjectilePath Path;
	FVector Target;
	if (!ReadPoint(*Event, TEXT("from"), Path.From) || !ReadPoint(*Event, TEXT("pos"), Target))
	{
		return Result;
	}
	FString Hex;
	if (Spell->TryGetStringField(TEXT("color"), Hex) && !Hex.IsEmpty())
	{
		Path.Color = FLinearColor(FColor::FromHex(Hex));
	}
	Path.bArrow = IsArrow(*Spell);
	double Radius = 0;
	Spell->TryGetNumberField(TEXT("radius"), Radius);
	if (!std::isfinite(Radius))
	{
		return Result;
	}
	// Radius 4 gives 1.24; from radius 10 on the size stays at 1.6.
	Path.Size = 1.f + FMath::Clamp(0.06f * float(Radius), 0.f, 0.6f);
	if (Flag(*Spell, TEXT("nova")))
	{
		// The target point plays no part here, although it had to be valid to get this far. Radius
		// 4 gives twelve flights of 400 cm, 30 degrees apart.
		const float Length = FMath::Clamp(100.f * float(Radius), 35.f, 1800.f);
		for (int32 Index = 0; Index < NovaPaths; ++Index)
		{
			const float Angle = float(2 * Index) * UE_PI / float(NovaPaths);
			Path.To = Path.From + FVector(Length * std::cos(Angle), Length * std::sin(Angle), 0);
			const float PathLength = float((Path.To - Path.From).Size());
			if (PathLength >= 1.f)
			{
				Path.Duration = FlightDuration(PathLength);
				Result.Add(Path);
			}
		}
		return Result;
	}
	const float Length = float((Target - Path.From).Size());
	// Below one centimetre there is no usable direction to fly in, so nothing is launched.
	if (Length >= 1.f)
	{
		Path.To = Target;
		Path.Duration = FlightDuration(Length);
		Result.Add(Path);
	}
	return Result;
}

void ASkarvelProjectileActor::Initialize(const TArray<FSkarvelProjectilePath>& InPaths, float StartAge)
{
	Age = StartAge >= 0 ? StartAge : 0.f;
	FlightPaths = InPaths;
	for (const FSkarvelProjectilePath& Path : FlightPaths)
	{
		EndAge = FMath::Max(EndAge, Path.Duration);
		BuildHead(Path);
	}
	// A late start can leave no time at all, and a life span of 0 means unlimited in Unreal.
	SetLifeSpan(FMath::Max(0.01f, EndAge - Age));
}

void ASkarvelProjectileActor::SetzeFamilie(const FString& InFamilie)
{
	Familie = InFamilie;
}

void ASkarvelProjectileActor::BuildHead(const FSkarvelProjectilePath& Path)
{
	USceneComponent* Head = NewObject<USceneComponent>(this);
	AddInstanceComponent(Head);
	Head->SetupAttachment(RootComponent);
	Head->RegisterComponent();
	Heads.Add(Head);

	UMaterialInstanceDynamic* Material
		= UMaterialInstanceDynamic::Create(LoadObject<UMaterialInterface>(nullptr, ShapeMaterial), this);
	if (Material)
	{
		Material->SetVectorParameterValue(TEXT("Color"), Path.Color);
	}
	const std::span<const FShape> Shapes
		= Path.bArrow ? std::span<const FShape>(ArrowShapes) : std::span<const FShape>(OrbShapes);
	for (const FShape& Shape : Shapes)
	{
		UStaticMeshComponent* Mesh = NewObject<UStaticMeshComponent>(this);
		AddInstanceComponent(Mesh);
		Mesh->SetupAttachment(Head);
		Mesh->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, Shape.Mesh));
		Mesh->SetMaterial(0, Material);
		Mesh->SetRelativeLocation(Shape.Location);
		// Size scales the shapes but not their offsets from the head.
		Mesh->SetRelativeScale3D(Shape.Scale * double(Path.Size));
		Mesh->SetRelativeRotation(Shape.Rotation);
		Mesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
		Mesh->SetCastShadow(false);
		Mesh->RegisterComponent();
	}
	Head->SetWorldRotation((Path.To - Path.From).Rotation());
	Head->SetWorldLocation(Along(Path, Age));
}

void ASkarvelProjectileActor::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	Age += DeltaSeconds;
	LogProbeOnce();
	for (int32 Index = 0; Index < FlightPaths.Num() && Index < Heads.Num(); ++Index)
	{
		const FSkarvelProjectilePath& Path = FlightPaths[Index];
		if (USceneComponent* Head = Heads[Index])
		{
			Head->SetWorldLocation(Along(Path, Age));
			// Paths can differ in duration, so a head that has arrived is hidden while the others
			// fly on.
			Head->SetVisibility(Age < Path.Duration, true);
		}
	}
	if (Age >= EndAge)
	{
		// One impact sounds for the whole actor, even for twelve nova paths, and none without
		// paths.
		if (GetWorld() && !FlightPaths.IsEmpty())
		{
			FSkarvelKlangPlayer::ZauberTrefferOhneName(GetWorld(), Familie);
		}
		Destroy();
	}
}

// One line per actor, early in its flight, for the network probe.
void ASkarvelProjectileActor::LogProbeOnce()
{
	// For a 0.65 s flight the window lies between 0.13 s and the end; a frame that skips it logs
	// nothing.
	if (bProbeLogged || !(Age > 0.2f * EndAge && Age < EndAge))
	{
		return;
	}
	if (FPlatformMisc::GetEnvironmentVariable(TEXT("SKARVEL_PROJECTILE_PROBE")).Equals(TEXT("1"), ESearchCase::IgnoreCase))
	{
		bProbeLogged = true;
		UE_LOG(LogTemp, Display, TEXT("SKARVEL_PROJECTILE_FLIGHT_OBSERVED age=%.3f duration=%.3f paths=%d"), Age, EndAge,
			FlightPaths.Num());
	}
}
