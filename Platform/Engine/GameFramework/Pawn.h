#pragma once
// Stand-in for the engine's pawn: the actor a player controller possesses.
// The game plays without one (its game mode names no pawn class); tests
// spawn one and hand it to the controller to stand in for the player.

#include "Engine/GameFramework/Actor.h"

class APlayerController;

class APawn : public AActor
{
	DECLARE_VELMORA_CLASS(APawn, AActor)
public:
	// The controller that possesses it; null when none does.
	APlayerController* GetController() const;

private:
	friend class APlayerController;

	TWeakObjectPtr<APlayerController> Controller;
};
