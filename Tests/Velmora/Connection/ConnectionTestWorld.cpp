/*
 * Gives connection tests their helper functions and a world cut off from the real machine. SetUp
 * points the profile root, home folder, content folder and executable path into one temporary root
 * and fakes both clocks before it creates the world, so actors spawned later already find them in
 * place. TearDown destroys that world first and only then restores clocks and paths.
 */
#include "ConnectionTestWorld.h"

#include "Core/HAL/FileManager.h"
#include "Core/HAL/PlatformMisc.h"
#include "Core/HAL/PlatformProcess.h"
#include "Core/Misc/CommandLine.h"
#include "Core/Misc/DateTime.h"
#include "Core/Misc/FileHelper.h"
#include "Core/Misc/Paths.h"

#include <fstream>
#include <sys/stat.h>

bool FileExists(const FString& Path)
{
	struct stat Info
	{
	};
	// lstat does not follow links, so a symbolic link counts as existing even when its target is
	// gone.
	return lstat(Path.ToUtf8().c_str(), &Info) == 0;
}

FString ReadText(const FString& Path)
{
	FString Text;
	// The result of the load is dropped; a test that must tell a missing file from an empty one
	// asks FileExists.
	FFileHelper::LoadFileToString(Text, *Path);
	return Text;
}

void FConnectionTest::SetUp()
{
	// A failed assertion leaves SetUp with World still null, which is why TearDown checks it.
	ASSERT_FALSE(Temp.Path().empty());
	Root = FString(Temp.Path());
	Folder = Root / TEXT("profile");
	SetEnv(TEXT("SKARVEL_PROFILE_TEST_ROOT"), *Folder);
	SetEnv(TEXT("HOME"), *(Root / TEXT("home")));
	FPaths::SetProjectContentDir(Root / TEXT("content"));
	FPlatformProcess::SetExecutablePathForTesting(Root / TEXT("bin/Velmora"));
	FPlatformTime::SetFakeSeconds(StartSeconds);
	FDateTime::SetFakeUtcNow(FDateTime::FromUnixTimestamp(1767225600));
	FPlatformMisc::ResetExitRequestForTesting();
	World = UWorld::CreateWorld();
	World->BeginPlay();
}

void FConnectionTest::TearDown()
{
	if (World)
	{
		World->DestroyWorld();
	}
	FPlatformMisc::ResetExitRequestForTesting();
	FDateTime::UseRealClock();
	FPlatformTime::UseRealClock();
	FPlatformProcess::SetExecutablePathForTesting(FString());
	FPaths::SetProjectContentDir(FString());
}

ASkarvelServerConnection* FConnectionTest::Spawn()
{
	return World->SpawnActor<ASkarvelServerConnection>();
}

void FConnectionTest::SetEnv(const TCHAR* Name, const TCHAR* Value)
{
	FPlatformMisc::SetEnvironmentVar(Name, Value);
}

void FConnectionTest::SetCommandLine(const TCHAR* CommandLine)
{
	FCommandLine::Set(CommandLine);
}

void FConnectionTest::PlantProfile(const std::string& Json) const
{
	IFileManager::Get().MakeDirectory(*Folder, true);
	// The unnamed stream closes at the end of this statement, so the file is complete when the
	// method returns.
	std::ofstream((Folder / TEXT("profile_online_1.json")).ToUtf8(), std::ios::binary) << Json;
}

void FConnectionTest::RunFromBundle() const
{
	const FString Executable = Bundle() / TEXT("Contents/MacOS/Velmora");
	// Only the folder is made; no executable file is put there.
	IFileManager::Get().MakeDirectory(*FPaths::GetPath(Executable), true);
	FPlatformProcess::SetExecutablePathForTesting(Executable);
}

FString FConnectionTest::StatusFile() const
{
	return Folder / FString::Printf(TEXT("updates/client-%u.json"), FPlatformProcess::GetCurrentProcessId());
}
