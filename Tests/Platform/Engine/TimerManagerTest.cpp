/*
 * Checks at which tick timers call back, and what clearing, replacing or losing their object does
 * to them. Most tests drive a bare manager through a clock that notes the step number of a call.
 * The last one uses a world's own manager with timers bound to actors, and reads the calls from
 * the journal.
 */
#include "TestActors.h"

#include "Engine/TimerManager.h"

#include <gtest/gtest.h>

namespace
{
// Ticks the manager in steps and records at which step each call came.
struct FTimerClock
{
	FTimerManager Timers;
	std::vector<int32> CallsAt;
	int32 Step = 0;

	void Run(int32 Steps, float Delta)
	{
		for (int32 Index = 0; Index < Steps; ++Index)
		{
			// Raised before the tick, so a call made in the first tick is recorded as step 1.
			++Step;
			Timers.Tick(Delta);
		}
	}
	TFunction<void()> Recorder()
	{
		// The callback holds a pointer to this clock, so the clock must stay in place while its
		// timers can fire.
		return [this] { CallsAt.push_back(Step); };
	}
};
} // namespace

TEST(TimerManager, FiresAtRateWithFirstDelayAndLoop)
{
	struct FCase
	{
		const char* What;
		float Rate;
		bool bLoop;
		float FirstDelay;
		std::vector<int32> Expected;
	};
	// Ten steps of 0.125, a fraction that floats hold exactly, as they do the rates. 0.375 is
	// three steps; a delay of 0.25 and then 0.625 gives steps 2 and 7, with 12 out of reach;
	// 0.0625 fits twice into a step. A first delay of -1 means the rate is used.
	const FCase Cases[] = {
		{"once after the rate", 0.375f, false, -1.f, {3}},
		{"looping at the rate", 0.375f, true, -1.f, {3, 6, 9}},
		{"first delay, then the rate", 0.625f, true, 0.25f, {2, 7}},
		{"a first delay of zero fires on the next tick", 1.0f, false, 0.f, {1}},
		{"a frame over several periods calls once per period", 0.0625f, true, -1.f,
			{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		FTimerClock Clock;
		FTimerHandle Handle;
		Clock.Timers.SetTimer(Handle, Clock.Recorder(), Case.Rate, Case.bLoop, Case.FirstDelay);
		Clock.Run(10, 0.125f);
		EXPECT_EQ(Clock.CallsAt, Case.Expected);
		EXPECT_EQ(Clock.Timers.IsTimerActive(Handle), Case.bLoop);
	}
}

TEST(TimerManager, ZeroRateClearsAndSettingAgainReplaces)
{
	FTimerClock Clock;
	FTimerHandle Handle;
	Clock.Timers.SetTimer(Handle, Clock.Recorder(), 0.125f, true);
	Clock.Timers.SetTimer(Handle, Clock.Recorder(), 0.f, true);
	EXPECT_FALSE(Handle.IsValid());
	Clock.Run(3, 0.125f);
	EXPECT_TRUE(Clock.CallsAt.empty());

	Clock.Timers.SetTimer(Handle, Clock.Recorder(), 0.125f, true);
	Clock.Timers.SetTimer(Handle, Clock.Recorder(), 0.25f, true);
	Clock.Run(4, 0.125f);
	// The clock already stands at step 3, and 0.25 takes two steps: 5 and 7. Had the replaced
	// timer lived on, 4 and 6 would show up too.
	EXPECT_EQ(Clock.CallsAt, (std::vector<int32>{5, 7}));
}

TEST(TimerManager, CallbacksMaySetAndClearTimersIncludingTheirOwn)
{
	FTimerClock Clock;
	FTimerHandle Own;
	FTimerHandle Other;
	FTimerHandle Added;
	int32 OwnCalls = 0;
	// Due at 0.1875, between steps 1 and 2, so Own, firing in step 1, clears it before its first
	// call.
	Clock.Timers.SetTimer(Other, Clock.Recorder(), 0.125f, true, 0.1875f);
	Clock.Timers.SetTimer(
		Own,
		[&] {
			++OwnCalls;
			Clock.Timers.ClearTimer(Own);
			Clock.Timers.ClearTimer(Other);
			Clock.Timers.SetTimer(Added, Clock.Recorder(), 0.125f, false);
		},
		0.125f, true);

	Clock.Run(4, 0.125f);
	EXPECT_EQ(OwnCalls, 1);
	EXPECT_FALSE(Clock.Timers.IsTimerActive(Own));
	// The timer added in step 1 is not due in the same tick.
	EXPECT_EQ(Clock.CallsAt, (std::vector<int32>{2}));
}

TEST(TimerManager, ObjectTimersStopWhenTheObjectIsDestroyed)
{
	FJournal::Clear();
	UWorld* World = UWorld::CreateWorld();
	ARecordingActor* Waiting = World->SpawnActor<ARecordingActor>(FActorSpawnParameters{FName(TEXT("Waiting")), nullptr});
	World->BeginPlay();
	ARecordingActor* Playing = World->SpawnActor<ARecordingActor>(FActorSpawnParameters{FName(TEXT("Playing")), nullptr});
	// Made without a spawn, so it never begins or ends play. Its timer has to stop because the
	// object itself became invalid.
	ARecordingActor* Unstarted = NewObject<ARecordingActor>(World, ARecordingActor::StaticClass(), TEXT("Unstarted"));
	FTimerManager& Timers = World->GetTimerManager();
	FTimerHandle OnPlaying, OnUnstarted, OnWaiting;
	Timers.SetTimer(OnPlaying, Playing, &ARecordingActor::Ping, 0.125f, true);
	Timers.SetTimer(OnUnstarted, Unstarted, &ARecordingActor::Ping, 0.125f, true);
	Timers.SetTimer(OnWaiting, Waiting, &ARecordingActor::Ping, 0.125f, true);
	// With both ticks off, the journal of the coming frame holds nothing but pings.
	Waiting->SetActorTickEnabled(false);
	Playing->SetActorTickEnabled(false);

	Playing->Destroy();
	EXPECT_FALSE(Timers.IsTimerActive(OnPlaying)) << "end of play clears the actor's timers";
	Unstarted->MarkAsGarbage();
	FJournal::Clear();
	World->Tick(0.125f);
	EXPECT_EQ(FJournal::Lines(), (std::vector<std::string>{"Ping Waiting"}));
	EXPECT_FALSE(Timers.IsTimerActive(OnUnstarted));

	// Ending the world ends play before the timers go, and no timer runs during it.
	World->DestroyWorld();
	// The looping timer on Waiting is still set at this point, so a call during shutdown would
	// leave a Ping as the last line.
	EXPECT_EQ(FJournal::Lines().back(), "EndPlay Waiting Quit");
}
