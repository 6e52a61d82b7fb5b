/*
 * Mixes the playing voices into mono blocks. Start checks the wave and adds a voice with a cursor
 * in wave frames; each Mix moves the cursors on, adds the interpolated samples and drops the
 * voices that ended. Waves are held weakly and checked again for each block, since they can be
 * freed or changed between blocks.
 */
#include "Engine/Audio/AudioMixer.h"

#include "Engine/Audio/SoundWaveProcedural.h"

#include <algorithm>
#include <cmath>

namespace
{
// Shared by all mixers and raised before use, so the first id is 1 and 0 stays free for no play.
FAudioVoiceId GLastVoiceId = 0;

float PlayableVolume(float Volume)
{
	return std::isfinite(Volume) && Volume > 0.f ? Volume : 0.f;
}

// Linear between the two frames around the cursor; past the last frame a
// looping wave continues with its first, any other with silence.
float FrameAt(const USoundWaveProcedural& Wave, double Cursor, int32 Frames)
{
	const int32 Index = int32(Cursor);
	const float Fraction = float(Cursor - Index);
	const float Here = Wave.ReadFrame(Index);
	// On a whole frame the next one has no weight, so it isn't read.
	if (Fraction == 0.f) return Here;
	const int32 Next = Index + 1 < Frames ? Index + 1 : (Wave.bLooping ? 0 : INDEX_NONE);
	const float There = Next != INDEX_NONE ? Wave.ReadFrame(Next) : 0.f;
	return Here + (There - Here) * Fraction;
}
} // namespace

FAudioVoiceId FAudioMixer::Start(FSoundPlay Play)
{
	USoundWaveProcedural* Wave = Cast<USoundWaveProcedural>(Play.Sound);
	if (!IsValid(Wave) || Wave->NumChannels < 1 || Wave->GetSampleRate() <= 0) return 0;
	FVoice& Voice = Voices.AddDefaulted_GetRef();
	Voice.Id = ++GLastVoiceId;
	Voice.Wave = Wave;
	const bool bStartTimeValid = std::isfinite(Play.StartTime) && Play.StartTime > 0.f;
	// Seconds become wave frames: 0.5 s into a 44100 Hz wave is frame 22050. A start past the end
	// is left for MixVoice to wrap or end.
	Voice.Cursor = bStartTimeValid ? double(Play.StartTime) * Wave->GetSampleRate() : 0.0;
	Voice.Volume = PlayableVolume(Play.Volume);
	Voice.OnFinished = std::move(Play.OnFinished);
	return Voice.Id;
}

void FAudioMixer::Stop(FAudioVoiceId Voice)
{
	Voices.RemoveAll([Voice](const FVoice& Playing) { return Playing.Id == Voice; });
}

void FAudioMixer::SetVolume(FAudioVoiceId Voice, float Volume)
{
	if (FVoice* Playing = Find(Voice)) Playing->Volume = PlayableVolume(Volume);
}

bool FAudioMixer::IsPlaying(FAudioVoiceId Voice) const
{
	return Voice != 0 && Voices.ContainsByPredicate([Voice](const FVoice& Playing) { return Playing.Id == Voice; });
}

void FAudioMixer::Mix(TArray<float>& Block)
{
	std::fill(Block.begin(), Block.end(), 0.f);
	TArray<TFunction<void()>> Finished;
	TArray<FVoice> Playing;
	Playing.Reserve(Voices.Num());
	for (FVoice& Voice : Voices)
	{
		if (MixVoice(Voice, Block))
		{
			Playing.Add(std::move(Voice));
		}
		else if (Voice.OnFinished)
		{
			Finished.Add(std::move(Voice.OnFinished));
		}
	}
	// In place before the callbacks run, so a play started by one joins the new list.
	Voices = std::move(Playing);
	// Clamped only after all voices are summed, so 0.8 + 0.7 - 0.9 gives 0.6 and isn't cut off
	// midway.
	for (float& Sample : Block) Sample = std::clamp(Sample, -1.f, 1.f);
	// Last, so that a callback may start or stop plays.
	for (const TFunction<void()>& Callback : Finished) Callback();
}

FAudioMixer::FVoice* FAudioMixer::Find(FAudioVoiceId Voice)
{
	return Voices.FindByPredicate([Voice](const FVoice& Playing) { return Playing.Id == Voice; });
}

bool FAudioMixer::MixVoice(FVoice& Voice, TArray<float>& Block)
{
	const USoundWaveProcedural* Wave = Voice.Wave.Get();
	if (!Wave || Wave->NumChannels < 1 || Wave->GetSampleRate() <= 0) return false;
	const int32 Frames = Wave->GetNumFrames();
	// A looping wave with nothing queued yet keeps its voice, silently.
	if (Frames == 0) return Wave->bLooping;
	// Wave frames per output frame: 2 for a 44100 Hz wave, 0.5 for one of 11025 Hz.
	const double Step = double(Wave->GetSampleRate()) / IAudioDevice::SampleRate;
	for (float& Sample : Block)
	{
		if (Voice.Cursor >= Frames)
		{
			if (!Wave->bLooping) return false;
			// The remainder keeps the fraction and copes with a cursor several lengths past the
			// end: 250.5 in a wave of 100 frames becomes 50.5.
			Voice.Cursor = std::fmod(Voice.Cursor, double(Frames));
		}
		Sample += Voice.Volume * FrameAt(*Wave, Voice.Cursor, Frames);
		Voice.Cursor += Step;
	}
	// Ends a voice in the block that used up its last frame, not one block later.
	return Wave->bLooping || Voice.Cursor < Frames;
}
