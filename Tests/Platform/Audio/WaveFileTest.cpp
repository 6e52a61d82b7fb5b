/*
 * Writes the device's mix to a WAV file in the test's folder, loads it back as bytes and checks
 * the header fields and samples at their fixed offsets. The small readers assemble little-endian
 * numbers by hand, so the checks do not depend on the machine's byte order.
 */
#include "AudioTestSupport.h"

#include "Core/HAL/FileManager.h"
#include "Core/Misc/FileHelper.h"
#include "Engine/GameplayStatics.h"

#include <cstring>

namespace
{
uint32 Read32(const TArray<uint8>& Bytes, int32 At)
{
	// Each byte is widened before the shift, so a top byte of 0x80 or more does not run into the
	// sign of an int.
	return uint32(Bytes[At]) | uint32(Bytes[At + 1]) << 8 | uint32(Bytes[At + 2]) << 16 | uint32(Bytes[At + 3]) << 24;
}

uint16 Read16(const TArray<uint8>& Bytes, int32 At)
{
	return uint16(Bytes[At] | Bytes[At + 1] << 8);
}

std::string Tag(const TArray<uint8>& Bytes, int32 At)
{
	return std::string(reinterpret_cast<const char*>(Bytes.GetData()) + At, 4);
}
} // namespace

TEST_F(AudioTest, TheMixIsWrittenAsMono16BitPcmWithEverySample)
{
	UGameplayStatics::PlaySound2D(World, MakeWave({-2, 300, -32768, 32767}));
	Device.Advance(0.5f);
	const FString Path = FPaths::Combine(Folder, TEXT("mix.wav"));
	ASSERT_TRUE(Device.WriteWaveFile(Path));

	TArray<uint8> Bytes;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, *Path));
	const int32 Samples = 11025;
	ASSERT_EQ(Bytes.Num(), 44 + 2 * Samples);
	EXPECT_EQ(Tag(Bytes, 0), "RIFF");
	// The RIFF size leaves out the tag and the size field itself: 22094 - 8 = 22086.
	EXPECT_EQ(Read32(Bytes, 4), uint32(Bytes.Num() - 8));
	EXPECT_EQ(Tag(Bytes, 8), "WAVE");
	EXPECT_EQ(Tag(Bytes, 12), "fmt ");
	EXPECT_EQ(Read32(Bytes, 16), 16u);
	EXPECT_EQ(Read16(Bytes, 20), 1); // PCM
	EXPECT_EQ(Read16(Bytes, 22), 1); // mono
	EXPECT_EQ(Read32(Bytes, 24), 22050u);
	// Bytes per second: 22050 samples of 2 bytes.
	EXPECT_EQ(Read32(Bytes, 28), 44100u);
	EXPECT_EQ(Read16(Bytes, 32), 2);
	EXPECT_EQ(Read16(Bytes, 34), 16);
	EXPECT_EQ(Tag(Bytes, 36), "data");
	EXPECT_EQ(Read32(Bytes, 40), uint32(2 * Samples));
	const TArray<int16> Expected{-2, 300, -32768, 32767};
	for (int32 Index = 0; Index < Expected.Num(); ++Index) EXPECT_EQ(int16(Read16(Bytes, 44 + 2 * Index)), Expected[Index]);
	// The fifth sample, just past the four-sample wave, is silence.
	EXPECT_EQ(Read16(Bytes, 44 + 8), 0);
}

TEST_F(AudioTest, AWaveFileThatCannotBeWrittenIsReportedSo)
{
	Device.Advance(0.1f);
	// The folder "missing" was never created, and the writer must fail instead of creating it.
	EXPECT_FALSE(Device.WriteWaveFile(FPaths::Combine(Folder, TEXT("missing/mix.wav"))));
	EXPECT_FALSE(IFileManager::Get().FileExists(*FPaths::Combine(Folder, TEXT("missing/mix.wav"))));
}
