#pragma once
// The audio tests' set-up: a headless device installed as the main one, a
// world, waves made from sample lists, and a temporary folder per test.

#include "TempFolder.h"

#include "Core/Misc/Paths.h"
#include "Engine/Audio/HeadlessAudioDevice.h"
#include "Engine/Audio/SoundWaveProcedural.h"
#include "Engine/World.h"

#include <gtest/gtest.h>

class AudioTest : public ::testing::Test
{
protected:
	FHeadlessAudioDevice Device;
	FMainAudioDeviceScope DeviceScope{Device};
	UWorld* World = UWorld::CreateWorld();

	~AudioTest() override
	{
		if (World) World->DestroyWorld();
		for (const TWeakObjectPtr<USoundWaveProcedural>& Wave : Waves) FreeObject(Wave.Get());
	}

	// A wave in the transient package, as the game keeps its waves; freed after the test.
	USoundWaveProcedural* MakeWave(const TArray<int16>& Samples, bool bLooping = false)
	{
		USoundWaveProcedural* Wave = NewObject<USoundWaveProcedural>();
		Wave->bLooping = bLooping;
		Wave->QueueAudio(reinterpret_cast<const uint8*>(Samples.GetData()), Samples.Num() * 2);
		Waves.Add(Wave);
		return Wave;
	}

	static TArray<int16> Constant(int16 Value, int32 Count)
	{
		TArray<int16> Samples;
		Samples.Init(Value, Count);
		return Samples;
	}

	static TArray<int16> Ramp(int32 Count)
	{
		TArray<int16> Samples;
		for (int32 Index = 1; Index <= Count; ++Index) Samples.Add(int16(Index * 100));
		return Samples;
	}

	// Mixed samples [First, First + Count).
	TArray<int16> MixSlice(int32 First, int32 Count) const
	{
		TArray<int16> Slice;
		for (int32 Index = First; Index < First + Count && Index < Device.GetMix().Num(); ++Index)
			Slice.Add(Device.GetMix()[Index]);
		return Slice;
	}

	int32 CountNonZero(int32 First, int32 Count) const
	{
		int32 NonZero = 0;
		for (const int16 Sample : MixSlice(First, Count)) NonZero += Sample != 0;
		return NonZero;
	}

	FTempFolder Temp;
	FString Folder = FString(Temp.Path());

private:
	TArray<TWeakObjectPtr<USoundWaveProcedural>> Waves;
};
