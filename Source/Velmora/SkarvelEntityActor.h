#pragma once
// One player, summon, enemy or object of the snapshot state in the world,
// keyed by the connection under its entity key.

#include "CoreUObject/Object.h"
#include "Engine/GameFramework/Actor.h"

class UMaterialInstanceDynamic;
class USceneComponent;
class USkeletalMeshComponent;

UCLASS()
class ASkarvelEntityActor : public AActor
{
	DECLARE_VELMORA_CLASS(ASkarvelEntityActor, AActor)
public:
	ASkarvelEntityActor();

private:
	// Pivot of a chest's lid.
	UPROPERTY()
	TObjectPtr<USceneComponent> ChestHinge;
	// The character model; null for objects.
	UPROPERTY()
	TObjectPtr<USkeletalMeshComponent> Body;
	UPROPERTY()
	TObjectPtr<USkeletalMeshComponent> Weapon;
	UPROPERTY()
	TObjectPtr<USkeletalMeshComponent> Offhand;
	// The tint of a summon's body.
	UPROPERTY()
	TObjectPtr<UMaterialInstanceDynamic> SpiritMaterial;
};
