#pragma once
// Stand-in for the engine's project input settings: one object for the whole
// program, reached through GetInputSettings. Only mouse smoothing is here;
// it is kept for the window's mouse input (a headless run has no mouse to
// smooth) and is on by default, as in the engine.

#include "CoreUObject/Object.h"

class UInputSettings : public UObject
{
	DECLARE_VELMORA_CLASS(UInputSettings, UObject)
public:
	bool bEnableMouseSmoothing = true;

	// Made on first use and kept until the program ends.
	static UInputSettings* GetInputSettings();
};
