#pragma once
// What a test of the module changes in its own process: every environment
// variable the module reads, the home and the trust settings are emptied, and
// so is the command line; all of it is put back when the object goes.

#include "Core/Array.h"
#include "Core/HAL/PlatformMisc.h"
#include "Core/Misc/CommandLine.h"
#include "Core/String.h"
#include "Net/HttpModule.h"

class FTestEnvironment
{
public:
	FTestEnvironment() : SavedCommandLine(FCommandLine::Get())
	{
		for (const TCHAR* Name : Variables)
		{
			SavedValues.Add(FPlatformMisc::GetEnvironmentVariable(Name));
			FPlatformMisc::SetEnvironmentVar(Name, TEXT(""));
		}
		FCommandLine::Set(TEXT(""));
	}
	~FTestEnvironment()
	{
		// libcurl's worker reads the environment (proxies, trust) while a
		// transfer runs; it ends before the variables change under it.
		FHttpModule::Get().Shutdown();
		FCommandLine::Set(*SavedCommandLine);
		for (int32 Index = 0; Index < SavedValues.Num(); ++Index)
		{
			FPlatformMisc::SetEnvironmentVar(Variables[Index], *SavedValues[Index]);
		}
	}
	FTestEnvironment(const FTestEnvironment&) = delete;
	FTestEnvironment& operator=(const FTestEnvironment&) = delete;

private:
	static constexpr const TCHAR* Variables[] = {
		TEXT("SKARVEL_PROFILE_TEST_ROOT"),
		TEXT("HOME"),
		TEXT("SKARVEL_API_URL"),
		TEXT("SKARVEL_WS_URL"),
		TEXT("SKARVEL_SESSION_TOKEN"),
		TEXT("SKARVEL_NETWORK_PROBE"),
		TEXT("SKARVEL_DUNGEON_PROBE"),
		TEXT("SKARVEL_TEST_HERO"),
		TEXT("SKARVEL_TEST_USERNAME"),
		TEXT("SKARVEL_TEST_PASSWORD"),
		TEXT("SKARVEL_UPDATE_PROBE"),
		TEXT("SKARVEL_SUMMON_PROBE"),
		TEXT("SKARVEL_PROJECTILE_PROBE"),
		TEXT("SKARVEL_PORTAL_PROBE"),
		TEXT("SKARVEL_LOOT_PROBE"),
		TEXT("SKARVEL_INPUT_DIAGNOSTICS"),
		TEXT("SSL_CERT_FILE"),
		TEXT("CURL_CA_BUNDLE"),
	};

	FString SavedCommandLine;
	TArray<FString> SavedValues;
};
