/*
 * Starts one-off sounds for the gameplay statics, in 2D or at a location. Both go through
 * PlayOnce, which drops the voice id, so the caller has no handle to stop the play or change its
 * volume.
 */
#include "Engine/GameplayStatics.h"

#include "Engine/Audio/AudioDevice.h"
#include "Engine/World.h"

namespace
{
void PlayOnce(const UObject* WorldContextObject, USoundBase* Sound, const TOptional<FVector>& Location, float Volume)
{
	IAudioDevice* Device = IAudioDevice::GetMain();
	// The world is only a condition for playing; the request doesn't carry it.
	if (!Device || !Sound || !WorldContextObject || !WorldContextObject->GetWorld()) return;
	FSoundPlay Play;
	Play.Sound = Sound;
	Play.Location = Location;
	Play.Volume = Volume;
	Device->Play(std::move(Play));
}
} // namespace

void UGameplayStatics::PlaySound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier)
{
	PlayOnce(WorldContextObject, Sound, TOptional<FVector>(), VolumeMultiplier);
}

void UGameplayStatics::PlaySoundAtLocation(
	const UObject* WorldContextObject, USoundBase* Sound, const FVector& Location, float VolumeMultiplier)
{
	PlayOnce(WorldContextObject, Sound, Location, VolumeMultiplier);
}
