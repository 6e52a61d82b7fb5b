#include "SkarvelLootActor.h"

#include "Engine/Components/SceneComponent.h"

IMPLEMENT_VELMORA_CLASS(ASkarvelLootActor, "/Script/Velmora") {}

ASkarvelLootActor::ASkarvelLootActor()
{
	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	PrimaryActorTick.bCanEverTick = true;
	SetActorEnableCollision(false);
}
