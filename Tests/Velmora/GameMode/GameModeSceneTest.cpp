// Building a region's scene: the lookup of the scene files, the floor, the
// pillars, the replacement of the standing scene and the retry of a region
// that fails to build.

#include "Engine/Components/HierarchicalInstancedStaticMeshComponent.h"
#include "ExactText.h"
#include "GameModeTestWorld.h"
#include "SkarvelServerConnection.h"

#include <filesystem>
#include <fstream>

namespace
{
// Turns cells into floor or cover entries at 100 cm per cell: (10,10) and (11,10) become
// "[1000,1000,0],[1100,1000,0]". The outer brackets are left to the caller, so that further
// entries can be appended. No cells give an empty text.
std::string Entries(const std::vector<FIntPoint>& Cells)
{
	std::string Json;
	for (const FIntPoint& Cell : Cells)
	{
		Json += (Json.empty() ? "[" : ",[") + std::to_string(Cell.X * 100) + "," + std::to_string(Cell.Y * 100) + ",0]";
	}
	return Json;
}
} // namespace

// Provides two regions for the tests: ash, with four cells and a display name, is where a plain
// Start() lands; frost has three cells and no name.
class GameModeScene : public FGameModeTest
{
protected:
	void SetUp() override
	{
		FGameModeTest::SetUp();
		WriteRegion("ash.json", Scene("ash", Block(0, 0, 2, 2), ",\"name\":\"Aschefeld\""));
		WriteRegion("frost.json", Scene("frost", Block(0, 0, 3, 1)));
	}

	// Keeps two cases apart: -1 means there is no landscape or no pillar component on it, while 0
	// means the component exists but holds no instances.
	int32 PillarInstances() const
	{
		AActor* Landscape = GameMode->GetLandscapeActor();
		const auto* Pillars = Landscape ? Landscape->FindComponentByClass<UHierarchicalInstancedStaticMeshComponent>() : nullptr;
		return Pillars ? Pillars->GetInstanceCount() : -1;
	}
};

TEST_F(GameModeScene, TheSwitchChoosesTheStartRegionAndARequestedIdWins)
{
	WriteRegion("moria.json", Scene("moria", Block(0, 0, 4, 4)));
	// Only the part before the comma becomes the region's id.
	Start(TEXT("-SkarvelDungeon=moria,2"));
	EXPECT_TEXT_EQ(GameMode->CurrentDungeon, TEXT("moria"));
	AActor* Before = GameMode->GetLandscapeActor();
	ASSERT_TRUE(Before);

	EXPECT_TRUE(GameMode->BuildDungeon(TEXT("frost")));
	EXPECT_TEXT_EQ(GameMode->CurrentDungeon, TEXT("frost"));
	// The replaced actor is kept in a plain pointer so that its state can be checked after the new
	// scene has taken over.
	EXPECT_TRUE(Before->IsActorBeingDestroyed());
	EXPECT_NE(GameMode->GetLandscapeActor(), Before);
	// frost has no "name", so the status line starts directly with the separator.
	EXPECT_TEXT_EQ(GameMode->StatusText, TEXT(" | Unreal-Entwicklungsfassung"));
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_PREVIEW_READY dungeon=frost cells=3")));
	// Counts what is left in the world: a second actor with components would mean that the old
	// scene had not been cleared away.
	EXPECT_EQ(ActorsWithComponents(), 1);
}

TEST_F(GameModeScene, PillarsStandWhereTheWholeNeighbourhoodIsCovered)
{
	struct FCase
	{
		const char* Region;
		std::string Cover;
		int32 Instances;
	};
	// A cell bears pillars only if it and its eight neighbours are covered, and each such cell
	// gives three instances. A 3x3 block has one such cell (3), a 4x3 block has two (6) and a 2x3
	// block none (0). The lone entry at 1500,1500 has no neighbours and adds nothing, and "Moria"
	// shows that the region's name is matched ignoring case.
	const FCase Cases[] = {
		{"moria", Entries(Block(10, 10, 3, 3)), 3},
		{"erebor", Entries(Block(10, 10, 4, 3)), 6},
		{"Moria", Entries(Block(10, 10, 3, 3)) + ",[1500,1500]", 3},
		{"moria", Entries(Block(10, 10, 2, 3)), 0},
	};
	Start();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Region);
		// Both files get the case's cover, so the row's region alone decides which is built. The
		// floor is the same 3x3 block each time, yet the last row expects no pillars: the count
		// follows the cover and not the floor.
		WriteRegion("moria.json", Scene("moria", Block(0, 0, 3, 3), ",\"cover_cm\":[" + Case.Cover + "]"));
		WriteRegion("erebor.json", Scene("erebor", Block(0, 0, 3, 3), ",\"cover_cm\":[" + Case.Cover + "]"));
		// The line is expected exactly once per build, so those of earlier rounds must go first.
		Log.Clear();
		ASSERT_TRUE(GameMode->BuildDungeon(FString(Case.Region)));
		EXPECT_EQ(PillarInstances(), Case.Instances);
		EXPECT_EQ(Log.Count(FString::Printf(TEXT("SKARVEL_REGION_PILLARS instances=%d"), Case.Instances)), 1);
	}

	// In a pillar region, missing cover still yields the component, only empty: hence 0 and not
	// -1.
	WriteRegion("moria.json", Scene("moria", Block(0, 0, 3, 3)));
	ASSERT_TRUE(GameMode->BuildDungeon(TEXT("moria")));
	EXPECT_EQ(PillarInstances(), 0) << "without cover_cm";

	// The same cover gives three instances in moria. Here there must be neither a component nor a
	// log line, since frost is not a pillar region.
	WriteRegion("frost.json", Scene("frost", Block(0, 0, 3, 3), ",\"cover_cm\":[" + Entries(Block(10, 10, 3, 3)) + "]"));
	Log.Clear();
	ASSERT_TRUE(GameMode->BuildDungeon(TEXT("frost")));
	EXPECT_EQ(PillarInstances(), -1);
	EXPECT_FALSE(Log.Contains(TEXT("SKARVEL_REGION_PILLARS")));
}

