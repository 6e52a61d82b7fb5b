#pragma once
// Stand-in for the engine's paint arguments: what a frame's paint pass hands
// down the tree besides geometry, layer and style.

#include "Core/CoreTypes.h"

struct FPaintArgs
{
	// The widget tick time (FSlateApplication::GetCurrentTime) and the frame's step.
	double CurrentTime = 0;
	float DeltaTime = 0;

	double GetCurrentTime() const { return CurrentTime; }
	float GetDeltaTime() const { return DeltaTime; }
};
