#pragma once
// Stand-in for the engine's procedural sound wave: signed 16-bit samples in
// the machine's byte order, interleaved when there is more than one channel.
// Unlike a streaming queue, what is queued stays with the wave: every play
// reads it from its first sample, so a wave fed once can be played any
// number of times; queueing more appends.

#include "Engine/Audio/AudioDevice.h"
#include "Engine/Audio/SoundBase.h"

class USoundWaveProcedural : public USoundBase
{
	DECLARE_VELMORA_CLASS(USoundWaveProcedural, USoundBase)
public:
	int32 NumChannels = 1;
	// A looping wave starts over at its end until its play is stopped.
	bool bLooping = false;

	// Frames per second; the mixer's rate until set.
	void SetSampleRate(int32 InSampleRate) { SampleRate = InSampleRate; }
	int32 GetSampleRate() const { return SampleRate; }

	// Appends BufferSize bytes; an odd last byte waits for its partner.
	void QueueAudio(const uint8* AudioData, int32 BufferSize);
	int32 GetAvailableAudioByteCount() const { return Bytes.Num(); }

	// Whole frames queued so far; none while NumChannels is below 1.
	int32 GetNumFrames() const;
	// The frame's channels averaged, in [-1, 1); Frame must be below GetNumFrames.
	float ReadFrame(int32 Frame) const;

private:
	int32 SampleRate = IAudioDevice::SampleRate;
	TArray<uint8> Bytes;

	int16 ReadSample(int32 Sample) const;
};
