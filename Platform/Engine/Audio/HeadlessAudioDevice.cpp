/*
 * Runs the shared mixer without speakers and keeps the result for inspection. Play records each
 * accepted request, and Advance turns elapsed time into blocks that are mixed and then kept as
 * 16-bit samples. MixedFrames goes on counting after the kept mix is full, so start times in the
 * records stay right.
 */
#include "Engine/Audio/HeadlessAudioDevice.h"

#include "Core/Misc/FileHelper.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Audio/WaveFile.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32 BlockFrames = 1024;

int16 ToSample(float Value)
{
	// Full scale is lopsided: -1 gives -32768, while 1 would give 32768 and is held at 32767.
	return int16(std::clamp(std::lround(Value * 32768.f), -32768L, 32767L));
}
} // namespace

FAudioVoiceId FHeadlessAudioDevice::Play(FSoundPlay Play)
{
	// Copied out first, because the request is moved into the mixer below.
	USoundBase* Sound = Play.Sound;
	const TOptional<FVector> Location = Play.Location;
	const float Volume = Play.Volume;
	const FAudioVoiceId Voice = Mixer.Start(std::move(Play));
	if (Voice == 0 || Plays.Num() >= MaxKeptPlays) return Voice;
	FAudioPlayRecord& Record = Plays.AddDefaulted_GetRef();
	Record.Voice = Voice;
	Record.SoundName = Sound->GetName();
	Record.Sound = Sound;
	Record.Location = Location;
	Record.Volume = Volume;
	Record.StartSeconds = GetMixedSeconds();
	return Voice;
}

void FHeadlessAudioDevice::Stop(FAudioVoiceId Voice)
{
	Mixer.Stop(Voice);
}

void FHeadlessAudioDevice::SetVolume(FAudioVoiceId Voice, float Volume)
{
	Mixer.SetVolume(Voice, Volume);
}

bool FHeadlessAudioDevice::IsPlaying(FAudioVoiceId Voice) const
{
	return Mixer.IsPlaying(Voice);
}

// The frames due follow the summed time, so steps that are no whole number
// of frames do not drift.
void FHeadlessAudioDevice::Advance(float DeltaSeconds)
{
	if (!std::isfinite(DeltaSeconds) || DeltaSeconds <= 0.f) return;
	AdvancedSeconds += std::min(DeltaSeconds, MaxStepSeconds);
	// At 1/60 s a step is worth 367.5 frames: the first mixes 367, the second 368, for 735 in all.
	const int64 Due = int64(std::floor(AdvancedSeconds * SampleRate));
	TArray<float> Block;
	while (MixedFrames < Due)
	{
		Block.SetNum(int32(std::min<int64>(BlockFrames, Due - MixedFrames)));
		Mixer.Mix(Block);
		Keep(Block);
		MixedFrames += Block.Num();
	}
}

bool FHeadlessAudioDevice::WriteWaveFile(const FString& Path) const
{
	const TArray<uint8> Bytes = FWaveFile::EncodeMono16(Mix, SampleRate);
	return !Bytes.IsEmpty() && FFileHelper::SaveArrayToFile(Bytes, *Path);
}

void FHeadlessAudioDevice::Keep(const TArray<float>& Block)
{
	// Falls to 0 once the mix is full, and the loop then adds nothing.
	const int32 Room = std::min(Block.Num(), MaxKeptFrames - Mix.Num());
	for (int32 Index = 0; Index < Room; ++Index) Mix.Add(ToSample(Block[Index]));
}
