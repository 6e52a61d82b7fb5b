#pragma once
// Stand-in for the engine's pawn: the actor a player controller would
// possess. The game plays without one (its game mode names no pawn class),
// so nothing here spawns or possesses pawns; the class exists for the
// pawn-class setting and the controller's pawn query.

#include "Engine/GameFramework/Actor.h"

class APawn : public AActor
{
	DECLARE_VELMORA_CLASS(APawn, AActor)
};
