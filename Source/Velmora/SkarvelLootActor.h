#pragma once
// One pending loot drop of the own hero in the world, keyed by the
// connection under its item uid. Its model parts are instance components.

#include "CoreUObject/Object.h"
#include "Engine/GameFramework/Actor.h"

UCLASS()
class ASkarvelLootActor : public AActor
{
	DECLARE_VELMORA_CLASS(ASkarvelLootActor, AActor)
public:
	ASkarvelLootActor();
};
