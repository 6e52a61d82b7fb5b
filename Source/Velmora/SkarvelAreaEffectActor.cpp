#include "SkarvelAreaEffectActor.h"

#include "Engine/Components/SceneComponent.h"

#include <limits>

IMPLEMENT_VELMORA_CLASS(ASkarvelAreaEffectActor, "/Script/Velmora") {}

namespace
{
constexpr double MaxPositionMeters = 10000.0;
constexpr float StartOpacity = 0.55f;

void AppendObjects(const TSharedPtr<FJsonObject>& State, const TCHAR* Key, TArray<TSharedPtr<FJsonObject>>& Out)
{
	for (const TSharedPtr<FJsonValue>& Value : State->GetArrayField(Key))
	{
		if (Value && Value->Type == EJson::Object)
		{
			Out.Add(Value->AsObject());
		}
	}
}

bool IsUsableCoordinate(const TSharedPtr<FJsonValue>& Value)
{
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
	constexpr double Most = std::numeric_limits<float>::max();
	return float(FMath::Clamp(Value, -Most, Most));
}

double NumberOr(const FJsonObject& Area, const TCHAR* Key, double Default)
{
	const double Value = Area.GetNumberField(Key);
	return Area.HasTypedField<EJson::Number>(Key) && FMath::IsFinite(Value) ? Value : Default;
}
} // namespace

ASkarvelAreaEffectActor::ASkarvelAreaEffectActor()
{
	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	PrimaryActorTick.bCanEverTick = true;
	SetActorEnableCollision(false);
}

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
	Effect.Radius = ToFloat(FMath::Clamp(NumberOr(*Area, TEXT("radius"), 2.5), 0.3, 30.0));
	if (Area->HasTypedField<EJson::String>(TEXT("kind")))
	{
		Effect.Kind = Area->GetStringField(TEXT("kind"));
	}
	Effect.bTrace = !Effect.Kind.IsEmpty();
	const double DefaultLife = Effect.bTrace ? 1.2 : 6.0;
	double Life = NumberOr(*Area, TEXT("life"), DefaultLife);
	if (Life <= 0)
	{
		Life = NumberOr(*Area, TEXT("remaining"), DefaultLife);
	}
	Effect.Total = FMath::Max(0.05f, ToFloat(NumberOr(*Area, TEXT("total"), Life)));
	Effect.Remaining = FMath::Max(0.05f, FMath::Min(ToFloat(Life), Effect.Total));
	Opacity = StartOpacity;

	LifeEnd = FMath::Max(LifeEnd, Effect.Remaining);
	Effects.Add(Effect);
	SetLifeSpan(FMath::Max(0.01f, LifeEnd - Age));
}
