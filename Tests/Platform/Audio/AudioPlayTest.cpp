/*
 * Plays short waves through UGameplayStatics and compares the device's mix sample by sample. Each
 * test queues samples, starts plays and advances the device, which mixes at 22050 Hz into one
 * growing mono buffer. Expected positions are thus seconds times 22050, and a wave must be given
 * enough time to run out before its samples are counted.
 */
#include "AudioTestSupport.h"

#include "Engine/GameplayStatics.h"
#include "ExactText.h"

#include <cmath>
#include <limits>

TEST_F(AudioTest, AWaveFedOnceIsHeardEachTimeItIsPlayed)
{
	// Values 100, 200 up to 10000: all differ and none is zero, so a shifted, repeated or dropped
	// sample shows.
	const TArray<int16> Samples = Ramp(100);
	USoundWaveProcedural* Wave = MakeWave(Samples);

	UGameplayStatics::PlaySound2D(World, Wave);
	Device.Advance(0.5f);
	UGameplayStatics::PlaySound2D(World, Wave);
	Device.Advance(0.5f);

	ASSERT_EQ(Device.GetMix().Num(), 22050);
	EXPECT_EQ(MixSlice(0, 100), Samples);
	// The second play starts after 0.5 s, at sample 11025.
	EXPECT_EQ(MixSlice(11025, 100), Samples);
	EXPECT_EQ(CountNonZero(0, 22050), 200);
	// Playing does not use up the queue: 100 samples of two bytes are still there.
	EXPECT_EQ(Wave->GetAvailableAudioByteCount(), 200);
}

TEST_F(AudioTest, TheVolumeScalesThePlay)
{
	struct FCase
	{
		float Volume;
		int16 Expected;
	};
	// Volumes above 1 amplify, while negative and NaN volumes give silence.
	const FCase Cases[] = {
		{1.f, 8000},
		{0.5f, 4000},
		{2.f, 16000},
		{0.f, 0},
		{-1.f, 0},
		{std::numeric_limits<float>::quiet_NaN(), 0},
	};
	USoundWaveProcedural* Wave = MakeWave(Constant(8000, 10));
	int32 First = 0;
	for (const FCase& Case : Cases)
	{
		UGameplayStatics::PlaySound2D(World, Wave, Case.Volume);
		Device.Advance(0.01f);
		EXPECT_EQ(MixSlice(First, 10), Constant(Case.Expected, 10)) << "volume " << Case.Volume;
		// A step of 0.01 s is 220.5 samples, so the mix does not grow by the same whole number
		// each time; the next start is read from the device.
		First = Device.GetMix().Num();
	}
}

TEST_F(AudioTest, OverlappingPlaysAddUpAndClipInsteadOfWrapping)
{
	USoundWaveProcedural* Loud = MakeWave(Constant(30000, 10));
	USoundWaveProcedural* Low = MakeWave(Constant(-30000, 10));

	UGameplayStatics::PlaySound2D(World, Loud);
	UGameplayStatics::PlaySound2D(World, Loud);
	Device.Advance(0.01f);
	UGameplayStatics::PlaySound2D(World, Low);
	UGameplayStatics::PlaySound2D(World, Low);
	UGameplayStatics::PlaySound2D(World, Loud, 0.5f);
	Device.Advance(0.01f);

	// 30000 + 30000 = 60000 is held at 32767.
	EXPECT_EQ(MixSlice(0, 10), Constant(32767, 10));
	// -30000 - 30000 + 15000 = -45000, held at -32768. Clipping after each addition would give
	// -32768 + 15000 = -17768 instead, so the sum has to be clipped once, at the end.
	EXPECT_EQ(MixSlice(220, 10), Constant(-32768, 10));
}

