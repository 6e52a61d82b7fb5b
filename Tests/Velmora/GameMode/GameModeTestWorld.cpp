/*
 * Gives each game-mode test a temporary root folder and a world of its own. SetUp points content,
 * profile and home below Root and sets the fake clock; TearDown destroys the world and puts the
 * clock and content folder back. Start is the usual way in: it sets the command line, makes the
 * world with its player controller and then begins play. The writers put JSON below the same Root.
 */
#include "GameModeTestWorld.h"

#include "Core/HAL/FileManager.h"
#include "Core/HAL/PlatformMisc.h"
#include "Core/Misc/CommandLine.h"
#include "Core/Misc/Paths.h"
#include "Engine/ActorIterator.h"
#include "Engine/GameFramework/GameModeBase.h"
#include "SkarvelKlangPlayer.h"

#include <fstream>

void FGameModeTest::SetUp()
{
	// With an empty Root the paths below would leave the temporary folder, so setup stops before
	// it creates or redirects anything.
	ASSERT_FALSE(Root.IsEmpty());
	FPaths::SetProjectContentDir(Root / TEXT("content"));
	IFileManager::Get().MakeDirectory(*(Root / TEXT("content/Raw/scenes")), true);
	FPlatformMisc::SetEnvironmentVar(TEXT("SKARVEL_PROFILE_TEST_ROOT"), *(Root / TEXT("profile")));
	FPlatformMisc::SetEnvironmentVar(TEXT("HOME"), *(Root / TEXT("home")));
	FPlatformTime::SetFakeSeconds(StartSeconds);
	FSkarvelKlangPlayer::Leeren();
}

void FGameModeTest::TearDown()
{
	FSkarvelKlangPlayer::Leeren();
	// World stays null in a test that never called Start or MakeWorld.
	if (World)
	{
		World->DestroyWorld();
	}
	FPlatformTime::UseRealClock();
	FPaths::SetProjectContentDir(FString());
}

void FGameModeTest::MakeWorld()
{
	World = UWorld::CreateWorld();
	GameMode = Cast<ASkarvelPreviewGameMode>(World->SetGameMode(ASkarvelPreviewGameMode::StaticClass()));
	ASSERT_TRUE(GameMode);
	GameMode->SpawnPlayerController();
}

void FGameModeTest::Start(const TCHAR* CommandLine)
{
	// Set before the world exists, so code that runs while the game mode is made or begun already
	// sees this command line.
	FCommandLine::Set(CommandLine);
	MakeWorld();
	World->BeginPlay();
}

std::string FGameModeTest::Scene(const std::string& Id, const std::vector<FIntPoint>& Cells, const std::string& Extra)
{
	// Extra goes right behind the id, so it has to bring its own leading comma. Cells become
	// centimetres at 100 per cell: "ash" with (0,0) and (1,0) gives
	// {"id":"ash","floor_cm":[[0,0,0],[100,0,0]]}.
	std::string Json = "{\"id\":\"" + Id + "\"" + Extra + ",\"floor_cm\":[";
	for (size_t Index = 0; Index < Cells.size(); ++Index)
	{
		Json += (Index ? ",[" : "[") + std::to_string(Cells[Index].X * 100) + "," + std::to_string(Cells[Index].Y * 100) + ",0]";
	}
	return Json + "]}";
}

std::vector<FIntPoint> FGameModeTest::Block(int32 X0, int32 Y0, int32 Width, int32 Height)
{
	std::vector<FIntPoint> Cells;
	for (int32 X = X0; X < X0 + Width; ++X)
	{
		for (int32 Y = Y0; Y < Y0 + Height; ++Y)
		{
			Cells.push_back(FIntPoint(X, Y));
		}
	}
	return Cells;
}

void FGameModeTest::WriteRegion(const std::string& FileName, const std::string& Json) const
{
	// The stream is a temporary, so the file is flushed and closed when the statement ends and can
	// be read right after the call.
	std::ofstream((Root / TEXT("content/Raw/scenes")).ToUtf8() + "/" + FileName, std::ios::binary) << Json;
}

void FGameModeTest::WriteShared(const std::string& Json) const
{
	std::ofstream((Root / TEXT("content/Raw/scenes.json")).ToUtf8(), std::ios::binary) << Json;
}

void FGameModeTest::PlantProfile(const std::string& Json) const
{
	IFileManager::Get().MakeDirectory(*(Root / TEXT("profile")), true);
	std::ofstream((Root / TEXT("profile/profile_online_1.json")).ToUtf8(), std::ios::binary) << Json;
}

// Plain actors that carry components: the landscape containers.
int32 FGameModeTest::ActorsWithComponents() const
{
	int32 Count = 0;
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		// Compares the exact class instead of asking for a kind of AActor, because every actor
		// would pass the latter.
		if (It->GetClass() == AActor::StaticClass() && !It->IsActorBeingDestroyed() && !It->GetInstanceComponents().IsEmpty())
		{
			++Count;
		}
	}
	return Count;
}
