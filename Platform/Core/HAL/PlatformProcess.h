#pragma once
// Stand-in for the engine's process services on POSIX. A tool runs from an
// argument vector (fork and exec of exactly the given path: no shell, no PATH
// search); a table of stand-ins puts our own programs in place of missing tools:
// the macOS tools (ditto, codesign, lipo, PlistBuddy) run VelmoraMacTools, found
// beside the client program or in the build's tool folder, and fail without it.

#include "Core/String.h"

class FPlatformProcess
{
public:
	static uint32 GetCurrentProcessId();
	// The running program's absolute path, or the one a test set.
	static FString ExecutablePath();
	// An empty Path goes back to the real one.
	static void SetExecutablePathForTesting(const FString& Path);
	// HOME, or the account's home folder when HOME is empty.
	static FString UserHomeDir();
	static void Sleep(float Seconds);

	// Runs the tool with Params split by FParse::SplitArguments, waits for it and
	// captures its output (UTF-8; none of it reaches our own streams). False, with
	// return code -1, when it could not be started; a signal gives 128 + its number.
	static bool ExecProcess(const TCHAR* Url, const TCHAR* Params, int32* OutReturnCode, FString* OutStdOut, FString* OutStdErr);
	// Starts the tool in a new session, detached from us (we never wait for it),
	// with its standard streams on /dev/null. True when it started.
	static bool LaunchDetached(const TCHAR* Url, const TCHAR* Params);

	// From now on a start of ToolPath runs Replacement, with ToolPath as its
	// argv[0], so one program can stand in for several tools.
	static void SetToolStandIn(const FString& ToolPath, const FString& Replacement);
	static void ClearToolStandIns();
};
