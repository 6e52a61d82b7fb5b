/*
 * Turns elapsed loop time into mixed sound and hands it to SDL's queue. Create starts the device
 * before wrapping it, so an object owns a running device and a hold on SDL's audio subsystem, both
 * given back by the destructor. After that Advance does the work: nothing is mixed between its
 * calls.
 */
#include "Render/SdlAudioDevice.h"

#include "Core/Log.h"
#include "Render/DriverAllocations.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32 BlockFrames = 1024;
// A longer step (a stall) mixes only this much of it.
constexpr float MaxStepSeconds = 1.f;

SDL_AudioDeviceID OpenDevice()
{
	SDL_AudioSpec Wanted{};
	Wanted.freq = IAudioDevice::SampleRate;
	Wanted.format = AUDIO_S16SYS;
	Wanted.channels = 1;
	Wanted.samples = BlockFrames;
	return SDL_OpenAudioDevice(nullptr, 0, &Wanted, nullptr, 0);
}
} // namespace

TUniquePtr<FSdlAudioDevice> FSdlAudioDevice::Create()
{
	const FDriverAllocations DriverAllocations;
	// SDL gives 0 for a device that did not open, so 0 stands for either failure here.
	SDL_AudioDeviceID Device = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 ? OpenDevice() : 0;
	if (Device == 0)
	{
		UE_LOG(LogTemp, Display, TEXT("VELMORA_AUDIO_DUMMY reason=%s"), *SafeLogText(FString(SDL_GetError())));
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
		if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && SDL_AudioInit("dummy") == 0) Device = OpenDevice();
	}
	if (Device == 0)
	{
		UE_LOG(
			LogTemp, Warning, TEXT("VELMORA_AUDIO_UNAVAILABLE reason=%s mode=headless"), *SafeLogText(FString(SDL_GetError())));
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
		return nullptr;
	}
	// SDL opens devices paused; without this the queue would fill and stay silent.
	SDL_PauseAudioDevice(Device, 0);
	UE_LOG(LogTemp, Display, TEXT("VELMORA_AUDIO_OPENED driver=%s rate=%d"),
		*SafeLogText(FString(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "")), SampleRate);
	return TUniquePtr<FSdlAudioDevice>(new FSdlAudioDevice(Device));
}

FSdlAudioDevice::~FSdlAudioDevice()
{
	SDL_CloseAudioDevice(Device);
	SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// As the headless device: the frames due follow the summed time.
void FSdlAudioDevice::Advance(float DeltaSeconds)
{
	if (!std::isfinite(DeltaSeconds) || DeltaSeconds <= 0.f) return;
	AdvancedSeconds += std::min(DeltaSeconds, MaxStepSeconds);
	// A step of 1/60 s is 367.5 frames: 367 are mixed first, then 368, as the half stays in the
	// sum.
	const int64 Due = int64(std::floor(AdvancedSeconds * SampleRate));
	const uint32 MaxQueuedBytes = uint32(MaxQueuedSeconds * SampleRate) * sizeof(int16);
	while (MixedFrames < Due)
	{
		Block.SetNum(int32(std::min<int64>(BlockFrames, Due - MixedFrames)));
		Mixer.Mix(Block);
		MixedFrames += Block.Num();
		Samples.SetNum(Block.Num());
		for (int32 Index = 0; Index < Block.Num(); ++Index)
		{
			// A sample of 1.0 gives 32768, one more than int16 holds, so it is clamped to 32767.
			Samples[Index] = int16(std::clamp(std::lround(Block[Index] * 32768.f), -32768L, 32767L));
		}
		// The block already counts as mixed, so dropping it keeps the voices in step with time.
		if (SDL_GetQueuedAudioSize(Device) + Samples.Num() * sizeof(int16) > MaxQueuedBytes) continue;
		SDL_QueueAudio(Device, Samples.GetData(), uint32(Samples.Num() * sizeof(int16)));
	}
}
