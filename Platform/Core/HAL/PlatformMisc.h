#pragma once
// Stand-in for the engine's platform miscellany: environment variables and the
// exit request that the engine loop polls once per frame. The loop, not this
// class, ends the process, so tests can request an exit and reset it.

#include "Core/String.h"

class FPlatformMisc
{
public:
	// A missing variable reads as the empty text.
	static FString GetEnvironmentVariable(const TCHAR* Name);
	// An empty Value removes the variable. For tests: not safe while other threads read the environment.
	static void SetEnvironmentVar(const TCHAR* Name, const TCHAR* Value);

	// The loop ends after the current frame and ends play first, forced or not:
	// nothing in the game relies on skipping that.
	static void RequestExit(bool bForce);
	// As RequestExit, and the process ends with ReturnCode. A later RequestExit
	// without a code keeps it.
	static void RequestExitWithStatus(bool bForce, uint8 ReturnCode);
	static bool IsEngineExitRequested();
	// 0 unless a status was requested.
	static uint8 GetRequestedExitStatus();
	static void ResetExitRequestForTesting();
};
