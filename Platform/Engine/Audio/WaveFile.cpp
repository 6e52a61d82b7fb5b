/*
 * Builds a mono 16-bit WAV file in memory, writing every number byte by byte, lowest first, so the
 * result doesn't depend on the machine's byte order.
 */
#include "Engine/Audio/WaveFile.h"

#include <cstdint>

namespace
{
void Put32(TArray<uint8>& Bytes, uint32 Value)
{
	for (int32 Shift = 0; Shift < 32; Shift += 8) Bytes.Add(uint8(Value >> Shift));
}

void Put16(TArray<uint8>& Bytes, uint16 Value)
{
	Bytes.Add(uint8(Value));
	Bytes.Add(uint8(Value >> 8));
}

void PutTag(TArray<uint8>& Bytes, const char (&Tag)[5])
{
	for (int32 Index = 0; Index < 4; ++Index) Bytes.Add(uint8(Tag[Index]));
}
} // namespace

TArray<uint8> FWaveFile::EncodeMono16(const TArray<int16>& Samples, int32 SampleRate)
{
	const uint64 DataBytes = uint64(Samples.Num()) * 2;
	// The rate is limited to half the int32 range because the header also stores its double, the
	// bytes per second.
	if (SampleRate <= 0 || SampleRate > INT32_MAX / 2 || DataBytes + HeaderBytes > uint64(INT32_MAX)) return {};
	TArray<uint8> Bytes;
	Bytes.Reserve(HeaderBytes + int32(DataBytes));
	PutTag(Bytes, "RIFF");
	// This size leaves out the tag and itself, 8 bytes: one sample gives 2 + 44 - 8 = 38.
	Put32(Bytes, uint32(DataBytes + HeaderBytes - 8));
	PutTag(Bytes, "WAVE");
	PutTag(Bytes, "fmt ");
	Put32(Bytes, 16); // format chunk size
	Put16(Bytes, 1);  // PCM
	Put16(Bytes, 1);  // channels
	Put32(Bytes, uint32(SampleRate));
	Put32(Bytes, uint32(SampleRate) * 2); // bytes per second
	Put16(Bytes, 2);                      // bytes per frame
	Put16(Bytes, 16);                     // bits per sample
	PutTag(Bytes, "data");
	Put32(Bytes, uint32(DataBytes));
	for (const int16 Sample : Samples) Put16(Bytes, uint16(Sample));
	return Bytes;
}
