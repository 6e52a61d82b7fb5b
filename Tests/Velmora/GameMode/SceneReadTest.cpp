// Reading a scene object: region ids, floor entries, cover cells and pillars.

#include "Json/JsonSerializer.h"
#include "SkarvelScene.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The pointer starts out null and the deserializer's return value is not used, so a caller that
// may pass bad text has to test the pointer, as ReadFloor does.
TSharedPtr<FJsonObject> Parse(const std::string& Json)
{
	TSharedPtr<FJsonObject> Object;
	FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(Json)), Object);
	return Object;
}

// Wraps the entries in a scene object. False means that the text did not parse or that the floor
// was refused.
bool ReadFloor(const std::string& Entries, TSet<FIntPoint>& Cells)
{
	const TSharedPtr<FJsonObject> Scene = Parse("{\"floor_cm\":[" + Entries + "]}");
	return Scene && FSkarvelScene::FloorCells(*Scene, Cells);
}

// Joins with commas and none at the ends: three times "[0,0,0]" gives "[0,0,0],[0,0,0],[0,0,0]",
// and a count of 0 gives an empty text.
std::string Repeat(const std::string& Entry, int Count)
{
	std::string Text;
	for (int Index = 0; Index < Count; ++Index) Text += (Index ? "," : "") + Entry;
	return Text;
}
} // namespace

TEST(SceneRead, RegionIdsAreShortWordsOfLettersDigitsAndUnderscores)
{
	// The length runs from 1 to 32, and ü counts as a letter. Dots and slashes matter because an
	// id becomes part of a file name, as in scenes/ash.json.
	const struct
	{
		std::u16string Id;
		bool bAllowed;
	} Cases[] = {
		{u"ash", true},
		{u"a_b9", true},
		{std::u16string(32, u'x'), true},
		{u"Grüntal", true},
		{u"", false},
		{std::u16string(33, u'x'), false},
		{u"../x", false},
		{u"ash.json", false},
		{u"a b", false},
		{u"ash\n", false},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(FSkarvelScene::IsRegionId(FString(Case.Id)), Case.bAllowed) << FString(Case.Id).ToUtf8();
	}
}

TEST(SceneRead, AFloorEntryIsThreeFiniteNumbersOnWholeCellsWithinTheWorld)
{
	// A cell is 100 cm wide and the world ends at cell 256 on either side: 25600 is the last value
	// accepted, 25700 would be cell 257, and 150 lies between two cells. A tiny deviation from a
	// whole cell is still taken.
	const struct
	{
		const char* Entry;
		bool bAccepted;
	} Cases[] = {
		{"[150,0,0]", false},
		{"[0,0,5]", false},
		{"[25700,0,0]", false},
		{"[0,-25700,0]", false},
		{"[0,0]", false},
		{"[0,0,0,0]", false},
		{"[\"x\",0,0]", false},
		{"[\"100\",0,0]", false},
		{"[true,0,0]", false},
		{"[1e400,0,0]", false},
		{"{\"x\":0}", false},
		{"[25600,-25600,0]", true},
		{"[100.000000001,0,0]", true},
		{"[-0,0,-0]", true},
	};
	for (const auto& Case : Cases)
	{
		TSet<FIntPoint> Cells;
		// A marker that no entry names; if it is still there after a refusal, the caller's set was
		// left alone.
		Cells.Add(FIntPoint(99, 99));
		// The valid entry in front makes the reader meet a good cell before the bad one, so a
		// refusal must also not leave half a floor behind.
		EXPECT_EQ(ReadFloor(std::string("[0,0,0],") + Case.Entry, Cells), Case.bAccepted) << Case.Entry;
		if (!Case.bAccepted)
		{
			EXPECT_TRUE(Cells.Contains(FIntPoint(99, 99))) << "a refused floor changes nothing";
		}
	}
	TSet<FIntPoint> Corner;
	ASSERT_TRUE(ReadFloor("[25600,-25600,0],[100.000000001,0,0]", Corner));
	EXPECT_TRUE(Corner.Contains(FIntPoint(256, -256)));
	EXPECT_TRUE(Corner.Contains(FIntPoint(1, 0)));
}

TEST(SceneRead, AFloorHoldsOneTo300000EntriesAndDuplicatesCountOnce)
{
	TSet<FIntPoint> Cells;
	EXPECT_FALSE(ReadFloor("", Cells));
	EXPECT_FALSE(ReadFloor(Repeat("[0,0,0]", 300001), Cells));
	// 299999 copies and one more entry make exactly 300000, the largest count accepted, though
	// only two different cells come out.
	ASSERT_TRUE(ReadFloor(Repeat("[0,0,0]", 299999) + ",[100,0,0]", Cells));
	EXPECT_EQ(Cells.Num(), 2);
	const TSharedPtr<FJsonObject> NoFloor = Parse("{\"floor_cm\":{}}");
	EXPECT_FALSE(FSkarvelScene::FloorCells(*NoFloor, Cells));
}

TEST(SceneRead, CoverCellsComeFromEntriesOfThreeAndPillarsNeedAFullNeighbourhood)
{
	const TSharedPtr<FJsonObject> Scene
		= Parse("{\"cover_cm\":[[0,0,0],[100,0,0],[200,0,0],[0,100,0],[100,100,0],[200,100,0],[0,200,0],[100,200,0],[200,200,0],"
				"[300,0,0],[300,100,0],[300,200,0],[900,900],[\"x\",0,0]]}");
	// Unlike a floor, cover is not refused as a whole: the entry with two numbers and the one with
	// a string are skipped, and 12 of the 14 remain.
	const TSet<FIntPoint> Cover = FSkarvelScene::CoverCells(*Scene);
	EXPECT_EQ(Cover.Num(), 12);
	// The cover spans X 0 to 3 and Y 0 to 2. Only (1,1) and (2,1) have cover on every side; all
	// the others lie on the rim.
	const TArray<FIntPoint> Pillars = FSkarvelScene::PillarCells(Cover);
	ASSERT_EQ(Pillars.Num(), 2) << "a block of 4x3 holds two pillars";
	EXPECT_TRUE(Pillars.Contains(FIntPoint(1, 1)));
	EXPECT_TRUE(Pillars.Contains(FIntPoint(2, 1)));
	EXPECT_TRUE(FSkarvelScene::CoverCells(*Parse("{}")).IsEmpty());
}

TEST(SceneRead, TheFloorColourComesFromThePalette)
{
	EXPECT_EQ(FSkarvelScene::FloorColor(*Parse("{}")), FLinearColor(0.25f, 0.28f, 0.23f, 1.0f));
	EXPECT_EQ(FSkarvelScene::FloorColor(*Parse("{\"palette\":{\"floor\":7}}")), FSkarvelScene::DefaultFloor);
	EXPECT_EQ(FSkarvelScene::FloorColor(*Parse("{\"palette\":{\"floor\":\"#FFFFFF\"}}")), FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
	// A string that is no colour gives zero in all four channels, not the default that a missing
	// or non-string value gets.
	EXPECT_EQ(FSkarvelScene::FloorColor(*Parse("{\"palette\":{\"floor\":\"kein Hex\"}}")), FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
}
