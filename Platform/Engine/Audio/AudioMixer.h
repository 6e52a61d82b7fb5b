#pragma once
// The mixer behind every audio device: the voices that play and their sum,
// one mono block at a time at the device rate. A wave of another rate is
// resampled linearly; a wave freed while it plays ends its voice. Headless
// and speaker devices share it and differ only in where the blocks go.

#include "Core/Array.h"
#include "CoreUObject/Object.h"
#include "Engine/Audio/AudioDevice.h"

class USoundWaveProcedural;

class FAudioMixer
{
public:
	// 0 when the sound cannot be played (see IAudioDevice::Play).
	FAudioVoiceId Start(FSoundPlay Play);
	void Stop(FAudioVoiceId Voice);
	void SetVolume(FAudioVoiceId Voice, float Volume);
	bool IsPlaying(FAudioVoiceId Voice) const;
	int32 NumVoices() const { return Voices.Num(); }

	// Fills Block with the next Block.Num() frames: every voice summed and
	// clamped to [-1, 1]. A non-looping voice that reaches the end of its
	// wave is dropped, and its OnFinished runs once the block is done.
	void Mix(TArray<float>& Block);

private:
	struct FVoice
	{
		FAudioVoiceId Id = 0;
		TWeakObjectPtr<USoundWaveProcedural> Wave;
		// In frames of the wave.
		double Cursor = 0;
		float Volume = 1.f;
		TFunction<void()> OnFinished;
	};

	TArray<FVoice> Voices;

	FVoice* Find(FAudioVoiceId Voice);
	// False once the voice has ended.
	static bool MixVoice(FVoice& Voice, TArray<float>& Block);
};
