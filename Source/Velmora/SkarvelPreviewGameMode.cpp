#include "SkarvelPreviewGameMode.h"

#include "Engine/Camera/CameraActor.h"
#include "Engine/World.h"
#include "SkarvelServerConnection.h"

IMPLEMENT_VELMORA_CLASS(ASkarvelPreviewGameMode, "/Script/Velmora")
{
	VELMORA_PROPERTY(Connection, Public);
	VELMORA_PROPERTY(FollowCamera, Private);
	VELMORA_PROPERTY(LandscapeActor, Private);
}

ASkarvelPreviewGameMode::ASkarvelPreviewGameMode(const FObjectInitializer& ObjectInitializer) : AGameModeBase(ObjectInitializer)
{
	PrimaryActorTick.bCanEverTick = true;
	HUDClass = ASkarvelPreviewHUD::StaticClass();
	// The player has no pawn: the camera is an actor of its own.
	DefaultPawnClass = nullptr;
}

void ASkarvelPreviewGameMode::BeginPlay()
{
	Super::BeginPlay();
	// Its own BeginPlay runs inside the spawn and starts the start-up chain.
	Connection = GetWorld()->SpawnActor<ASkarvelServerConnection>();
}
