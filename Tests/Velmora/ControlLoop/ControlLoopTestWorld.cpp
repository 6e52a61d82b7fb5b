/*
 * Runs the real control loop against a local server process and reads back what the loop sent.
 * SetState turns JSON into the state object, Step copies it into the connection before each tick,
 * and the commands that result travel to the server, from which Commands fetches them. Socket
 * events are handled only inside Deliver, that is, while joining and while waiting for a marker.
 * Whatever these events change in the connection's state, the next Step overwrites, so a state
 * must be set before the first Step.
 */
#include "ControlLoopTestWorld.h"

#include "Core/Async/TaskGraph.h"
#include "Core/HAL/PlatformMisc.h"
#include "Core/Misc/Paths.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Json/JsonSerializer.h"
#include "SkarvelKlangPlayer.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace
{
FString FromUtf8(const std::string& Text)
{
	FString Out;
	FString::FromUtf8(Text, Out);
	return Out;
}

// Delivers the socket's events until Done holds or a few seconds have passed.
template <typename DoneType>
bool Deliver(DoneType&& Done, double Seconds = 5.0)
{
	// The deadline uses the real clock, because the fake platform clock stands still while this
	// loop waits and would never reach it.
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
	while (std::chrono::steady_clock::now() < Deadline)
	{
		// Pending events run before the check, so Done sees what has just arrived.
		FGameThreadTasks::RunPending();
		if (Done())
		{
			return true;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
	}
	return false;
}
} // namespace

void FControlLoopTest::SetUp()
{
	ASSERT_FALSE(Temp.Path().empty());
	const FString Root = FromUtf8(Temp.Path());
	const FString Content = Root / TEXT("content");
	// This also creates Raw, which the copy below needs, as copy_file makes no folders.
	std::filesystem::create_directories((Content / TEXT("Raw/scenes")).ToUtf8());
	std::filesystem::copy_file(std::string(VELMORA_SOURCE_DIR) + "/Content/Raw/import-receipt.json",
		(Content / TEXT("Raw/import-receipt.json")).ToUtf8());
	// The id matches the dungeon "ash" that SetState and Step name.
	std::ofstream((Content / TEXT("Raw/scenes/ash.json")).ToUtf8(), std::ios::binary)
		<< R"({"id":"ash","floor_cm":[[0,0,0],[100,0,0],[0,100,0],[100,100,0]]})";
	FPaths::SetProjectContentDir(Content);
	FPlatformTime::SetFakeSeconds(1000.0);
	FSkarvelKlangPlayer::Leeren();

	ASSERT_TRUE(Server.Start({"--tick-ms", "20", "--token", Token}));
	// The environment has to be complete before the world begins play, since the connection has to
	// join this server with this token.
	FPlatformMisc::SetEnvironmentVar(TEXT("SKARVEL_PROFILE_TEST_ROOT"), *(Root / TEXT("profile")));
	FPlatformMisc::SetEnvironmentVar(TEXT("HOME"), *(Root / TEXT("home")));
	FPlatformMisc::SetEnvironmentVar(TEXT("SKARVEL_WS_URL"), *FromUtf8(Server.Url("ws", "/unreal")));
	FPlatformMisc::SetEnvironmentVar(TEXT("SKARVEL_SESSION_TOKEN"), *FromUtf8(Token));

	// Drops an application left by an earlier test, along with any input still queued in it.
	FSlateApplication::Shutdown();
	World = UWorld::CreateWorld();
	GameMode = Cast<ASkarvelPreviewGameMode>(World->SetGameMode(ASkarvelPreviewGameMode::StaticClass()));
	ASSERT_TRUE(GameMode);
	Controller = GameMode->SpawnPlayerController();
	Controller->ClientSetHUD(GameMode->HUDClass);
	Viewport = NewObject<UGameViewportClient>(World);
	World->SetGameViewport(Viewport);
	World->BeginPlay();
	Connection = GameMode->Connection;
	ASSERT_TRUE(Connection);
	ASSERT_TRUE(Deliver([this] {
		// Each check also ticks the world, so the connection gets frames as well as socket events
		// while it joins.
		World->Tick(Frame);
		return Connection->bJoined;
	}));
	SetState(0, 0);
	// The camera settles behind the hero before the test looks at the screen.
	for (int32 Index = 0; Index < 240; ++Index)
	{
		Step();
	}
}

void FControlLoopTest::TearDown()
{
	if (World)
	{
		// The world goes first, while the application, content folder and server it used still
		// exist; the server stops last.
		World->DestroyWorld();
	}
	FSlateApplication::Shutdown();
	FSkarvelKlangPlayer::Leeren();
	FPlatformTime::UseRealClock();
	FPaths::SetProjectContentDir(FString());
	Server.Stop();
}

void FControlLoopTest::SetState(double A, double B, const std::string& Enemies, const std::string& Objects)
{
	const std::string Json = "{\"self\":{\"id\":\"p1\",\"pos\":[" + std::to_string(A) + "," + std::to_string(B)
		+ "],\"equipment\":{\"hand_r\":\"schwert-1\"}},\"dungeon\":\"ash\",\"run\":1,\"enemies\":" + Enemies
		+ ",\"objects\":" + Objects + "}";
	// Cleared first, so that JSON that fails to parse leaves a null state for the assertion to
	// catch instead of the previous one.
	State.Reset();
	FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FromUtf8(Json)), State);
	ASSERT_TRUE(State);
}

