/*
 * Turns one JSON area entry into a disc with a ring of segments and animates it until its life
 * runs out. Initialize checks and limits the entry's numbers, Build creates the components, and
 * Tick counts Remaining down, lays the rings out again and recolours. The parts of an effect share
 * one dynamic material, so a single colour change reaches them all. Whether an effect is a trace
 * or a hazard is settled once, by its "kind", and decides default life, colour, growth and
 * pattern.
 */
#include "SkarvelAreaEffectActor.h"

#include "Core/Log.h"
#include "Engine/Assets/AssetLoader.h"
#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "Engine/Assets/StaticMesh.h"
#include "Engine/Components/SceneComponent.h"
#include "Engine/Components/StaticMeshComponent.h"
#include "SkarvelSettings.h"

#include <cmath>
#include <limits>

IMPLEMENT_VELMORA_CLASS(ASkarvelAreaEffectActor, "/Script/Velmora") {}

namespace
{
constexpr double MaxPositionMeters = 10000.0;
constexpr float StartOpacity = 0.55f;
constexpr int32 RingSegments = 18;
constexpr int32 PatternBodies = 5;
constexpr float UprightThickness = 14.f;
constexpr float FlatThickness = 10.f;
// Centimetres above the floor, so the disc does not flicker with it.
constexpr double FloorHeight = 6;
const FLinearColor TraceColor(0.8f, 0.8f, 0.8f, StartOpacity);
const FLinearColor HazardColor(1.0f, 0.28f, 0.03f, StartOpacity);
const TCHAR* const ShapeMaterial = TEXT("/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial");

void AppendObjects(const TSharedPtr<FJsonObject>& State, const TCHAR* Key, TArray<TSharedPtr<FJsonObject>>& Out)
{
	for (const TSharedPtr<FJsonValue>& Value : State->GetArrayField(Key))
	{
		// Null entries and entries that are not objects are dropped, so the result can be shorter
		// than the array.
		if (Value && Value->Type == EJson::Object)
		{
			Out.Add(Value->AsObject());
		}
	}
}

bool IsUsableCoordinate(const TSharedPtr<FJsonValue>& Value)
{
	// The type is tested before AsNumber is used, and the finite test keeps NaN and infinity out
	// of the world position. The limit applies to both signs: -10000 passes, 10000.5 does not.
	return Value && Value->Type == EJson::Number && FMath::IsFinite(Value->AsNumber())
		&& FMath::Abs(Value->AsNumber()) <= MaxPositionMeters;
}

bool HasUsablePosition(const FJsonObject& Area)
{
	const TArray<TSharedPtr<FJsonValue>> Pos = Area.GetArrayField(TEXT("pos"));
	return Pos.Num() == 2 && IsUsableCoordinate(Pos[0]) && IsUsableCoordinate(Pos[1]);
}

// Outside numbers may lie beyond the float range.
float ToFloat(double Value)
{
	// Converting a double beyond the float range is undefined in C++, so the value is limited
	// first.
	constexpr double Most = std::numeric_limits<float>::max();
	return float(FMath::Clamp(Value, -Most, Most));
}

double NumberOr(const FJsonObject& Area, const TCHAR* Key, double Default)
{
	// Value counts only if the field really is a number and finite; a missing field, a string or
	// an infinite number gives Default.
	const double Value = Area.GetNumberField(Key);
	return Area.HasTypedField<EJson::Number>(Key) && FMath::IsFinite(Value) ? Value : Default;
}
bool PatternOn()
{
	return FSkarvelSettings::Laufend().bMusterOhneRotGruen;
}

// The cube of each segment lies along the segment's X axis.
void SetzeSegmente(const TArray<TObjectPtr<USceneComponent>>& Segments, float Radius, bool bFlat, float Thickness)
{
	const int32 Count = Segments.Num();
	if (Count == 0)
	{
		return;
	}
	// Three quarters of one segment's share of the circumference. For Radius 2.5 and 18 segments
	// the share is about 0.87 and Length about 0.65.
	const double Length = (2.0 * UE_DOUBLE_PI * Radius / Count) * 0.75;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		USceneComponent* Segment = Segments[Index];
		if (!Segment)
		{
			continue;
		}
		// Segments are spread evenly from angle 0; with 18 of them index 1 sits at 20 degrees. The
		// flat ring runs through X and Y at a fixed height, the upright one through X and Z.
		const double Theta = Index * 2.0 * UE_DOUBLE_PI / Count;
		const double Degrees = FMath::RadiansToDegrees(Theta);
		if (bFlat)
		{
			Segment->SetRelativeLocationAndRotation(
				FVector(Radius * std::cos(Theta), Radius * std::sin(Theta), 4), FRotator(0, 0, Degrees));
		}
		else
		{
			Segment->SetRelativeLocationAndRotation(
				FVector(Radius * std::cos(Theta), 0, Radius * std::sin(Theta)), FRotator(Degrees, 90, 0));
		}
		Segment->SetRelativeScale3D(FVector(Length, Thickness, Thickness));
	}
}
} // namespace

