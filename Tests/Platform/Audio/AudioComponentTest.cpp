/*
 * Follows audio components through play, stop, destruction and the loss of their sound, judged by
 * the samples the headless device mixes. Time moves only when a test calls Device.Advance, which
 * appends 22050 samples a second to the mix. Tests therefore start or stop something, advance, and
 * then look at the newest stretch of the mix, the voice count or the list of plays.
 */
#include "AudioTestSupport.h"

#include "Engine/Audio/AudioComponent.h"
#include "Engine/GameFramework/Actor.h"

namespace
{
// Adds a hand-started, non-spatial component to the audio fixture. MakeBed turns off automatic
// activation and destruction before registering, because registering is what starts an
// auto-activating component.
class AudioComponentTest : public AudioTest
{
protected:
	// As the game makes its ambience bed: owned by the world, started by hand.
	UAudioComponent* MakeBed(USoundBase* Sound)
	{
		UAudioComponent* Component = NewObject<UAudioComponent>(World);
		Component->bAutoActivate = false;
		Component->bAutoDestroy = false;
		Component->bAllowSpatialization = false;
		Component->SetSound(Sound);
		EXPECT_TRUE(Component->RegisterComponentWithWorld(World));
		return Component;
	}

	// Looks at the last Count samples of the mix. Count must not exceed the mix's length, or the
	// first index would be negative.
	bool TailIsSilent(int32 Count) const { return CountNonZero(Device.GetMix().Num() - Count, Count) == 0; }
};
} // namespace

TEST_F(AudioComponentTest, ALoopingComponentPlaysUntilStoppedAtTheVolumeItIsGiven)
{
	UAudioComponent* Bed = MakeBed(MakeWave(Constant(8000, 10), true));
	EXPECT_FALSE(Bed->IsPlaying());
	Bed->Play(0.f);
	Device.Advance(2.f);
	EXPECT_TRUE(Bed->IsPlaying());
	// Two seconds are 44100 samples, so the 10-sample wave has to come round 4410 times without a
	// gap.
	EXPECT_EQ(MixSlice(0, 44100), Constant(8000, 44100));

	Bed->SetVolumeMultiplier(0.25f);
	Device.Advance(0.1f);
	// The new volume holds from the first sample mixed after the call: 8000 * 0.25 = 2000.
	EXPECT_EQ(MixSlice(44100, 2205), Constant(2000, 2205));

	Bed->Stop();
	EXPECT_FALSE(Bed->IsPlaying());
	Device.Advance(0.1f);
	EXPECT_TRUE(TailIsSilent(2205));
	EXPECT_EQ(Device.NumVoices(), 0);
}

TEST_F(AudioComponentTest, DestroyingTheComponentEndsItsPlay)
{
	UAudioComponent* Bed = MakeBed(MakeWave(Constant(8000, 10), true));
	Bed->Play();
	Device.Advance(0.1f);
	// The weak pointer lets the test ask about the component after its destruction without
	// touching the object.
	const TWeakObjectPtr<UAudioComponent> Weak(Bed);

	Bed->DestroyComponent();
	EXPECT_FALSE(Weak.IsValid());
	Device.Advance(0.1f);
	EXPECT_TRUE(TailIsSilent(2205));
	// The weak pointer is invalid at once; that the handle no longer resolves is only expected
	// after a world tick.
	World->Tick(0.1f);
	EXPECT_EQ(ResolveObjectHandle(Weak.GetHandle()), nullptr);
}

TEST_F(AudioComponentTest, AComponentMadeWithTheWorldEndsWithIt)
{
	UAudioComponent* Bed = MakeBed(MakeWave(Constant(8000, 10), true));
	Bed->Play();
	const FObjectHandle Handle = Bed->GetHandle();
	Device.Advance(0.1f);

	World->DestroyWorld();
	// Keeps the fixture's destructor from destroying the world a second time.
	World = nullptr;
	EXPECT_EQ(ResolveObjectHandle(Handle), nullptr);
	EXPECT_EQ(Device.NumVoices(), 0);
	Device.Advance(0.1f);
	EXPECT_TRUE(TailIsSilent(2205));
}

