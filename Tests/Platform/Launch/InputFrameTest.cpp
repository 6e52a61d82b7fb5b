/*
 * Follows one key press from the presenter's event pump through the Slate application to the
 * player controller, where an actor reads it in its tick. Two frames are run, and the actor's
 * journal lines tell a fresh press from a held key.
 */
#include "TestGame.h"

#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "Launch/EngineLoop.h"
#include "Slate/Application/SlateApplication.h"
#include "Slate/Widgets/GameViewport.h"

#include <gtest/gtest.h>

namespace
{
// Stands where the window would: presses SpaceBar in the first frame.
class FTypingPresenter final : public IPresenter
{
public:
	int32 Frame = 0;
	void PumpEvents() override
	{
		// No release is ever queued, so the key is still down in the second frame.
		if (++Frame == 1) FSlateApplication::Get().QueueKeyEvent(EKeys::SpaceBar, ESlateInputEvent::Pressed);
	}
	void Present(const UGameViewportClient&) override {}
};

// Reads the key in its tick, as the game mode's control loop does.
class AKeyReader : public AActor
{
	DECLARE_VELMORA_CLASS(AKeyReader, AActor)
public:
	AKeyReader() { PrimaryActorTick.bCanEverTick = true; }
	void Tick(float DeltaSeconds) override
	{
		Super::Tick(DeltaSeconds);
		const APlayerController* Controller = GetWorld()->GetFirstPlayerController();
		// std::to_string turns each bool into 0 or 1, giving lines such as "down=1 pressed=0".
		FTestGame::Add("down=" + std::to_string(Controller->IsInputKeyDown(EKeys::SpaceBar))
			+ " pressed=" + std::to_string(Controller->WasInputKeyJustPressed(EKeys::SpaceBar)));
	}
};
} // namespace

IMPLEMENT_VELMORA_CLASS(AKeyReader, "/Script/VelmoraLaunchTests") {}

TEST(EngineLoopInput, APressIsJustPressedInTheFrameItArrivesAndHeldAfterwards)
{
	// The application is shared by the whole process, so it is shut down here and again at the end
	// to keep keys and focus from passing between tests.
	FSlateApplication::Shutdown();
	FTestGame::Reset();
	FLaunchSettings Settings;
	Settings.FixedStep = 0.125;
	FEngineLoop Loop(Settings, MakeUnique<FTypingPresenter>());
	Loop.Init(ATestGameMode::StaticClass());
	EXPECT_EQ(FSlateApplication::Get().GetGameViewport(), Loop.GetViewport()->GetGameViewportWidget())
		<< "the viewport's widget is the widget root";
	Loop.GetWorld()->SpawnActor<AKeyReader>();
	FTestGame::Journal().clear();

	Loop.Tick();
	Loop.Tick();
	std::vector<std::string> Reads;
	for (const std::string& Line : FTestGame::Journal())
	{
		// Searching backwards from position 0 can only match at the start of the line. This drops
		// the lines of the game mode, its actors and the HUD.
		if (Line.rfind("down=", 0) == 0) Reads.push_back(Line);
	}
	EXPECT_EQ(Reads, (std::vector<std::string>{"down=1 pressed=1", "down=1 pressed=0"}));
	Loop.Exit();
	FSlateApplication::Shutdown();
}