ASkarvelAreaEffectActor::ASkarvelAreaEffectActor()
{
	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	PrimaryActorTick.bCanEverTick = true;
	SetActorEnableCollision(false);
}

ASkarvelAreaEffectActor::~ASkarvelAreaEffectActor() = default;

TArray<TSharedPtr<FJsonObject>> ASkarvelAreaEffectActor::Areas(const TSharedPtr<FJsonObject>& State)
{
	TArray<TSharedPtr<FJsonObject>> Result;
	if (State)
	{
		AppendObjects(State, TEXT("hazards"), Result);
		AppendObjects(State, TEXT("traces"), Result);
	}
	return Result;
}

void ASkarvelAreaEffectActor::Initialize(const TSharedPtr<FJsonObject>& Area, float StartAge)
{
	Age = FMath::Max(0.f, StartAge);
	if (!Area || !HasUsablePosition(*Area))
	{
		LifeEnd = Age;
		return;
	}
	FEffect Effect;
	// A missing radius becomes 2.5, and given ones are held between 0.3 and 30, so an entry with
	// 100 is built with 30.
	Effect.Radius = ToFloat(FMath::Clamp(NumberOr(*Area, TEXT("radius"), 2.5), 0.3, 30.0));
	if (Area->HasTypedField<EJson::String>(TEXT("kind")))
	{
		Effect.Kind = Area->GetStringField(TEXT("kind"));
	}
	// Any non-empty kind makes the area a trace; without one, or with one that is not a string, it
	// is a hazard.
	Effect.bTrace = !Effect.Kind.IsEmpty();
	const double DefaultLife = Effect.bTrace ? 1.2 : 6.0;
	double Life = NumberOr(*Area, TEXT("life"), DefaultLife);
	// A missing "life" has already become the default, so "remaining" is read only when "life" is
	// present and zero or negative.
	if (Life <= 0)
	{
		Life = NumberOr(*Area, TEXT("remaining"), DefaultLife);
	}
	// Total stays above zero because it is divided by later, and Remaining never exceeds it, so
	// the elapsed share starts at 0 or more. A life of 3 with a total of 6 starts half way
	// through.
	Effect.Total = FMath::Max(0.05f, ToFloat(NumberOr(*Area, TEXT("total"), Life)));
	Effect.Remaining = FMath::Max(0.05f, FMath::Min(ToFloat(Life), Effect.Total));
	Opacity = StartOpacity;

	const TArray<TSharedPtr<FJsonValue>> Pos = Area->GetArrayField(TEXT("pos"));
	// The state gives metres, the world takes centimetres with the axes swapped and one negated:
	// pos [2, 3] lands at X -300, Y 200.
	Build(Effect, FVector(-100.0 * Pos[1]->AsNumber(), 100.0 * Pos[0]->AsNumber(), FloorHeight));

	LifeEnd = FMath::Max(LifeEnd, Effect.Remaining);
	Effects.Add(Effect);
	// LifeEnd is measured on the same clock as Age, so a LifeEnd of 6 at Age 2 leaves 4 seconds.
	// The lower limit keeps the span positive when Age has already passed LifeEnd.
	SetLifeSpan(FMath::Max(0.01f, LifeEnd - Age));
}

