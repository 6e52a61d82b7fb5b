#pragma once
// Stand-in for the engine's gameplay statics: the world's player controller
// and game mode, reached through any object of that world.

#include "CoreUObject/Object.h"

class AGameModeBase;
class APlayerController;

class UGameplayStatics
{
public:
	// Only the one local player exists: index 0.
	static APlayerController* GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex);
	static AGameModeBase* GetGameMode(const UObject* WorldContextObject);
};
