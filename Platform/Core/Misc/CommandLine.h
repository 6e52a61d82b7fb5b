#pragma once
// Stand-in for the engine's process command line: one text of switches
// (without the program's name) that the launcher sets once at start; tests set
// their own. FParse reads it.

#include "Core/String.h"

class FCommandLine
{
public:
	// Valid until the next Set.
	static const TCHAR* Get();
	static void Set(const TCHAR* CommandLine);

	// Joins main's arguments after the program name into one command line,
	// quoting every word that needs it so FParse reads each back unchanged.
	static FString BuildFromArgV(int32 ArgC, const char* const* ArgV);
};
