#pragma once

#include "Core/CoreMinimal.h"

// The enemy the player has selected. Dungeon and Run only notice a new
// region or run, which drops the selection.
struct FSkarvelTarget
{
	// Empty: nothing selected.
	FString Id;
	FString Dungeon;
	double Run = -1.0;
};
