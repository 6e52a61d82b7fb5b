#pragma once
// A world for game-mode tests: the preview game mode with a player controller,
// a content folder of its own for the scene files, a profile root, a cleared
// environment and command line, a fake platform clock, a headless audio device
// and a log capture; everything is put back afterwards.

#include "Core/HAL/PlatformTime.h"
#include "Core/Log.h"
#include "Core/Math/IntPoint.h"
#include "Engine/Audio/HeadlessAudioDevice.h"
#include "Engine/World.h"
#include "SkarvelPreviewGameMode.h"
#include "TempFolder.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class FGameModeTest : public testing::Test
{
protected:
	static constexpr double StartSeconds = 1000.0;

	FTestEnvironment Environment;
	FTempFolder Temp;
	FString Root = FString(Temp.Path());
	FHeadlessAudioDevice Device;
	FMainAudioDeviceScope DeviceScope{Device};
	FLogCapture Log;
	UWorld* World = nullptr;
	ASkarvelPreviewGameMode* GameMode = nullptr;

	void SetUp() override;
	void TearDown() override;

	// A world with the game mode and its player controller, begun with this command line.
	void Start(const TCHAR* CommandLine = TEXT(""));
	// A world with the game mode that has not begun play.
	void MakeWorld();

	// Scene JSON of a region; Extra is added inside the object (",\"name\":...").
	static std::string Scene(const std::string& Id, const std::vector<FIntPoint>& Cells, const std::string& Extra = "");
	static std::vector<FIntPoint> Block(int32 X0, int32 Y0, int32 Width, int32 Height);
	void WriteRegion(const std::string& FileName, const std::string& Json) const;
	void WriteShared(const std::string& Json) const;
	void PlantProfile(const std::string& Json) const;
	int32 ActorsWithComponents() const;
};
