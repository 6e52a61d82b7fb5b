#pragma once
// Stand-in for the engine's sound base: anything that can be played in 2D,
// at a location or by an audio component. The procedural sound wave is the
// only kind there is here.

#include "CoreUObject/Object.h"

class USoundBase : public UObject
{
	DECLARE_VELMORA_CLASS(USoundBase, UObject)
public:
	// The length its maker gives the sound, in seconds. The mixer plays a
	// wave's samples whole, whatever this says.
	float Duration = 0.f;
};
