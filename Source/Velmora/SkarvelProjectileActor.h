#pragma once
// The flight of one spell's projectiles, launched by the connection for a
// fresh event; it removes itself when its flight ends.

#include "CoreUObject/Object.h"
#include "Engine/GameFramework/Actor.h"

class USceneComponent;

UCLASS()
class ASkarvelProjectileActor : public AActor
{
	DECLARE_VELMORA_CLASS(ASkarvelProjectileActor, AActor)
public:
	ASkarvelProjectileActor();

private:
	// One moving head per path, in path order.
	UPROPERTY()
	TArray<TObjectPtr<USceneComponent>> Heads;
};
