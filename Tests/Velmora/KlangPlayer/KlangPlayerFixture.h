#pragma once
// The sound player's tests: a headless audio device installed as the main
// one, a world, default running settings, a fresh player state, a log capture
// and a temporary folder; everything is put back afterwards.

#include "Core/HAL/PlatformTime.h"
#include "Engine/Audio/HeadlessAudioDevice.h"
#include "Engine/World.h"
#include "SkarvelKlangPlayer.h"
#include "SkarvelSettings.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

class KlangPlayerTest : public ::testing::Test
{
protected:
	using FPlayer = FSkarvelKlangPlayer;

	FHeadlessAudioDevice Device;
	FMainAudioDeviceScope DeviceScope{Device};
	UWorld* World = UWorld::CreateWorld();
	FLogCapture Log;
	FTempFolder Temp;
	FString Folder = FString(Temp.Path());

	KlangPlayerTest()
	{
		FSkarvelSettings::SetzeLaufend(FSkarvelSettings());
		FLog::SetVerboseEnabled(true);
		FPlayer::Leeren();
		FPlayer::Zuhoerer = FVector::ZeroVector;
	}

	~KlangPlayerTest() override
	{
		FPlayer::Leeren();
		if (World) World->DestroyWorld();
		FPlatformTime::UseRealClock();
		FLog::SetVerboseEnabled(bVerboseBefore);
		FSkarvelSettings::SetzeLaufend(SettingsBefore);
	}

	void ChangeSettings(void (*Change)(FSkarvelSettings&))
	{
		FSkarvelSettings Werte = FSkarvelSettings::Laufend();
		Change(Werte);
		FSkarvelSettings::SetzeLaufend(Werte);
	}

	// Where the world draws a server position [a, b] (metres).
	static FVector FromServer(double A, double B) { return FVector(-100.0 * B, 100.0 * A, 0.0); }

	int32 LinesWith(const TCHAR* Text) const { return Log.Count(FString(Text)); }

private:
	const FSkarvelSettings SettingsBefore = FSkarvelSettings::Laufend();
	const bool bVerboseBefore = FLog::IsEnabled(ELogVerbosity::Verbose);
};
