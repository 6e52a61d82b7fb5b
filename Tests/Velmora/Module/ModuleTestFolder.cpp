#include "ModuleTestFolder.h"

#include "Core/Async/TaskGraph.h"
#include "Core/HAL/FileManager.h"
#include "Core/HAL/PlatformMisc.h"
#include "Core/HAL/PlatformProcess.h"
#include "Core/Misc/CommandLine.h"
#include "Native/HeadlessNative.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
const TCHAR* const Variables[] = {
	TEXT("SKARVEL_PROFILE_TEST_ROOT"), TEXT("HOME"), TEXT("SKARVEL_API_URL"), TEXT("SKARVEL_SESSION_TOKEN"),
	TEXT("SKARVEL_NETWORK_PROBE"), TEXT("SKARVEL_DUNGEON_PROBE"), TEXT("SKARVEL_INPUT_DIAGNOSTICS"),
};
} // namespace

void FModuleTest::SetUp()
{
	std::string Template = "/tmp/velmora-module-XXXXXX";
	ASSERT_NE(mkdtemp(Template.data()), nullptr);
	Root = FString(Template);
	Folder = Root / TEXT("profile");
	FGameThreadTasks::BindCurrentThread();
	FHeadlessNative::Reset();
	SavedCommandLine = FCommandLine::Get();
	for (const TCHAR* Name : Variables)
	{
		SavedEnvironment.Add(FPlatformMisc::GetEnvironmentVariable(Name));
		FPlatformMisc::SetEnvironmentVar(Name, TEXT(""));
	}
	SetEnv(TEXT("SKARVEL_PROFILE_TEST_ROOT"), *Folder);
	SetEnv(TEXT("HOME"), *(Root / TEXT("home")));
	FCommandLine::Set(TEXT(""));
}

void FModuleTest::TearDown()
{
	FPlatformProcess::SetExecutablePathForTesting(FString());
	FPlatformMisc::ResetExitRequestForTesting();
	FHeadlessNative::Reset();
	FCommandLine::Set(*SavedCommandLine);
	for (int32 Index = 0; Index < SavedEnvironment.Num(); ++Index)
	{
		FPlatformMisc::SetEnvironmentVar(Variables[Index], *SavedEnvironment[Index]);
	}
	IFileManager::Get().DeleteDirectory(*Root, true);
}

void FModuleTest::SetEnv(const TCHAR* Name, const TCHAR* Value)
{
	FPlatformMisc::SetEnvironmentVar(Name, Value);
}

TArray<FString> FolderEntries(const FString& Folder)
{
	std::vector<std::string> Names;
	std::error_code Error;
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
