#include "ProtocolTestWorld.h"

#include "Core/Async/TaskGraph.h"
#include "Core/HAL/FileManager.h"
#include "Core/HAL/PlatformMisc.h"
#include "Core/Misc/CommandLine.h"
#include "Core/Misc/Paths.h"
#include "Engine/GameFramework/GameModeBase.h"
#include "Engine/GameViewportClient.h"
#include "Slate/Application/SlateApplication.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace
{
const TCHAR* const Variables[] = {
	TEXT("SKARVEL_PROFILE_TEST_ROOT"), TEXT("HOME"), TEXT("SKARVEL_API_URL"), TEXT("SKARVEL_WS_URL"),
	TEXT("SKARVEL_SESSION_TOKEN"), TEXT("SKARVEL_NETWORK_PROBE"), TEXT("SKARVEL_DUNGEON_PROBE"), TEXT("SKARVEL_TEST_HERO"),
	TEXT("SKARVEL_TEST_USERNAME"), TEXT("SKARVEL_TEST_PASSWORD"), TEXT("SKARVEL_UPDATE_PROBE"), TEXT("SKARVEL_LOOT_PROBE"),
};
} // namespace

FString FromUtf8(const std::string& Text)
{
	FString Out;
	FString::FromUtf8(Text, Out);
	return Out;
}

void FProtocolTest::SetUp()
{
	std::string Template = "/tmp/velmora-protocol-XXXXXX";
	ASSERT_NE(mkdtemp(Template.data()), nullptr);
	Root = FromUtf8(Template);
	ContentFolder = Root / TEXT("content");
	std::filesystem::create_directories((ContentFolder / TEXT("Raw")).ToUtf8());
	std::filesystem::copy_file(std::string(VELMORA_SOURCE_DIR) + "/Content/Raw/import-receipt.json",
		(ContentFolder / TEXT("Raw/import-receipt.json")).ToUtf8());

	SavedCommandLine = FCommandLine::Get();
	for (const TCHAR* Name : Variables)
	{
		SavedEnvironment.Add(FPlatformMisc::GetEnvironmentVariable(Name));
		FPlatformMisc::SetEnvironmentVar(Name, TEXT(""));
	}
	FCommandLine::Set(TEXT(""));
	FPaths::SetProjectContentDir(ContentFolder);
	FPlatformTime::SetFakeSeconds(StartSeconds);

	ASSERT_TRUE(Server.Start({"--tick-ms", "20", "--token", Token}));
	SetEnv(TEXT("SKARVEL_PROFILE_TEST_ROOT"), *(Root / TEXT("profile")));
	SetEnv(TEXT("HOME"), *(Root / TEXT("home")));
	SetEnv(TEXT("SKARVEL_WS_URL"), *ServerAddress());
	SetEnv(TEXT("SKARVEL_SESSION_TOKEN"), *FromUtf8(Token));

	FSlateApplication::Shutdown();
	World = UWorld::CreateWorld();
	Controller = World->SetGameMode(AGameModeBase::StaticClass())->SpawnPlayerController();
	Viewport = NewObject<UGameViewportClient>(World);
	World->SetGameViewport(Viewport);
	World->BeginPlay();
}

void FProtocolTest::TearDown()
{
	if (World)
	{
		World->DestroyWorld();
	}
	FSlateApplication::Shutdown();
	FPlatformTime::UseRealClock();
	FPaths::SetProjectContentDir(FString());
	FCommandLine::Set(*SavedCommandLine);
	for (int32 Index = 0; Index < SavedEnvironment.Num(); ++Index)
	{
		FPlatformMisc::SetEnvironmentVar(Variables[Index], *SavedEnvironment[Index]);
	}
	Server.Stop();
	IFileManager::Get().DeleteDirectory(*Root, true);
}

ASkarvelServerConnection* FProtocolTest::Spawn()
{
	return World->SpawnActor<ASkarvelServerConnection>();
}

bool FProtocolTest::PumpUntil(const TFunction<bool()>& Done, double Seconds)
{
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
	while (std::chrono::steady_clock::now() < Deadline)
	{
		FGameThreadTasks::RunPending();
		if (World)
		{
			World->Tick(1.f / 60.f);
		}
		if (Done())
		{
			return true;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
	}
	return false;
}

bool FProtocolTest::Join(ASkarvelServerConnection* Connection)
{
	return Connection && PumpUntil([Connection] { return Connection->bJoined; });
}

bool FProtocolTest::AwaitSnapshots(ASkarvelServerConnection* Connection, int32 Count)
{
	const int64 Target = Connection->LastSeq + Count;
	return PumpUntil([Connection, Target] { return Connection->LastSeq >= Target; });
}

void FProtocolTest::SetEnv(const TCHAR* Name, const TCHAR* Value)
{
	FPlatformMisc::SetEnvironmentVar(Name, Value);
}

FString FProtocolTest::ServerAddress() const
{
	return FString::Printf(TEXT("ws://127.0.0.1:%d/unreal"), int32(Server.Port()));
}

void FProtocolTest::WriteReceipt(const std::string& Json) const
{
	std::ofstream((ContentFolder / TEXT("Raw/import-receipt.json")).ToUtf8(), std::ios::binary | std::ios::trunc) << Json;
}

FJson FProtocolTest::Control(const std::string& Path, const FJson& Body)
{
	return ControlPost(Server.Port(), Path, Body);
}

FJson FProtocolTest::Recorded()
{
	return ControlGet(Server.Port(), "/test/recorded")["recorded"];
}

std::vector<FJson> FProtocolTest::RecordedOf(const std::string& What)
{
	std::vector<FJson> Entries;
	for (const FJson& Entry : Recorded())
	{
		if (Entry.value("what", "") == What)
		{
			Entries.push_back(Entry);
		}
	}
	return Entries;
}
