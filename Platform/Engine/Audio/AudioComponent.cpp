/*
 * Plays one sound at a time on the main audio device and keeps the id of that play in Voice, where
 * 0 means none. Play, SetSound and the teardown paths go through Stop first, so a component
 * doesn't leave an earlier play running. A sound that runs out comes back through Finished
 * instead.
 */
#include "Engine/Audio/AudioComponent.h"

#include "Engine/Audio/SoundBase.h"
#include "Engine/World.h"

IMPLEMENT_VELMORA_CLASS(UAudioComponent, "/Script/Engine") {}

UAudioComponent::~UAudioComponent()
{
	Stop();
}

void UAudioComponent::SetSound(USoundBase* NewSound)
{
	if (NewSound == Sound.Get()) return;
	Stop();
	Sound = NewSound;
}

void UAudioComponent::SetVolumeMultiplier(float NewVolumeMultiplier)
{
	VolumeMultiplier = NewVolumeMultiplier;
	if (IAudioDevice* Device = IAudioDevice::GetMain()) Device->SetVolume(Voice, VolumeMultiplier);
}

void UAudioComponent::Play(float StartTime)
{
	Stop();
	IAudioDevice* Device = IAudioDevice::GetMain();
	// Voice is already 0 here, so a refused play leaves the component stopped.
	if (!Device || !IsValid(Sound) || !GetWorld() || IsBeingDestroyed()) return;
	FSoundPlay Request;
	Request.Sound = Sound.Get();
	if (bAllowSpatialization) Request.Location = GetComponentLocation();
	Request.Volume = VolumeMultiplier;
	Request.StartTime = StartTime;
	// The device holds this callback, so it keeps a weak pointer: once the component is gone, the
	// callback does nothing.
	Request.OnFinished = [Self = TWeakObjectPtr<UAudioComponent>(this)] {
		if (UAudioComponent* Component = Self.Get()) Component->Finished();
	};
	Voice = Device->Play(std::move(Request));
}

void UAudioComponent::Stop()
{
	if (Voice == 0) return;
	if (IAudioDevice* Device = IAudioDevice::GetMain()) Device->Stop(Voice);
	Voice = 0;
}

bool UAudioComponent::IsPlaying() const
{
	const IAudioDevice* Device = IAudioDevice::GetMain();
	return Voice != 0 && Device && Device->IsPlaying(Voice);
}

bool UAudioComponent::RegisterComponentWithWorld(UWorld* InWorld)
{
	if (!InWorld || InWorld != GetWorld()) return false;
	if (GetOwner())
	{
		RegisterComponent();
	}
	else if (!bRegisteredWithoutOwner && !IsBeingDestroyed())
	{
		// Set before OnRegister, which may start the sound, so a repeated call doesn't register
		// twice.
		bRegisteredWithoutOwner = true;
		OnRegister();
	}
	return IsRegistered() || bRegisteredWithoutOwner;
}

void UAudioComponent::DestroyComponent(bool bPromoteChildren)
{
	Stop();
	bRegisteredWithoutOwner = false;
	Super::DestroyComponent(bPromoteChildren);
}

void UAudioComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	Stop();
	Super::EndPlay(EndPlayReason);
}

void UAudioComponent::OnRegister()
{
	Super::OnRegister();
	if (bAutoActivate && IsValid(Sound)) Play();
}

void UAudioComponent::OnUnregister()
{
	Stop();
	Super::OnUnregister();
}

void UAudioComponent::Finished()
{
	// Cleared first, so the Stop inside DestroyComponent finds no play to end.
	Voice = 0;
	if (bAutoDestroy) DestroyComponent();
}
