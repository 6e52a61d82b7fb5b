#pragma once
// The RIFF/WAVE form of a mono 16-bit PCM stream, as sound tools read it:
// a 44-byte header, then the samples in little-endian order.

#include "Core/Array.h"
#include "Core/CoreTypes.h"

struct FWaveFile
{
	static constexpr int32 HeaderBytes = 44;

	// Empty when the file would not fit an array (2 GiB) or the sample rate
	// is not a positive rate the header can hold.
	static TArray<uint8> EncodeMono16(const TArray<int16>& Samples, int32 SampleRate);
};
