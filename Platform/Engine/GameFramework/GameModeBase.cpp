/*
 * Registers the game mode class and spawns its player controller in the mode's own world, giving
 * null when there is no world.
 */
#include "Engine/GameFramework/GameModeBase.h"

#include "Engine/World.h"

IMPLEMENT_VELMORA_CLASS(AGameModeBase, "/Script/Engine")
{
	Class.SetConfigName(TEXT("Game"));
}

APlayerController* AGameModeBase::SpawnPlayerController()
{
	UWorld* World = GetWorld();
	return World ? World->SpawnActor<APlayerController>(PlayerControllerClass.Get()) : nullptr;
}
