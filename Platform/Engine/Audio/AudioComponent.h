#pragma once
// Stand-in for the engine's audio component: plays one sound on the main
// audio device, at its own place when spatialised, in 2D otherwise. Owned by
// an actor it plays while registered; made with the world as its outer it
// belongs to the world, is registered with RegisterComponentWithWorld and
// ends when the world ends. Stopping, destroying, unregistering or freeing
// the component ends its play.

#include "Engine/Components/SceneComponent.h"
#include "Engine/Audio/AudioDevice.h"

class USoundBase;
class UWorld;

class UAudioComponent : public USceneComponent
{
	DECLARE_VELMORA_CLASS(UAudioComponent, USceneComponent)
public:
	UAudioComponent() = default;
	~UAudioComponent() override;

	// Plays as soon as it is registered, when it has a sound.
	bool bAutoActivate = true;
	// Destroys itself once its sound has run out (not after Stop).
	bool bAutoDestroy = false;
	bool bAllowSpatialization = true;

	// A new sound stops the play of the old one.
	void SetSound(USoundBase* NewSound);
	USoundBase* GetSound() const { return Sound.Get(); }
	// Also changes a play that is running. Below 0 is silent.
	void SetVolumeMultiplier(float NewVolumeMultiplier);
	float GetVolumeMultiplier() const { return VolumeMultiplier; }

	// Starts the sound StartTime seconds in, from the start again when it is
	// playing already. Nothing plays without a sound, a world or a device.
	void Play(float StartTime = 0.f);
	void Stop();
	bool IsPlaying() const;

	// Registers this component in InWorld, which must be its own world: the
	// owning actor's registration for an owned one, the world's for one
	// without an owner. False when it is not registered afterwards.
	bool RegisterComponentWithWorld(UWorld* InWorld);

	void DestroyComponent(bool bPromoteChildren = false) override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

protected:
	void OnRegister() override;
	void OnUnregister() override;

private:
	TObjectPtr<USoundBase> Sound;
	float VolumeMultiplier = 1.f;
	FAudioVoiceId Voice = 0;
	bool bRegisteredWithoutOwner = false;

	void Finished();
};
