#pragma once
// The audio device without speakers, for headless runs and tests: it mixes
// what it plays for real, keeps the mix (16-bit mono at 22050 Hz) and a
// record of every play, and writes the mix as a WAV file for inspection.
// It keeps the first ten minutes of mix and the first 100000 plays; a longer
// run goes on mixing without keeping more.

#include "Core/Array.h"
#include "Core/String.h"
#include "CoreUObject/Object.h"
#include "Engine/Audio/AudioDevice.h"
#include "Engine/Audio/AudioMixer.h"

class USoundBase;

struct FAudioPlayRecord
{
	FAudioVoiceId Voice = 0;
	FString SoundName;
	TWeakObjectPtr<USoundBase> Sound;
	// Unset for a play in 2D.
	TOptional<FVector> Location;
	float Volume = 1.f;
	// Where the play starts in the mix, in seconds.
	double StartSeconds = 0;
};

class FHeadlessAudioDevice final : public IAudioDevice
{
public:
	static constexpr int32 MaxKeptFrames = 600 * SampleRate;
	static constexpr int32 MaxKeptPlays = 100000;
	// A longer step (a stall) mixes only this much of it.
	static constexpr float MaxStepSeconds = 60.f;

	FAudioVoiceId Play(FSoundPlay Play) override;
	void Stop(FAudioVoiceId Voice) override;
	void SetVolume(FAudioVoiceId Voice, float Volume) override;
	bool IsPlaying(FAudioVoiceId Voice) const override;
	void Advance(float DeltaSeconds) override;

	int32 NumVoices() const { return Mixer.NumVoices(); }
	const TArray<FAudioPlayRecord>& GetPlays() const { return Plays; }
	// One sample per frame mixed so far.
	const TArray<int16>& GetMix() const { return Mix; }
	double GetMixedSeconds() const { return double(MixedFrames) / SampleRate; }
	// False when the file cannot be written.
	bool WriteWaveFile(const FString& Path) const;

private:
	FAudioMixer Mixer;
	TArray<FAudioPlayRecord> Plays;
	TArray<int16> Mix;
	int64 MixedFrames = 0;
	double AdvancedSeconds = 0;

	void Keep(const TArray<float>& Block);
};