TEST_F(AudioTest, TheRecordListsPlaysIn2DAndAtTheirLocation)
{
	USoundWaveProcedural* Wave = MakeWave(Constant(100, 10));
	USoundWaveProcedural* NoChannels = MakeWave(Constant(100, 10));
	NoChannels->NumChannels = 0;

	UGameplayStatics::PlaySound2D(World, Wave, 0.5f);
	Device.Advance(0.25f);
	UGameplayStatics::PlaySoundAtLocation(World, Wave, FVector(100, -200, 30), 0.75f);
	// Not plays: no world context, no sound, a wave without channels.
	UGameplayStatics::PlaySound2D(nullptr, Wave);
	UGameplayStatics::PlaySoundAtLocation(World, nullptr, FVector::ZeroVector);
	UGameplayStatics::PlaySound2D(World, NoChannels);

	const TArray<FAudioPlayRecord>& Plays = Device.GetPlays();
	ASSERT_EQ(Plays.Num(), 2);
	EXPECT_TEXT_EQ(Plays[0].SoundName, Wave->GetName());
	EXPECT_EQ(Plays[0].Sound.Get(), Wave);
	EXPECT_FALSE(Plays[0].Location.IsSet());
	EXPECT_FLOAT_EQ(Plays[0].Volume, 0.5f);
	EXPECT_DOUBLE_EQ(Plays[0].StartSeconds, 0.0);
	ASSERT_TRUE(Plays[1].Location.IsSet());
	EXPECT_TRUE(Plays[1].Location->Equals(FVector(100, -200, 30)));
	EXPECT_FLOAT_EQ(Plays[1].Volume, 0.75f);
	// 0.25 s is 5512.5 samples, between two sample positions, hence a tolerance of one sample.
	EXPECT_NEAR(Plays[1].StartSeconds, 0.25, 1.0 / 22050);
	EXPECT_NE(Plays[0].Voice, Plays[1].Voice);
}

TEST_F(AudioTest, FrameStepsThatAreNoWholeNumberOfSamplesDoNotDrift)
{
	for (int32 Frame = 0; Frame < 600; ++Frame) Device.Advance(1.f / 60.f);
	// A frame is 367.5 samples. Cutting each one to 367 would end at 220200, so the fraction has
	// to be carried over.
	EXPECT_EQ(Device.GetMix().Num(), 220500);

	for (const float Bad : {-1.f, 0.f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
	{
		// Negative, zero, infinite and NaN steps add no samples.
		Device.Advance(Bad);
	}
	EXPECT_EQ(Device.GetMix().Num(), 220500);
}

TEST_F(AudioTest, AWaveKeepsItsLengthAtAnotherRateOrWithTwoChannels)
{
	// 100 samples at half the device's rate fill 200 output samples. The last one falls at source
	// position 99.5, between 8000 and silence, so it is not zero but is left out of the exact
	// comparison.
	USoundWaveProcedural* HalfRate = MakeWave(Constant(8000, 100));
	HalfRate->SetSampleRate(11025);
	UGameplayStatics::PlaySound2D(World, HalfRate);
	Device.Advance(0.1f);
	EXPECT_EQ(MixSlice(0, 199), Constant(8000, 199));
	// The last half frame fades towards the silence after the wave.
	EXPECT_EQ(CountNonZero(0, 2205), 200);

	TArray<int16> LeftOnly;
	for (int32 Frame = 0; Frame < 50; ++Frame) LeftOnly.Append({8000, 0});
	USoundWaveProcedural* Stereo = MakeWave(LeftOnly);
	// The 100 queued samples now count as 50 left and right pairs. Mixing to mono averages each:
	// (8000 + 0) / 2 = 4000.
	Stereo->NumChannels = 2;
	const int32 First = Device.GetMix().Num();
	UGameplayStatics::PlaySound2D(World, Stereo);
	Device.Advance(0.1f);
	EXPECT_EQ(MixSlice(First, 50), Constant(4000, 50));
	EXPECT_EQ(CountNonZero(First, 2205), 50);
}

TEST_F(AudioTest, QueuedBytesBecomeSamplesInPairs)
{
	USoundWaveProcedural* Wave = MakeWave({});
	const int16 Samples[] = {1000, -1000};
	const uint8* Bytes = reinterpret_cast<const uint8*>(Samples);
	// Three bytes make one sample; the odd byte is kept until the next call completes the pair.
	Wave->QueueAudio(Bytes, 3);
	EXPECT_EQ(Wave->GetNumFrames(), 1);
	Wave->QueueAudio(Bytes + 3, 1);
	EXPECT_EQ(Wave->GetNumFrames(), 2);
	// Null data and a negative size are both ignored, so the count stays at 4 bytes.
	Wave->QueueAudio(nullptr, 8);
	Wave->QueueAudio(Bytes, -2);
	EXPECT_EQ(Wave->GetAvailableAudioByteCount(), 4);
	EXPECT_FLOAT_EQ(Wave->ReadFrame(1), -1000.f / 32768.f);
}