void ASkarvelAreaEffectActor::Build(FEffect& Effect, const FVector& World)
{
	Effect.Material = UMaterialInstanceDynamic::Create(LoadObject<UMaterialInterface>(nullptr, ShapeMaterial), this);
	if (Effect.Material)
	{
		Effect.Material->SetVectorParameterValue(TEXT("Color"), Effect.bTrace ? TraceColor : HazardColor);
	}
	Effect.Anchor = AddScene(RootComponent);
	Effect.Anchor->SetWorldLocation(World);

	const float R = Effect.Radius;
	Effect.Disc = AddMesh(Effect.Anchor, TEXT("/Engine/BasicShapes/Cylinder.Cylinder"), Effect.Material);
	Effect.Disc->SetRelativeScale3D(FVector(0.5 * R, 0.5 * R, 0.012));

	USceneComponent* RingRoot = AddScene(Effect.Anchor);
	// Each cube hangs below a plain scene component. The ring lists hold those parents, and moving
	// or scaling a parent carries its cube along.
	for (int32 Index = 0; Index < RingSegments; ++Index)
	{
		USceneComponent* Segment = AddScene(RingRoot);
		AddMesh(Segment, TEXT("/Engine/BasicShapes/Cube.Cube"), Effect.Material);
		Effect.OuterRing.Add(Segment);
	}
	SetzeSegmente(Effect.OuterRing, R, false, UprightThickness);

	// The setting is read here once for the shapes: switching it later neither adds nor removes
	// them on an effect already built. Tick reads it afresh for the colour.
	if (PatternOn())
	{
		BuildPattern(Effect);
	}
	UE_LOG(LogTemp, Verbose, TEXT("SKARVEL_AREA_SURFACE_SPAWNED disc=%s ring=%s"), Effect.Disc ? TEXT("1") : TEXT("0"),
		RingRoot ? TEXT("1") : TEXT("0"));
}

// Shapes beside the colour, for players who cannot tell red from green.
void ASkarvelAreaEffectActor::BuildPattern(FEffect& Effect)
{
	const float R = Effect.Radius;
	if (!Effect.bTrace)
	{
		for (int32 Index = 0; Index < PatternBodies; ++Index)
		{
			// Five bodies, 72 degrees apart, close the circle at 0, 72, 144, 216 and 288 degrees,
			// a little inside the radius.
			const double Angle = FMath::DegreesToRadians(Index * 72.0);
			UStaticMeshComponent* Body = AddMesh(Effect.Anchor, TEXT("/Engine/BasicShapes/Sphere.Sphere"), Effect.Material);
			Body->SetRelativeLocation(FVector(0.86 * R * std::cos(Angle), 0.86 * R * std::sin(Angle), 6));
			Body->SetRelativeScale3D(FVector(0.16));
			Effect.Bodies.Add(Body);
		}
	}
	for (int32 Index = 0; Index < RingSegments; ++Index)
	{
		USceneComponent* Segment = AddScene(Effect.Anchor);
		AddMesh(Segment, TEXT("/Engine/BasicShapes/Cube.Cube"), Effect.Material);
		Effect.InnerRing.Add(Segment);
	}
	SetzeSegmente(Effect.InnerRing, R, true, FlatThickness);
	UE_LOG(LogTemp, Display, TEXT("SKARVEL_AREA_MUSTER an=%s art=%s punkte=%d umriss=%s · #92"), TEXT("1"),
		SafeLogText(Effect.Kind), Effect.Bodies.Num(), TEXT("1"));
}

