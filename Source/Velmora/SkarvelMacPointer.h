#pragma once
// The native pointer monitor. It is installed only when input diagnostics
// (SKARVEL_INPUT_DIAGNOSTICS=1) or the switch -SkarvelMacEventCursor ask for it.

#include "Core/CoreTypes.h"
#include "Slate/Input/InputProcessor.h"

// Installs the monitor on the native main thread and waits for it.
void StartSkarvelMacPointer();
// Removes the monitor if one is installed.
void StopSkarvelMacPointer();

// Counts and logs key and mouse events for the input diagnostics; it never
// consumes one. Registered by the game mode while the diagnostics are on.
class FSkarvelPointerDiagnostics : public IInputProcessor
{
public:
	uint32 KeyDowns = 0;
	uint32 KeyUps = 0;
	uint32 MouseDowns = 0;
	uint32 MouseUps = 0;
	// Platform seconds of the next count line.
	double NextCountsLogAt = 0;
};
