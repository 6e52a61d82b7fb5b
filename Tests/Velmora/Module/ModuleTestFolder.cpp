/*
 * Gives each module test a temporary root of its own and resets the process-wide state it touches.
 * SetUp redirects the profile and home folders there and binds the calling thread as game thread;
 * TearDown clears the executable path and any exit request.
 */
#include "ModuleTestFolder.h"

#include "Core/Async/TaskGraph.h"
#include "Core/HAL/PlatformMisc.h"
#include "Core/HAL/PlatformProcess.h"
#include "Native/HeadlessNative.h"

#include <algorithm>
#include <filesystem>
#include <string>

void FModuleTest::SetUp()
{
	ASSERT_FALSE(Temp.Path().empty());
	Root = FString(Temp.Path());
	Folder = Root / TEXT("profile");
	FGameThreadTasks::BindCurrentThread();
	FHeadlessNative::Reset();
	SetEnv(TEXT("SKARVEL_PROFILE_TEST_ROOT"), *Folder);
	SetEnv(TEXT("HOME"), *(Root / TEXT("home")));
}

void FModuleTest::TearDown()
{
	FPlatformProcess::SetExecutablePathForTesting(FString());
	FPlatformMisc::ResetExitRequestForTesting();
	FHeadlessNative::Reset();
}

void FModuleTest::SetEnv(const TCHAR* Name, const TCHAR* Value)
{
	FPlatformMisc::SetEnvironmentVar(Name, Value);
}

TArray<FString> FolderEntries(const FString& Folder)
{
	std::vector<std::string> Names;
	std::error_code Error;
	// With the error code a folder that cannot be opened gives an empty list instead of an
	// exception.
	for (const std::filesystem::directory_entry& Entry : std::filesystem::directory_iterator(Folder.ToUtf8(), Error))
	{
		Names.push_back(Entry.path().filename().string());
	}
	std::sort(Names.begin(), Names.end());
	TArray<FString> Result;
	for (const std::string& Name : Names)
	{
		Result.Add(FString(Name));
	}
	return Result;
}
