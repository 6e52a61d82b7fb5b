#pragma once
// The ground areas of the snapshot state (hazards and traces). The connection
// spawns one actor per area whenever the areas change; each actor removes
// itself when its area's life is over and gets no updates in between.

#include "CoreUObject/Object.h"
#include "Engine/GameFramework/Actor.h"
#include "Json/JsonObject.h"

class UMaterialInstanceDynamic;
class USceneComponent;
class UStaticMeshComponent;

UCLASS()
class ASkarvelAreaEffectActor : public AActor
{
	DECLARE_VELMORA_CLASS(ASkarvelAreaEffectActor, AActor)
public:
	// One built area.
	struct FEffect
	{
		TObjectPtr<USceneComponent> Anchor;
		TObjectPtr<UStaticMeshComponent> Disc;
		TArray<TObjectPtr<USceneComponent>> OuterRing;
		TArray<TObjectPtr<USceneComponent>> InnerRing;
		TObjectPtr<UMaterialInstanceDynamic> Material;
		TArray<TObjectPtr<UStaticMeshComponent>> Bodies;
		// Empty for a hazard.
		FString Kind;
		float Remaining = 0.f;
		float Total = 0.f;
		float Radius = 0.f;
		bool bTrace = false;
	};

	ASkarvelAreaEffectActor();

	// The object entries of the state's "hazards", then those of its "traces".
	static TArray<TSharedPtr<FJsonObject>> Areas(const TSharedPtr<FJsonObject>& State);
	// Builds one effect from one area entry; an entry without a usable
	// position builds nothing and sets no life span.
	void Initialize(const TSharedPtr<FJsonObject>& Area, float StartAge);

	TArray<FEffect> Effects;
	float Age = 0.f;
	float LifeEnd = 0.f;
	float Opacity = 0.f;
};
