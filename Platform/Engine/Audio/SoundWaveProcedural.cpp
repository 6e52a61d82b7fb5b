/*
 * Stores queued 16-bit samples as raw bytes and reads them back as mono frames for the mixer.
 */
#include "Engine/Audio/SoundWaveProcedural.h"

#include <cstring>

IMPLEMENT_VELMORA_CLASS(USoundWaveProcedural, "/Script/Engine") {}

void USoundWaveProcedural::QueueAudio(const uint8* AudioData, int32 BufferSize)
{
	if (!AudioData || BufferSize <= 0) return;
	Bytes.Native().insert(Bytes.Native().end(), AudioData, AudioData + BufferSize);
}

int32 USoundWaveProcedural::GetNumFrames() const
{
	// Both divisions round down: 7 bytes in stereo are 3 samples, so 1 frame.
	return NumChannels >= 1 ? Bytes.Num() / 2 / NumChannels : 0;
}

float USoundWaveProcedural::ReadFrame(int32 Frame) const
{
	const int32 First = Frame * NumChannels;
	float Sum = 0.f;
	for (int32 Channel = 0; Channel < NumChannels; ++Channel) Sum += float(ReadSample(First + Channel));
	return Sum / (32768.f * float(NumChannels));
}

int16 USoundWaveProcedural::ReadSample(int32 Sample) const
{
	int16 Value;
	// Copied bytewise, since a byte array promises no int16 alignment.
	std::memcpy(&Value, Bytes.GetData() + size_t(Sample) * 2, sizeof(Value));
	return Value;
}
