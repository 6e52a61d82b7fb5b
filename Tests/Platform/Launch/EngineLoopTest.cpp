/*
 * Runs the engine loop with the test game and compares the journal, which shows the order of
 * start, frame and exit steps. Each test resets the shared journal before it builds a loop, then
 * calls Init, Tick and Exit in that order. Time advances by a fixed step, so frame counts and
 * world time come out exact.
 */
#include "TestGame.h"

#include "Core/Async/TaskGraph.h"
#include "Engine/World.h"
#include "Launch/EngineLoop.h"

#include <gtest/gtest.h>

namespace
{
using FLines = std::vector<std::string>;

// Stands where the window would: reports its two steps, and posts a task at
// the start of the frame as the network threads do.
class FRecordingPresenter final : public IPresenter
{
public:
	// Journals itself before posting, so "Task" right after "PumpEvents" shows that posted tasks
	// run in the same frame, once events are pumped.
	void PumpEvents() override
	{
		FTestGame::Add("PumpEvents");
		FGameThreadTasks::Post([] { FTestGame::Add("Task"); });
	}
	void Present(const UGameViewportClient&) override { FTestGame::Add("Present"); }
};

// The callers pass 0.125, which binary floating point holds exactly, so adding steps brings no
// rounding.
FLaunchSettings FixedStep(double Step)
{
	FLaunchSettings Settings;
	Settings.FixedStep = Step;
	return Settings;
}
} // namespace

TEST(EngineLoop, StartBuildsTheSessionBeforePlayBegins)
{
	FTestGame::Reset();
	FEngineLoop Loop(FixedStep(0.125), MakeUnique<FNullPresenter>());
	Loop.Init(ATestGameMode::StaticClass());
	// "BeginPlay A" comes before "Spawned A" because an actor spawned during play begins play
	// inside SpawnActor.
	EXPECT_EQ(
		FTestGame::Journal(), (FLines{"BeginPlay GameMode ready=1", "BeginPlay A", "Spawned A", "BeginPlay B", "Spawned B"}));
	EXPECT_TRUE(Cast<ATestGameMode>(Loop.GetWorld()->GetAuthGameMode()));
	EXPECT_EQ(Loop.Exit(), 0);
}

TEST(EngineLoop, AFrameRunsEventsTasksWorldHudAndPresentInThatOrder)
{
	FTestGame::Reset();
	FLaunchSettings Settings = FixedStep(0.125);
	Settings.ViewportSize = FIntPoint(640, 360);
	FEngineLoop Loop(Settings, MakeUnique<FRecordingPresenter>());
	Loop.Init(ATestGameMode::StaticClass());
	AActor* Short = Loop.GetWorld()->SpawnActor<ATestTicker>(FActorSpawnParameters{FName(TEXT("Short")), nullptr});
	// The life span equals one step, so Short still ticks once and then ends within the same
	// frame, before the HUD is drawn.
	Short->SetLifeSpan(0.125f);
	FTestGame::Journal().clear();

	Loop.Tick();
	EXPECT_EQ(FTestGame::Journal(),
		(FLines{"PumpEvents", "Task", "Timer", "Tick GameMode", "Tick A", "Tick B", "Tick Short", "EndPlay Short",
			"DrawHUD 640x360", "Present"}));
	EXPECT_DOUBLE_EQ(Loop.GetWorld()->GetTimeSeconds(), 0.125);
	Loop.Exit();
}

TEST(EngineLoop, EndsOnAnExitRequestOrALimitAndEndsPlayOnExit)
{
	FTestGame::Reset();
	FTestGame::ExitAtFrame = 2;
	FTestGame::ExitStatus = 4;
	FLaunchSettings Settings = FixedStep(0.125);
	// Only a backstop: the request in the second tick should end the loop long before 100 frames.
	Settings.MaxFrames = 100;
	FEngineLoop Loop(Settings, MakeUnique<FNullPresenter>());
	Loop.Init(ATestGameMode::StaticClass());
	while (!Loop.ShouldExit()) Loop.Tick();
	EXPECT_EQ(Loop.GetFrameCount(), 2);
	FTestGame::Journal().clear();
	EXPECT_EQ(Loop.Exit(), 4);
	EXPECT_EQ(FTestGame::Journal(), (FLines{"EndPlay GameMode", "EndPlay A", "EndPlay B"}));

	// Also clears the exit request left by the first loop, which would otherwise still stand for
	// the second.
	FTestGame::Reset();
	Settings.MaxFrames = 0;
	// With no frame limit, time alone ends the run: 0.5 / 0.125 = 4 frames.
	Settings.MaxSeconds = 0.5;
	FEngineLoop Limited(Settings, MakeUnique<FNullPresenter>());
	Limited.Init(ATestGameMode::StaticClass());
	while (!Limited.ShouldExit()) Limited.Tick();
	EXPECT_EQ(Limited.GetFrameCount(), 4);
	EXPECT_EQ(Limited.Exit(), 0);
}
