#pragma once
// Stand-in for the engine's audio device: what plays sounds and mixes them
// into one mono stream at 22050 Hz. The launcher creates the device of a run
// (headless by default) and installs it as the main one; the gameplay
// statics and audio components play through it, and nothing plays while no
// device is installed. Game thread only: the loop advances the device by the
// frame time, and the device mixes that much time then.

#include "Core/CoreTypes.h"
#include "Core/Function.h"
#include "Core/Math/Vector.h"
#include "Core/Optional.h"

class USoundBase;

// Names one play; 0 names none. Unique in the process, so a stale id never
// reaches another play, on any device.
using FAudioVoiceId = uint64;

struct FSoundPlay
{
	USoundBase* Sound = nullptr;
	// Unset: played in 2D. Located plays are mixed without attenuation or
	// panning; the game limits distant voices itself.
	TOptional<FVector> Location;
	float Volume = 1.f;
	// Seconds into the sound; a looping sound wraps.
	float StartTime = 0.f;
	// Runs on the game thread, after the mix, when the play has ended by
	// itself (its sound ran out or was freed); not after a Stop.
	TFunction<void()> OnFinished;
};

class IAudioDevice
{
public:
	static constexpr int32 SampleRate = 22050;

	virtual ~IAudioDevice() = default;

	// 0 when the sound cannot be played (none, or not a wave with at least
	// one channel and a positive sample rate). A volume that is negative or
	// not a number plays silently.
	virtual FAudioVoiceId Play(FSoundPlay Play) = 0;
	// Unknown or ended ids are ignored.
	virtual void Stop(FAudioVoiceId Voice) = 0;
	virtual void SetVolume(FAudioVoiceId Voice, float Volume) = 0;
	virtual bool IsPlaying(FAudioVoiceId Voice) const = 0;
	// Mixes DeltaSeconds more (nothing for a negative or non-finite time).
	virtual void Advance(float DeltaSeconds) = 0;

	// The installed device, or null.
	static IAudioDevice* GetMain();
};

// Installs a device as the main one while it lives, then restores the one before.
class FMainAudioDeviceScope
{
public:
	explicit FMainAudioDeviceScope(IAudioDevice& Device);
	~FMainAudioDeviceScope();
	FMainAudioDeviceScope(const FMainAudioDeviceScope&) = delete;
	FMainAudioDeviceScope& operator=(const FMainAudioDeviceScope&) = delete;

private:
	IAudioDevice* Previous;
};
