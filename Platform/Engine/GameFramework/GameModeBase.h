#pragma once
// Stand-in for the engine's game mode: the actor that names the classes of a
// play session (HUD, player controller, pawn) and spawns the player
// controller. The launcher makes it from the class the configuration names.

#include "Engine/GameFramework/Actor.h"
#include "Engine/GameFramework/HUD.h"
#include "Engine/GameFramework/Pawn.h"
#include "Engine/GameFramework/PlayerController.h"

class AGameModeBase : public AActor
{
	DECLARE_VELMORA_CLASS(AGameModeBase, AActor)
public:
	AGameModeBase() = default;
	explicit AGameModeBase(const FObjectInitializer& Initializer) : AActor(Initializer) {}

	TSubclassOf<AHUD> HUDClass = AHUD::StaticClass();
	// Not spawned here: the session has no pawns.
	TSubclassOf<APawn> DefaultPawnClass;
	TSubclassOf<APlayerController> PlayerControllerClass = APlayerController::StaticClass();

	// Spawns a player controller of PlayerControllerClass (with its camera manager).
	APlayerController* SpawnPlayerController();
};
