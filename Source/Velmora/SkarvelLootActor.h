#pragma once
// One pending loot drop of the own hero in the world, keyed by the
// connection under its item uid: a small model of the item in a ring of its
// rarity colour that flies from where it dropped to where it lands and then
// waits there until the server drops the entry. Its model parts are instance
// components.

#include "Core/Math/Color.h"
#include "Core/Math/Vector.h"
#include "CoreUObject/Object.h"
#include "Engine/GameFramework/Actor.h"
#include "Json/JsonObject.h"

class UMaterialInstanceDynamic;

UCLASS()
class ASkarvelLootActor : public AActor
{
	DECLARE_VELMORA_CLASS(ASkarvelLootActor, AActor)
public:
	ASkarvelLootActor();
	~ASkarvelLootActor() override;

	void Tick(float DeltaSeconds) override;

	// One pending-loot entry of the own hero; on every accepted snapshot.
	void UpdateDrop(const TSharedPtr<FJsonObject>& Entry);

	// The point of the arc: waits at Start while Remaining >= Flight + 1,
	// flies until Remaining reaches 1, then rests at End.
	static FVector FlightPosition(const FVector& Start, const FVector& End, float Remaining, float Flight);
	// The system's one table of rarity colours; light grey for any other name.
	static FLinearColor RarityColor(const FString& Rarity);

	FVector FlightStart = FVector::ZeroVector;
	FVector FlightEnd = FVector::ZeroVector;
	// Never rises once the model is built: a late snapshot does not move the flight back.
	float Remaining = 0.f;
	float FlightTime = 0.5f;
	bool bBuilt = false;

private:
	void BuildModel(const FString& Kind, const FString& Rarity);
	// False when the kind has no weapon mesh or it does not load.
	bool BuildWeapon(const FString& Kind);
	void BuildShape(const FString& Kind, UMaterialInstanceDynamic* Material);
	void BuildRing(UMaterialInstanceDynamic* Material);
};
