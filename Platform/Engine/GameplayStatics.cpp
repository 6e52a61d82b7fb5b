/*
 * Finds the player controller and the game mode by asking the context object for its world; a null
 * object or one without a world gives null.
 */
#include "Engine/GameplayStatics.h"

#include "Engine/GameFramework/GameModeBase.h"
#include "Engine/World.h"

APlayerController* UGameplayStatics::GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex)
{
	UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
	// Any other index, negative ones included, gives null.
	return World && PlayerIndex == 0 ? World->GetFirstPlayerController() : nullptr;
}

AGameModeBase* UGameplayStatics::GetGameMode(const UObject* WorldContextObject)
{
	UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
	return World ? World->GetAuthGameMode() : nullptr;
}
