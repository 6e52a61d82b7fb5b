#pragma once
// The audio device with speakers: the shared mixer's blocks (mono, 16 bit,
// 22050 Hz) queued to an SDL2 audio device as the loop advances it. Without
// a sound card it opens SDL's dummy driver, so a windowed run behaves the
// same everywhere. The queue holds at most a fraction of a second: after a
// stall, mixed time that would not fit is dropped instead of played late.

#include "Core/Array.h"
#include "Core/SharedPointer.h"
#include "Engine/Audio/AudioDevice.h"
#include "Engine/Audio/AudioMixer.h"

class FSdlAudioDevice final : public IAudioDevice
{
public:
	static constexpr float MaxQueuedSeconds = 0.25f;

	// Null, after a VELMORA_AUDIO_UNAVAILABLE line, when not even the dummy driver opens.
	static TUniquePtr<FSdlAudioDevice> Create();
	~FSdlAudioDevice() override;

	FAudioVoiceId Play(FSoundPlay Play) override { return Mixer.Start(std::move(Play)); }
	void Stop(FAudioVoiceId Voice) override { Mixer.Stop(Voice); }
	void SetVolume(FAudioVoiceId Voice, float Volume) override { Mixer.SetVolume(Voice, Volume); }
	bool IsPlaying(FAudioVoiceId Voice) const override { return Mixer.IsPlaying(Voice); }
	void Advance(float DeltaSeconds) override;

private:
	explicit FSdlAudioDevice(uint32 InDevice) : Device(InDevice) {}

	uint32 Device;
	FAudioMixer Mixer;
	int64 MixedFrames = 0;
	double AdvancedSeconds = 0;
	TArray<float> Block;
	TArray<int16> Samples;
};
