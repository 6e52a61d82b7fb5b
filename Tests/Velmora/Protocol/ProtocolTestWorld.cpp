/*
 * Builds the surroundings of a protocol test, moves them forward and takes them down again. SetUp
 * prepares folders, clock, server and environment before the base class sets up its part, and
 * TearDown undoes this starting with the base. Join and AwaitSnapshots wait through PumpUntil,
 * which runs pending game thread tasks and ticks the world. Control and RecordedOf talk to the
 * server through its port.
 */
#include "ProtocolTestWorld.h"

#include "Core/Async/TaskGraph.h"
#include "Core/HAL/PlatformMisc.h"
#include "Core/Misc/Paths.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

FString FromUtf8(const std::string& Text)
{
	FString Out;
	FString::FromUtf8(Text, Out);
	return Out;
}

void FProtocolTest::SetUp()
{
	ASSERT_FALSE(Temp.Path().empty());
	Root = FromUtf8(Temp.Path());
	ContentFolder = Root / TEXT("content");
	std::filesystem::create_directories((ContentFolder / TEXT("Raw")).ToUtf8());
	std::filesystem::copy_file(std::string(VELMORA_SOURCE_DIR) + "/Content/Raw/import-receipt.json",
		(ContentFolder / TEXT("Raw/import-receipt.json")).ToUtf8());

	FPaths::SetProjectContentDir(ContentFolder);
	FPlatformTime::SetFakeSeconds(StartSeconds);

	// The server has to run before ServerAddress is called below, since the address is taken from
	// the started process.
	ASSERT_TRUE(Server.Start({"--tick-ms", "20", "--token", Token}));
	SetEnv(TEXT("SKARVEL_PROFILE_TEST_ROOT"), *(Root / TEXT("profile")));
	SetEnv(TEXT("HOME"), *(Root / TEXT("home")));
	SetEnv(TEXT("SKARVEL_WS_URL"), *ServerAddress());
	SetEnv(TEXT("SKARVEL_SESSION_TOKEN"), *FromUtf8(Token));

	// Runs last, so that the base class finds the folders, the fake clock and the environment
	// already in place.
	FLauncherSessionTest::SetUp();
}

void FProtocolTest::TearDown()
{
	FLauncherSessionTest::TearDown();
	FPlatformTime::UseRealClock();
	FPaths::SetProjectContentDir(FString());
	Server.Stop();
}

ASkarvelServerConnection* FProtocolTest::Spawn()
{
	return World->SpawnActor<ASkarvelServerConnection>();
}

bool FProtocolTest::PumpUntil(const TFunction<bool()>& Done, double Seconds)
{
	// Measured on the real clock: the fake one stands still during the loop, so a deadline on it
	// would not pass.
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
	// Counts from the LastSeq at the time of the call: at 5 with Count 2 it waits for 7.
	const int64 Target = Connection->LastSeq + Count;
	return PumpUntil([Connection, Target] { return Connection->LastSeq >= Target; });
}

void FProtocolTest::SetEnv(const TCHAR* Name, const TCHAR* Value)
{
	FPlatformMisc::SetEnvironmentVar(Name, Value);
}

FString FProtocolTest::ServerAddress() const
{
	return FromUtf8(Server.Url("ws", "/unreal"));
}

void FProtocolTest::WriteReceipt(const std::string& Json) const
{
	std::ofstream((ContentFolder / TEXT("Raw/import-receipt.json")).ToUtf8(), std::ios::binary | std::ios::trunc) << Json;
}

FJson FProtocolTest::Control(const std::string& Path, const FJson& Body)
{
	return ControlPost(Server.Port(), Path, Body);
}

std::vector<FJson> FProtocolTest::RecordedOf(const std::string& What)
{
	// The leading colons reach the free function; without them the lookup would stop at this
	// member, which takes one argument.
	return ::RecordedOf(Server.Port(), What);
}
