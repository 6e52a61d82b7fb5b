#pragma once
// The ground areas of the snapshot state (hazards and traces): a disc with a
// ring of segments that widens and thickens as the area's life runs out, and
// with the colour-blind pattern a flat ring and, for hazards, five spheres.
// The connection spawns one actor per area whenever the areas change; each
// actor removes itself when its area's life is over and gets no updates in
// between.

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
	~ASkarvelAreaEffectActor() override;

	void Tick(float DeltaSeconds) override;

	// The object entries of the state's "hazards", then those of its "traces".
	static TArray<TSharedPtr<FJsonObject>> Areas(const TSharedPtr<FJsonObject>& State);
	// Builds one effect from one area entry; an entry without a usable
	// position builds nothing and sets no life span.
	void Initialize(const TSharedPtr<FJsonObject>& Area, float StartAge);

	// Disc, ring segments and pattern bodies of all effects: 19 for a plain
	// effect, 42 for a hazard and 37 for a trace with the pattern.
	int32 KoerperAnzahl() const;
	// How much of the first effect's life has passed, 0 to 1.
	float AltersAnteil() const;
	// The first outer-ring segment's horizontal distance from the anchor.
	float RingGroesse() const;

	TArray<FEffect> Effects;
	float Age = 0.f;
	float LifeEnd = 0.f;
	float Opacity = 0.f;

private:
	void Build(FEffect& Effect, const FVector& World);
	void BuildPattern(FEffect& Effect);
	USceneComponent* AddScene(USceneComponent* Parent);
	UStaticMeshComponent* AddMesh(USceneComponent* Parent, const TCHAR* Mesh, UMaterialInstanceDynamic* Material);
};
