/*
 * Registers the pawn class, with no reflected properties and no config name.
 */
#include "Engine/GameFramework/Pawn.h"

IMPLEMENT_VELMORA_CLASS(APawn, "/Script/Engine") {}