USceneComponent* ASkarvelAreaEffectActor::AddScene(USceneComponent* Parent)
{
	USceneComponent* Scene = NewObject<USceneComponent>(this);
	AddInstanceComponent(Scene);
	// The parent is set before the component is registered, as SetupAttachment is meant for
	// components that are not registered yet. AddMesh keeps the same order.
	Scene->SetupAttachment(Parent);
	Scene->RegisterComponent();
	return Scene;
}

UStaticMeshComponent* ASkarvelAreaEffectActor::AddMesh(
	USceneComponent* Parent, const TCHAR* Mesh, UMaterialInstanceDynamic* Material)
{
	UStaticMeshComponent* Shape = NewObject<UStaticMeshComponent>(this);
	AddInstanceComponent(Shape);
	Shape->SetupAttachment(Parent);
	Shape->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, Mesh));
	Shape->SetMaterial(0, Material);
	Shape->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Shape->SetCastShadow(false);
	Shape->RegisterComponent();
	return Shape;
}

// The ring widens and the colour thickens as the life runs out; with the
// pattern on the colour stays as it is, the pattern carries the meaning.
void ASkarvelAreaEffectActor::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	Age += DeltaSeconds;
	const bool bPattern = PatternOn();
	for (FEffect& Effect : Effects)
	{
		if (Effect.OuterRing.IsEmpty() && !Effect.Disc)
		{
			continue;
		}
		Effect.Remaining = FMath::Max(0.f, Effect.Remaining - DeltaSeconds);
		// Share of the life that has passed: with Total 1.2 and Remaining 0.3 it is 0.75, which
		// gives a trace the factor 1.125. Traces grow from 0.75 to 1.25 of the radius, hazards
		// from 0.35 to 1.25.
		const float Share = FMath::Clamp(1.f - Effect.Remaining / FMath::Max(0.05f, Effect.Total), 0.f, 1.f);
		const float Factor = Effect.bTrace ? 0.75f + 0.5f * Share : 0.35f + 0.9f * Share;
		SetzeSegmente(Effect.OuterRing, Factor * Effect.Radius, false, UprightThickness);
		// The flat ring keeps the full radius throughout; without the pattern the list is empty
		// and the call does nothing.
		SetzeSegmente(Effect.InnerRing, Effect.Radius, true, FlatThickness);
		if (Effect.Material)
		{
			FLinearColor Color = Effect.bTrace ? TraceColor : HazardColor;
			// Without the pattern alpha climbs from 0.55 to 1.0 over the life. Opacity mirrors the
			// value, and with several effects the last one processed wins.
			Color.A = bPattern ? StartOpacity : StartOpacity + 0.45f * Share;
			Effect.Material->SetVectorParameterValue(TEXT("Color"), Color);
			Opacity = Color.A;
		}
	}
}

int32 ASkarvelAreaEffectActor::KoerperAnzahl() const
{
	int32 Count = 0;
	for (const FEffect& Effect : Effects)
	{
		Count += (Effect.Disc ? 1 : 0) + Effect.OuterRing.Num() + Effect.InnerRing.Num() + Effect.Bodies.Num();
	}
	return Count;
}

float ASkarvelAreaEffectActor::AltersAnteil() const
{
	if (Effects.IsEmpty())
	{
		return 0.f;
	}
	const FEffect& Effect = Effects[0];
	// The same formula as Share in Tick, so it follows the animation; with no effect built the
	// method returns 0.
	return FMath::Clamp(1.f - Effect.Remaining / FMath::Max(0.05f, Effect.Total), 0.f, 1.f);
}

float ASkarvelAreaEffectActor::RingGroesse() const
{
	if (Effects.IsEmpty() || Effects[0].OuterRing.IsEmpty() || !Effects[0].OuterRing[0])
	{
		return 0.f;
	}
	const FVector Location = Effects[0].OuterRing[0]->GetRelativeLocation();
	// Segment 0 sits at angle 0, where its height is zero, so this distance is the ring's current
	// radius. Another segment of the upright ring would give a smaller value.
	return float(std::sqrt(Location.X * Location.X + Location.Y * Location.Y));
}
