#include "SkarvelProjectileActor.h"

#include "Engine/Components/SceneComponent.h"

IMPLEMENT_VELMORA_CLASS(ASkarvelProjectileActor, "/Script/Velmora")
{
	VELMORA_PROPERTY(Heads, Private);
}

ASkarvelProjectileActor::ASkarvelProjectileActor()
{
	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	SetActorEnableCollision(false);
	PrimaryActorTick.bCanEverTick = true;
}