TEST_F(GameModeScene, DuplicateFloorEntriesCountOnce)
{
	std::vector<FIntPoint> Cells = Block(0, 0, 2, 2);
	Cells.insert(Cells.end(), Cells.begin(), Cells.end());
	WriteRegion("bog.json", Scene("bog", Cells, ",\"name\":\"Nebeltal\""));
	Start();
	ASSERT_TRUE(GameMode->BuildDungeon(TEXT("bog")));
	// Eight entries name four different cells, and the line reports the four.
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_PREVIEW_READY dungeon=bog cells=4")));
	EXPECT_TEXT_EQ(GameMode->StatusText, TEXT("Nebeltal | Unreal-Entwicklungsfassung"));
}

TEST_F(GameModeScene, AFailingBuildLeavesTheStandingScene)
{
	Start();
	AActor* Standing = GameMode->GetLandscapeActor();
	// Taken as a copy, because the comparison below needs the text from before the failed builds.
	const FString Status = GameMode->StatusText;
	// 150 is off the 100 cm grid. One such entry fails the whole region, even though the entry
	// before it is good.
	WriteRegion("mine.json", "{\"id\":\"mine\",\"floor_cm\":[[0,0,0],[150,0,0]]}");
	EXPECT_FALSE(GameMode->BuildDungeon(TEXT("mine")));
	// The second kind of failure: no scene exists under this id at all.
	EXPECT_FALSE(GameMode->BuildDungeon(TEXT("nirgends")));
	// A build has to prove the new scene usable before it touches the standing one; otherwise a
	// failure would leave the player without a floor.
	EXPECT_EQ(GameMode->GetLandscapeActor(), Standing);
	EXPECT_FALSE(Standing->IsActorBeingDestroyed());
	EXPECT_TEXT_EQ(GameMode->CurrentDungeon, TEXT("ash"));
	EXPECT_TEXT_EQ(GameMode->StatusText, Status);
	EXPECT_EQ(ActorsWithComponents(), 1);
}

TEST_F(GameModeScene, ARegionThatFailsIsTriedAgainOnlyAfterItsPause)
{
	Start();
	ASSERT_TRUE(GameMode->Connection);
	// The file parses, but a region without any floor cell cannot be built.
	WriteRegion("crypt.json", "{\"id\":\"crypt\",\"floor_cm\":[]}");
	// Sets the region the server names; FollowServerRegion compares it with the one standing.
	GameMode->Connection->Dungeon = TEXT("crypt");

	GameMode->FollowServerRegion();
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_REGION_BUILD_FAILED dungeon=crypt retry_in=5")), 1);
	// The fake clock stands still here, so these ten calls are frames within the pause and must
	// not log again.
	for (int32 Frame = 0; Frame < 10; ++Frame) GameMode->FollowServerRegion();
	FPlatformTime::AdvanceFakeSeconds(ASkarvelPreviewGameMode::RegionRetrySeconds - 0.01);
	GameMode->FollowServerRegion();
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_REGION_BUILD_FAILED")), 1) << "no attempt before the pause is over";
	EXPECT_EQ(ActorsWithComponents(), 1);

	// Completes the pause exactly: the retry is due once the time is reached, not only after it
	// has been passed.
	FPlatformTime::AdvanceFakeSeconds(0.01);
	GameMode->FollowServerRegion();
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_REGION_BUILD_FAILED")), 2);

	// Another region is not held up by the first one's pause.
	GameMode->Connection->Dungeon = TEXT("frost");
	GameMode->FollowServerRegion();
	EXPECT_TEXT_EQ(GameMode->CurrentDungeon, TEXT("frost"));

	// The file is good now, and no time has passed since the second failure, which started a new
	// pause. Only that pause can hold the region back here.
	WriteRegion("crypt.json", Scene("crypt", Block(0, 0, 1, 1)));
	GameMode->Connection->Dungeon = TEXT("CRYPT");
	GameMode->FollowServerRegion();
	EXPECT_TEXT_EQ(GameMode->CurrentDungeon, TEXT("frost")) << "the pause is kept per region, ignoring case";
	FPlatformTime::AdvanceFakeSeconds(ASkarvelPreviewGameMode::RegionRetrySeconds);
	GameMode->FollowServerRegion();
	// The region takes over the server's spelling, not the one in the scene file.
	EXPECT_TEXT_EQ(GameMode->CurrentDungeon, TEXT("CRYPT"));
	EXPECT_EQ(ActorsWithComponents(), 1);
}

