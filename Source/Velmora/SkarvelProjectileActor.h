#pragma once
// The flight of one spell's projectiles, launched by the connection for a
// fresh event: an arrow or an orb with a tail along each straight path. It
// plays the impact of its spell family and removes itself when its flight
// ends.

#include "Core/Math/Color.h"
#include "Core/Math/Vector.h"
#include "CoreUObject/Object.h"
#include "Engine/GameFramework/Actor.h"
#include "Json/JsonObject.h"

class UMaterialInstanceDynamic;
class USceneComponent;

// One straight flight, in world centimetres.
struct FSkarvelProjectilePath
{
	FVector From = FVector::ZeroVector;
	FVector To = FVector::ZeroVector;
	FLinearColor Color = FLinearColor::White;
	bool bArrow = false;
	float Duration = 0.f;
	float Size = 1.f;
};

UCLASS()
class ASkarvelProjectileActor : public AActor
{
	DECLARE_VELMORA_CLASS(ASkarvelProjectileActor, AActor)
public:
	ASkarvelProjectileActor();
	~ASkarvelProjectileActor() override;

	void Tick(float DeltaSeconds) override;

	// One path for a flying "combination", twelve for a nova; empty for
	// events that launch nothing.
	static TArray<FSkarvelProjectilePath> Paths(const TSharedPtr<FJsonObject>& Event);
	// Builds the shapes and starts the flight StartAge seconds in.
	void Initialize(const TArray<FSkarvelProjectilePath>& InPaths, float StartAge);
	// The family whose impact sounds when the flight ends.
	void SetzeFamilie(const FString& InFamilie);

	FString Familie;
	// Their count is the number of paths in flight for the connection's limit.
	TArray<FSkarvelProjectilePath> FlightPaths;

private:
	// One moving head per path, in path order.
	UPROPERTY()
	TArray<TObjectPtr<USceneComponent>> Heads;

public:
	float Age = 0.f;
	// The longest path's duration.
	float EndAge = 0.f;
	bool bProbeLogged = false;

private:
	void BuildHead(const FSkarvelProjectilePath& Path);
	void LogProbeOnce();
};
