#include "SkarvelEntityActor.h"

#include "Engine/Components/SceneComponent.h"

IMPLEMENT_VELMORA_CLASS(ASkarvelEntityActor, "/Script/Velmora")
{
	VELMORA_PROPERTY(ChestHinge, Private);
	VELMORA_PROPERTY(Body, Private);
	VELMORA_PROPERTY(Weapon, Private);
	VELMORA_PROPERTY(Offhand, Private);
	VELMORA_PROPERTY(SpiritMaterial, Private);
}

ASkarvelEntityActor::ASkarvelEntityActor()
{
	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	PrimaryActorTick.bCanEverTick = true;
}