void FControlLoopTest::Step(float DeltaSeconds)
{
	TSharedPtr<FJsonObject> Self = State->GetObjectField(TEXT("self"));
	const TArray<TSharedPtr<FJsonValue>> Pos = Self->GetArrayField(TEXT("pos"));
	Connection->State = State;
	// The server's second axis is world X reversed and its first is world Y, in units of 100 cm:
	// [3, 4] becomes (-400, 300, 0).
	Connection->SelfPosition = FVector(-100.0 * Pos[1]->AsNumber(), 100.0 * Pos[0]->AsNumber(), 0.0);
	Connection->bHasSelfPos = true;
	Connection->Dungeon = TEXT("ash");
	// Queued input is pumped before the tick so that it counts in this frame. EndFrame comes last,
	// once the tick and the drawing have seen this frame's presses.
	App().PumpEvents();
	FPlatformTime::AdvanceFakeSeconds(DeltaSeconds);
	World->Tick(DeltaSeconds);
	Viewport->Draw();
	Controller->PlayerInput->EndFrame();
}

void FControlLoopTest::Click(double X, double Y)
{
	// Press and release fall into separate frames, so the loop sees the button held for one frame.
	PointerAt(X, Y);
	App().QueueMouseButtonEvent(EKeys::LeftMouseButton, ESlateInputEvent::Pressed, FVector2D(X, Y));
	Step();
	App().QueueMouseButtonEvent(EKeys::LeftMouseButton, ESlateInputEvent::Released, FVector2D(X, Y));
	Step();
}

FVector2D FControlLoopTest::ScreenOfEnemy(double A, double B) const
{
	FVector2D Screen;
	// Uses the same axis swap as Step, at a height of 85 cm above the floor.
	EXPECT_TRUE(Controller->ProjectWorldLocationToScreen(FVector(-100.0 * B, 100.0 * A, 85.0), Screen, true));
	return Screen;
}

std::vector<FJson> FControlLoopTest::Commands()
{
	const TSharedPtr<FJsonObject> Marker = MakeShared<FJsonObject>();
	Marker->SetNumberField(TEXT("n"), ++MarkerCount);
	Connection->Command(TEXT("marker"), Marker);
	std::vector<FJson> Recorded;
	const int32 Markers = MarkerCount;
	const bool bArrived = Deliver([&] {
		Recorded = RecordedOf(Server.Port(), "command");
		// Markers of earlier calls stay recorded, so the second call waits for two of them. For
		// the same reason the returned list holds all commands since the join, not just those
		// since the last call.
		return std::count_if(Recorded.begin(), Recorded.end(), [](const FJson& C) { return C["kind"] == "marker"; }) >= Markers;
	});
	EXPECT_TRUE(bArrived);
	std::vector<FJson> Loop;
	for (const FJson& Command : Recorded)
	{
		if (Command["kind"] != "marker")
		{
			Loop.push_back(Command);
		}
	}
	return Loop;
}

int32 FControlLoopTest::Footsteps() const
{
	// Snapshots from the server play their own sounds too; only steps count.
	return Log.Count(TEXT("SKARVEL_SCHRITT "));
}
