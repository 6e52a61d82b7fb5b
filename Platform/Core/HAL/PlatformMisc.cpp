/*
 * Wraps the process environment and keeps the exit request in two atomics, so any thread may
 * request an exit while another polls for it. Both environment calls pass the name through ToName
 * first.
 */
#include "Core/HAL/PlatformMisc.h"

#include <atomic>
#include <cstdlib>

namespace
{
std::atomic<bool> GExitRequested{false};
std::atomic<uint8> GExitStatus{0};

// Names holding "=" cannot be looked up or set.
bool ToName(const TCHAR* Name, std::string& Out)
{
	// Out is filled even when the name is then refused, so callers must use it only after true.
	if (!Name || !*Name) return false;
	Out = FString(Name).ToUtf8();
	return Out.find('=') == std::string::npos;
}
} // namespace

FString FPlatformMisc::GetEnvironmentVariable(const TCHAR* Name)
{
	std::string Key;
	if (!ToName(Name, Key)) return FString();
	const char* Value = std::getenv(Key.c_str());
	return Value ? FString(Value) : FString();
}

void FPlatformMisc::SetEnvironmentVar(const TCHAR* Name, const TCHAR* Value)
{
	std::string Key;
	if (!ToName(Name, Key)) return;
	if (!Value || !*Value)
	{
		unsetenv(Key.c_str());
		return;
	}
	setenv(Key.c_str(), FString(Value).ToUtf8().c_str(), 1);
}

void FPlatformMisc::RequestExit(bool bForce)
{
	(void)bForce;
	GExitRequested = true;
}

void FPlatformMisc::RequestExitWithStatus(bool bForce, uint8 ReturnCode)
{
	// The status is stored before the flag, so a poller that sees the request also finds its code.
	GExitStatus = ReturnCode;
	RequestExit(bForce);
}

bool FPlatformMisc::IsEngineExitRequested()
{
	return GExitRequested;
}

uint8 FPlatformMisc::GetRequestedExitStatus()
{
	return GExitStatus;
}

void FPlatformMisc::ResetExitRequestForTesting()
{
	GExitRequested = false;
	GExitStatus = 0;
}