TEST_F(AudioComponentTest, AnActorsComponentStopsWhenTheActorIsDestroyed)
{
	World->BeginPlay();
	AActor* Actor = World->SpawnActor<AActor>();
	ASSERT_NE(Actor, nullptr);
	UAudioComponent* Component = NewObject<UAudioComponent>(Actor);
	Component->SetSound(MakeWave(Constant(8000, 10), true));
	Component->RegisterComponent();
	// Nobody called Play: the component activates on its own when registered, as bAutoActivate was
	// left at its default.
	EXPECT_TRUE(Component->IsPlaying());

	Actor->Destroy();
	EXPECT_EQ(Device.NumVoices(), 0);
}

TEST_F(AudioComponentTest, APlayThatRunsOutEndsAndCanTakeItsComponentWithIt)
{
	UAudioComponent* Once = MakeBed(MakeWave(Constant(8000, 100)));
	Once->bAutoDestroy = true;
	Once->Play();
	EXPECT_TRUE(Once->IsPlaying());
	// The step mixes 2205 samples and the wave has 100, so the play runs out within it.
	Device.Advance(0.1f);
	EXPECT_EQ(CountNonZero(0, 2205), 100);
	EXPECT_FALSE(IsValid(Once));

	// Stopped by hand, a component stays.
	UAudioComponent* Kept = MakeBed(MakeWave(Constant(8000, 100)));
	Kept->bAutoDestroy = true;
	Kept->Play();
	// Stopped before anything is mixed, so the wave never runs out and bAutoDestroy does not take
	// effect.
	Kept->Stop();
	Device.Advance(0.1f);
	EXPECT_TRUE(IsValid(Kept));
}

TEST_F(AudioComponentTest, RegisteringStartsAnAutoActivatingComponentWhereItStands)
{
	USoundWaveProcedural* Wave = MakeWave(Constant(8000, 10), true);
	UAudioComponent* Spatial = NewObject<UAudioComponent>(World);
	Spatial->SetSound(Wave);
	Spatial->SetWorldLocation(FVector(400, 500, 60));
	UAudioComponent* Flat = NewObject<UAudioComponent>(World);
	Flat->bAllowSpatialization = false;
	Flat->SetSound(Wave);
	Flat->SetVolumeMultiplier(0.5f);

	UWorld* Other = UWorld::CreateWorld();
	// The component was created in World, so another world refuses it, and the refusal must not
	// start it either.
	EXPECT_FALSE(Spatial->RegisterComponentWithWorld(Other));
	Other->DestroyWorld();
	EXPECT_FALSE(Spatial->IsPlaying());

	EXPECT_TRUE(Spatial->RegisterComponentWithWorld(World));
	EXPECT_TRUE(Flat->RegisterComponentWithWorld(World));
	EXPECT_TRUE(Spatial->IsPlaying());
	EXPECT_TRUE(Flat->IsPlaying());
	// Plays are listed in the order of registration: Spatial first, then Flat.
	const TArray<FAudioPlayRecord>& Plays = Device.GetPlays();
	ASSERT_EQ(Plays.Num(), 2);
	ASSERT_TRUE(Plays[0].Location.IsSet());
	EXPECT_TRUE(Plays[0].Location->Equals(FVector(400, 500, 60)));
	EXPECT_FALSE(Plays[1].Location.IsSet());
	EXPECT_FLOAT_EQ(Plays[1].Volume, 0.5f);
}

TEST_F(AudioComponentTest, AWaveFreedWhilePlayingEndsThePlay)
{
	USoundWaveProcedural* Wave = NewObject<USoundWaveProcedural>(World);
	const TArray<int16> Samples = Constant(8000, 10);
	Wave->bLooping = true;
	// Ten samples of two bytes each.
	Wave->QueueAudio(reinterpret_cast<const uint8*>(Samples.GetData()), 20);
	UAudioComponent* Bed = MakeBed(Wave);
	Bed->Play();
	// Freed before the first Advance, so not one of its samples may reach the mix. The component's
	// sound reads null right away, while its play is checked after the next step.
	FreeObject(Wave);
	EXPECT_EQ(Bed->GetSound(), nullptr);
	Device.Advance(0.1f);
	EXPECT_FALSE(Bed->IsPlaying());
	EXPECT_EQ(CountNonZero(0, 2205), 0);
}