TEST_F(GameModeScene, OnlyAllowedIdsReachTheSceneFiles)
{
	// One character above the longest id allowed, which is 32.
	const std::string Long(33, 'a');
	// Scenes are laid out under the forbidden ids on purpose. If the files were simply absent, the
	// lookups would fail anyway and the check of the id would go untested.
	WriteRegion("ash.json.json", Scene("ash.json", Block(0, 0, 1, 1)));
	WriteRegion(Long + ".json", Scene(Long, Block(0, 0, 1, 1)));
	// The goal for the id "../x", which tries to leave the folder of the region files.
	std::ofstream((Root / TEXT("content/Raw/x.json")).ToUtf8()) << Scene("x", Block(0, 0, 1, 1));
	// The shared file offers the id with a space and the empty one, so these too must be refused
	// by their form.
	WriteShared("{\"dungeons\":[" + Scene("a b", Block(0, 0, 1, 1)) + "," + Scene("", Block(0, 0, 1, 1)) + "]}");
	MakeWorld();
	for (const std::string& Id : {std::string(), Long, std::string("../x"), std::string("ash.json"), std::string("a b")})
	{
		EXPECT_FALSE(GameMode->SzenenGebietLaden(FString(Id))) << Id;
	}
	// The allowed side of the bounds: exactly 32 characters, and an id with an underscore and a
	// digit.
	const std::string Longest(32, 'z');
	WriteShared("{\"dungeons\":[" + Scene("a_b9", Block(0, 0, 1, 1)) + "," + Scene(Longest, Block(0, 0, 1, 1)) + "]}");
	// Drops whatever the lookups above may have cached, so that the rewritten shared file is read.
	GameMode->ScenesCache.Reset();
	EXPECT_TRUE(GameMode->SzenenGebietLaden(TEXT("a_b9")));
	EXPECT_TRUE(GameMode->SzenenGebietLaden(FString(Longest)));
}

TEST_F(GameModeScene, TheOwnFileComesFirstAndTheSharedFileIsReadOnceWhenItParses)
{
	WriteRegion("Grove.json", Scene("grove", Block(0, 0, 1, 1), ",\"name\":\"eigen\""));
	WriteRegion("bog.json", "{kein JSON");
	MakeWorld();

	// Only a file that ignores case holds grove; the shared file is not needed.
	TSharedPtr<FJsonObject> Grove = GameMode->SzenenGebietLaden(TEXT("grove"));
	ASSERT_TRUE(Grove);
	EXPECT_TEXT_EQ(Grove->GetStringField(TEXT("name")), TEXT("eigen"));
	EXPECT_FALSE(GameMode->ScenesCache);
	ASSERT_TRUE(GameMode->SzenenGebietLaden(TEXT("ASH")));
	// The request is in capitals, while the scene that comes back keeps its own id.
	EXPECT_TEXT_EQ(GameMode->SzenenGebietLaden(TEXT("ASH"))->GetStringField(TEXT("id")), TEXT("ash"));

	// No shared file yet: nothing is cached, and the next lookup reads again.
	EXPECT_FALSE(GameMode->SzenenGebietLaden(TEXT("bog")));
	// The shared file spells the id "BOG", so the match inside it must ignore case as well.
	WriteShared("{\"dungeons\":[" + Scene("BOG", Block(0, 0, 1, 1), ",\"name\":\"gemeinsam\"") + ","
		+ Scene("rift", Block(0, 0, 1, 1)) + "]}");
	TSharedPtr<FJsonObject> Bog = GameMode->SzenenGebietLaden(TEXT("bog"));
	ASSERT_TRUE(Bog) << "a per-region file that does not parse falls back to the shared one";
	EXPECT_TEXT_EQ(Bog->GetStringField(TEXT("name")), TEXT("gemeinsam"));
	ASSERT_TRUE(GameMode->ScenesCache);

	// With the file gone, rift can come only from the cache.
	std::filesystem::remove((Root / TEXT("content/Raw/scenes.json")).ToUtf8());
	EXPECT_TRUE(GameMode->SzenenGebietLaden(TEXT("rift"))) << "the shared file stays cached";
	// A filled cache must still answer an unknown id with nothing.
	EXPECT_FALSE(GameMode->SzenenGebietLaden(TEXT("volcano")));
}
