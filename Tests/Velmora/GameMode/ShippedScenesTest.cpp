// The shipped region scenes: every region the game names has its scene, the
// server's places lie on each floor, and the set pieces find their cells.

#include "Core/Misc/FileHelper.h"
#include "Core/Misc/Paths.h"
#include "Json/JsonSerializer.h"
#include "SkarvelScene.h"

#include <gtest/gtest.h>

namespace
{
// Reads below VELMORA_CONTENT_DIR, not from the project content folder that other fixtures
// redirect. A missing file gives a null pointer.
TSharedPtr<FJsonObject> ReadRaw(const FString& Relative)
{
	FString Text;
	TSharedPtr<FJsonObject> Object;
	if (FFileHelper::LoadFileToString(Text, *FPaths::Combine(FString(VELMORA_CONTENT_DIR), TEXT("Raw"), Relative)))
	{
		FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(std::move(Text)), Object);
	}
	return Object;
}

// A scene that is missing or refused marks the test as failed but does not stop it; the caller
// then gets an empty set.
TSet<FIntPoint> FloorOf(const FString& Region)
{
	TSet<FIntPoint> Cells;
	const TSharedPtr<FJsonObject> Scene = ReadRaw(FString::Printf(TEXT("scenes/%s.json"), Region));
	EXPECT_TRUE(Scene && FSkarvelScene::FloorCells(*Scene, Cells)) << Region.ToUtf8();
	return Cells;
}

// Kept by hand: a new region has to be added here to have its floor checked, and each name must
// also be among the dungeons of game.json.
const TCHAR* const Regions[]
	= {TEXT("ash"), TEXT("frost"), TEXT("crypt"), TEXT("mine"), TEXT("bog"), TEXT("grove"), TEXT("spore"), TEXT("cathedral"),
		TEXT("moria"), TEXT("erebor"), TEXT("mordor"), TEXT("rivendell"), TEXT("volcano"), TEXT("rift")};
} // namespace

TEST(ShippedScenes, EveryRegionOfTheGameDataHasAValidSceneAroundTheSpawn)
{
	const TSharedPtr<FJsonObject> Game = ReadRaw(TEXT("game.json"));
	ASSERT_TRUE(Game);
	TArray<FString> Known;
	for (const TSharedPtr<FJsonValue>& Value : Game->GetArrayField(TEXT("dungeons")))
	{
		Known.Add(Value->AsObject()->GetStringField(TEXT("id")));
	}
	for (const TCHAR* Region : Regions)
	{
		SCOPED_TRACE(FString(Region).ToUtf8());
		EXPECT_TRUE(Known.Contains(Region));
		const TSet<FIntPoint> Floor = FloorOf(Region);
		// The local server places heroes, enemies and objects within 16 m of the spawn.
		for (int32 X = -16; X <= 16; ++X)
		{
			for (int32 Y = -16; Y <= 16; ++Y)
			{
				// Cells are 1 m wide, so this keeps those within a radius of 16: (11,11) with 242
				// is inside, (12,11) with 265 is not.
				if (X * X + Y * Y <= 16 * 16)
				{
					EXPECT_TRUE(Floor.Contains(FIntPoint(X, Y))) << X << "," << Y;
				}
			}
		}
	}
}

TEST(ShippedScenes, SetPiecesFindTheirCells)
{
	for (const TCHAR* Region : {TEXT("moria"), TEXT("erebor")})
	{
		const TSharedPtr<FJsonObject> Scene = ReadRaw(FString::Printf(TEXT("scenes/%s.json"), Region));
		ASSERT_TRUE(Scene);
		EXPECT_GE(FSkarvelScene::PillarCells(FSkarvelScene::CoverCells(*Scene)).Num(), 10) << FString(Region).ToUtf8();
	}
	// The floor must end at X = 70. A missing scene does not slip through this loop, because
	// FloorOf has already reported it.
	for (const FIntPoint& Cell : FloorOf(TEXT("mordor")))
	{
		EXPECT_LE(Cell.X, 70);
	}
	const TSet<FIntPoint> Rivendell = FloorOf(TEXT("rivendell"));
	// The strip is 37 by 9 cells. The landscape test relies on it too: its road cell (80,0) lies
	// inside, and (80,6) lies beside it.
	for (int32 X = 70; X <= 106; ++X)
		for (int32 Y = -4; Y <= 4; ++Y)
			EXPECT_TRUE(Rivendell.Contains(FIntPoint(X, Y))) << "the road over the bridge " << X << "," << Y;
}

TEST(ShippedScenes, TheLargestSceneFillsTheEntryLimit)
{
	const TSharedPtr<FJsonObject> Scene = ReadRaw(TEXT("scenes/weite.json"));
	ASSERT_TRUE(Scene);
	EXPECT_EQ(Scene->GetArrayField(TEXT("floor_cm")).Num(), FSkarvelScene::MaxFloorEntries);
	TSet<FIntPoint> Cells;
	ASSERT_TRUE(FSkarvelScene::FloorCells(*Scene, Cells));
	// Cells run from -256 to 256 on both axes, 513 each, or 263169 in all. That is below the limit
	// of 300000 entries, so the scene fills the rest with duplicates.
	EXPECT_EQ(Cells.Num(), 513 * 513) << "every cell a region may hold";
}
