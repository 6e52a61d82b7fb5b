// End to end with the local game server: the connection joins with a known
// token and mirrors the start region, whose enemies roam, whose residents
// cast and shoot, and whose hazard and traces come and go.

#include "ServerConnectionTestAccess.h"
#include "ServerProcess.h"
#include "SkarvelAreaEffectActor.h"
#include "SkarvelEntityActor.h"
#include "SkarvelLootActor.h"
#include "SkarvelServerConnection.h"
#include "TempFolder.h"
#include "TestEnvironment.h"

#include "Core/Async/TaskGraph.h"
#include "Core/Function.h"
#include "Core/HAL/PlatformMisc.h"
#include "Core/Log.h"
#include "Core/Misc/Paths.h"
#include "Engine/World.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace
{
FString FromUtf8(const std::string& Text)
{
	FString Out;
	FString::FromUtf8(Text, Out);
	return Out;
}

// Each test gets its own server process, temporary folder and world. SetUp ends once the
// connection has joined, so the test bodies can begin with a mirrored player.
class WorldMirrorTest : public ::testing::Test
{
protected:
	FServerProcess Server;
	FTempFolder Temp;
	FTestEnvironment Environment;
	FLogCapture Log;
	UWorld* World = nullptr;
	ASkarvelServerConnection* Connection = nullptr;

	void SetUp() override
	{
		ASSERT_FALSE(Temp.Path().empty());
		const FString Root = FromUtf8(Temp.Path());
		const FString Content = Root / TEXT("content");
		// copy_file does not create folders, so the target folder has to exist first.
		std::filesystem::create_directories((Content / TEXT("Raw")).ToUtf8());
		std::filesystem::copy_file(std::string(VELMORA_SOURCE_DIR) + "/Content/Raw/import-receipt.json",
			(Content / TEXT("Raw/import-receipt.json")).ToUtf8());
		FPaths::SetProjectContentDir(Content);
		// Must run before Server.Url is asked below. The token given here is the one the
		// connection later presents.
		ASSERT_TRUE(Server.Start({"--tick-ms", "20", "--token", "spiegel-token"}));
		// Profile and home both point into the temporary folder, which keeps the run away from the
		// user's own files.
		FPlatformMisc::SetEnvironmentVar(TEXT("SKARVEL_PROFILE_TEST_ROOT"), *(Root / TEXT("profile")));
		FPlatformMisc::SetEnvironmentVar(TEXT("HOME"), *(Root / TEXT("home")));
		FPlatformMisc::SetEnvironmentVar(TEXT("SKARVEL_WS_URL"), *FromUtf8(Server.Url("ws", "/unreal")));
		FPlatformMisc::SetEnvironmentVar(TEXT("SKARVEL_SESSION_TOKEN"), TEXT("spiegel-token"));
		World = UWorld::CreateWorld();
		World->BeginPlay();
		// Comes after the content folder and all variables are set, as this fixture hands the
		// connection its address and token in no other way.
		Connection = World->SpawnActor<ASkarvelServerConnection>();
		// Joining alone is not enough; the player's own position must have arrived too.
		ASSERT_TRUE(PumpUntil([this] { return Connection->bJoined && Connection->bHasSelfPos; }));
	}
	void TearDown() override
	{
		// gtest calls TearDown even when an ASSERT ended SetUp early, and then there may be no
		// world yet.
		if (World)
		{
			// The world and its connection go before the server is stopped, so no live connection
			// sees its server vanish.
			World->DestroyWorld();
		}
		// The content folder is a setting of the whole process and would otherwise still name a
		// deleted folder.
		FPaths::SetProjectContentDir(FString());
		Server.Stop();
	}

	// Each pass runs the waiting game-thread tasks, ticks the world and only then asks Done, so
	// the condition is checked after at least one tick. The limit is real time, while the world
	// advances 1/60 second per pass with a pause of just 2 ms, so world time can run several times
	// faster than the clock. False means the time ran out.
	bool PumpUntil(const TFunction<bool()>& Done, double Seconds = 8.0)
	{
		const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
		while (std::chrono::steady_clock::now() < Deadline)
		{
			FGameThreadTasks::RunPending();
			World->Tick(1.f / 60.f);
			if (Done())
			{
				return true;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
		}
		return false;
	}

	TMap<FString, TObjectPtr<ASkarvelEntityActor>>& Entities()
	{
		// A reference to the live map, so a waiting condition sees entries come and go.
		return FSkarvelServerConnectionTestAccess::Entities(*Connection);
	}
};
} // namespace

TEST_F(WorldMirrorTest, TheStartRegionAppearsAndItsEnemiesRoam)
{
	// Waits for one enemy; the other entities are then expected without further waiting.
	ASSERT_TRUE(PumpUntil([this] { return Entities().Contains(TEXT("enemies:3")); }));
	for (const TCHAR* Key : {TEXT("players:p1"), TEXT("players:npc1"), TEXT("players:npc2"), TEXT("enemies:0"), TEXT("enemies:1"),
			 TEXT("enemies:2"), TEXT("objects:chest1"), TEXT("objects:portal"), TEXT("summons:1")})
	{
		EXPECT_TRUE(Entities().Contains(Key)) << FString(Key).ToUtf8();
	}
	ASkarvelEntityActor* Wolf = Entities()[TEXT("enemies:2")];
	// A copy, because the actor's own target changes while the world is pumped.
	const FVector Before = Wolf->TargetLocation;
	EXPECT_TRUE(PumpUntil([Wolf, Before] { return !Wolf->TargetLocation.Equals(Before, 1.0); })) << "the wolf walks its round";
	// Compares pointers: a new position must move the existing actor, not replace it.
	EXPECT_EQ(Entities()[TEXT("enemies:2")], Wolf) << "and keeps its actor";
}

TEST_F(WorldMirrorTest, ResidentsShootAndCastAndTheGroundShowsAreas)
{
	EXPECT_TRUE(PumpUntil([this] { return !Connection->Projectiles.IsEmpty(); }, 10.0)) << "the resident ranger's arrows fly";
	EXPECT_TRUE(PumpUntil([this] { return !Connection->AreaEffects.IsEmpty(); }, 10.0)) << "the hazard or a frost trace";
	int32 Live = 0;
	for (const TWeakObjectPtr<ASkarvelAreaEffectActor>& Effect : Connection->AreaEffects)
	{
		// The list holds weak pointers, so an actor that is already gone counts as 0.
		Live += Effect.IsValid() ? Effect->Effects.Num() : 0;
	}
	EXPECT_LE(Live, 17);
	EXPECT_GT(Connection->LastEventSeq, 0);
}

TEST_F(WorldMirrorTest, AnOpenedChestDropsLootThatFliesAndIsTakenIn)
{
	const TSharedPtr<FJsonObject> Data = MakeShared<FJsonObject>();
	Data->SetStringField(TEXT("object"), TEXT("chest1"));
	Connection->Command(TEXT("interact"), Data);
	// Refers to the connection's own map, so the two waits below see the drop appear and then
	// leave.
	TMap<FString, TObjectPtr<ASkarvelLootActor>>& Loot = FSkarvelServerConnectionTestAccess::LootDrops(*Connection);
	ASSERT_TRUE(PumpUntil([&Loot] { return !Loot.IsEmpty(); }));
	// Weak, so that it does not keep the actor alive and can show at the end that it was
	// destroyed. It has to be taken now, while the map still holds the drop.
	const TWeakObjectPtr<ASkarvelLootActor> Drop = Loot.begin()->Value.Get();
	EXPECT_TRUE(Drop->bBuilt);
	EXPECT_TRUE(PumpUntil([&Loot] { return Loot.IsEmpty(); }, 10.0)) << "the server takes it into the inventory";
	// The condition holds at once, so this is a single extra pass, which lets the world finish
	// removing the actor.
	PumpUntil([] { return true; });
	EXPECT_FALSE(Drop.IsValid());
}
