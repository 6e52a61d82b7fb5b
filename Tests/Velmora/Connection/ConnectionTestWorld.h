#pragma once
// A world for connection tests: its own temporary profile root and content
// folder, a cleared environment, an empty command line, fake platform and
// date clocks and a fresh exit request; everything is put back afterwards.

#include "SkarvelServerConnection.h"
#include "TempFolder.h"
#include "TestEnvironment.h"

#include "Core/HAL/PlatformTime.h"
#include "Engine/World.h"

#include <gtest/gtest.h>

#include <string>

class FConnectionTest : public testing::Test
{
protected:
	static constexpr double StartSeconds = 1000.0;

	FString Root;
	// The profile root, SKARVEL_PROFILE_TEST_ROOT.
	FString Folder;
	UWorld* World = nullptr;

	void SetUp() override;
	void TearDown() override;

	// Spawned in a world that has begun play, so its BeginPlay runs inside.
	ASkarvelServerConnection* Spawn();
	void Frame(float DeltaSeconds = 1.f / 60.f) { World->Tick(DeltaSeconds); }
	void Advance(double Seconds) { FPlatformTime::AdvanceFakeSeconds(Seconds); }

	void SetEnv(const TCHAR* Name, const TCHAR* Value);
	void SetCommandLine(const TCHAR* CommandLine);
	void PlantProfile(const std::string& Json) const;
	// Lays out Velmora.app in the test folder and runs "from" it.
	void RunFromBundle() const;
	FString StatusFile() const;
	FString Bundle() const { return Root / TEXT("Velmora.app"); }

private:
	FTempFolder Temp;
	FTestEnvironment Environment;
};

bool FileExists(const FString& Path);
FString ReadText(const FString& Path);
