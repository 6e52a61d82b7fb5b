#pragma once
// Stand-in for the engine's gameplay statics: the world's player controller
// and game mode, reached through any object of that world.

#include "CoreUObject/Object.h"

class AGameModeBase;
class APlayerController;
class USoundBase;
struct FVector;

class UGameplayStatics
{
public:
	// Only the one local player exists: index 0.
	static APlayerController* GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex);
	static AGameModeBase* GetGameMode(const UObject* WorldContextObject);

	// Sounds play once on the main audio device (Audio/AudioDevice.h), in 2D or
	// at a world location; nothing plays without a world, a sound or a device.
	static void PlaySound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier = 1.f);
	static void PlaySoundAtLocation(
		const UObject* WorldContextObject, USoundBase* Sound, const FVector& Location, float VolumeMultiplier = 1.f);
};
