// The model catalogue: entries turned into paths and clips, lookups by name
// ignoring case, and a missing or broken file logged once and never re-read.

#include "Core/Log.h"
#include "Core/Misc/Paths.h"
#include "ExactText.h"
#include "Json/JsonSerializer.h"
#include "SkarvelModelCatalog.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
using FCatalog = FSkarvelModelCatalog;

// The result of Deserialize is dropped, so a slip in a test's JSON text shows only through the
// expectations that use the object.
TSharedPtr<FJsonObject> Parse(const char* Json)
{
	TSharedPtr<FJsonObject> Object;
	FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(Json)), Object);
	return Object;
}

// The catalogue keeps its parsed file and its "already tried" flag in statics, which outlive a
// single test. The fixture resets both before and after each test and points the content folder at
// a temporary one, so no test sees another's catalogue.
class ModelCatalogTest : public ::testing::Test
{
protected:
	FTempFolder Temp;
	FLogCapture Log;

	// Temp and Log are members and therefore already exist here: the folder has a path to hand
	// over, and the log is set up before the test's first lookup.
	ModelCatalogTest()
	{
		FCatalog::Root = nullptr;
		FCatalog::bTriedLoad = false;
		FPaths::SetProjectContentDir(FString(Temp.Path().c_str()));
	}
	// A destructor's body runs before its members go, so the content folder is cleared while the
	// temporary folder behind it still exists.
	~ModelCatalogTest() override
	{
		FCatalog::Root = nullptr;
		FCatalog::bTriedLoad = false;
		FPaths::SetProjectContentDir(FString());
	}

	// May be called repeatedly within a test: existing folders are accepted and the file is
	// replaced. The stream is a temporary that closes at the end of its statement, so the text is
	// complete on disk when the method returns.
	void WriteCatalog(const char* Text)
	{
		std::filesystem::create_directories(Temp.Path() + "/Raw");
		std::ofstream(Temp.Path() + "/Raw/model_catalog.json", std::ios::binary) << Text;
	}

	int32 LinesWith(const TCHAR* Event) const { return Log.Count(FString(Event)); }
};

struct FEntryCase
{
	const char* Json;
	const TCHAR* MeshPath;
	// The text put before clip names, which need not end at a folder: with the prefix "Anim_" it
	// becomes "/Game/Art/Meshy/Troll/Anim_".
	const TCHAR* Folder;
	bool bValid;
};

TEST_F(ModelCatalogTest, EntriesGivePathsFoldersAndValidity)
{
	// The rows fix the order of precedence. "mesh_name" beats "mesh" ("/F/" and "B" give "/F/B"),
	// and with neither the requested name is used ("/F/Troll"). Without "ordner" the folder is cut
	// from the mesh path after its last slash, so a bare "Body" leaves it empty. An idle and a
	// move clip are both needed for a valid entry; an attack clip is not.
	const FEntryCase Cases[] = {
		{R"({"ordner": "/Game/Art/Meshy/Troll/", "mesh": "Troll", "clips": {"idle": "I", "move": "M", "attack": "A"}})",
			TEXT("/Game/Art/Meshy/Troll/Troll"), TEXT("/Game/Art/Meshy/Troll/"), true},
		{R"({"ordner": "/Game/Art/Meshy/Troll/", "mesh": "Troll", "prefix": "Anim_", "clips": {"idle": "I", "move": "M"}})",
			TEXT("/Game/Art/Meshy/Troll/Troll"), TEXT("/Game/Art/Meshy/Troll/Anim_"), true},
		{R"({"mesh": "/Game/Art/Meshy/Troll/Body", "clips": {"idle": "I", "move": "M"}})", TEXT("/Game/Art/Meshy/Troll/Body"),
			TEXT("/Game/Art/Meshy/Troll/"), true},
		{R"({"mesh": "Body", "clips": {"idle": "I", "move": "M"}})", TEXT("Body"), TEXT(""), true},
		{R"({"ordner": "/F/", "mesh": "A", "mesh_name": "B", "clips": {"idle": "I", "move": "M"}})", TEXT("/F/B"), TEXT("/F/"),
			true},
		{R"({"ordner": "/F/", "clips": {"idle": "I", "move": "M"}})", TEXT("/F/Troll"), TEXT("/F/"), true},
		{R"({"ordner": "/F/", "clips": {"move": "M", "attack": "A"}})", TEXT("/F/Troll"), TEXT("/F/"), false},
		{R"({"ordner": "/F/", "clips": {"idle": "I", "attack": "A"}})", TEXT("/F/Troll"), TEXT("/F/"), false},
		{R"({"ordner": "/F/"})", TEXT("/F/Troll"), TEXT("/F/"), false},
	};
	for (const FEntryCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Json);
		const FCatalog::Entry Entry = FCatalog::FromJson(Parse(Case.Json), TEXT("Troll"), FString());
		EXPECT_TEXT_EQ(Entry.MeshPath, Case.MeshPath);
		EXPECT_TEXT_EQ(Entry.Folder, Case.Folder);
		EXPECT_EQ(Entry.bValid, Case.bValid);
	}
	// Rows 0 and 1 are used again by index, so new rows belong at the end. Row 1 has no attack
	// clip, which must come out as an empty name.
	const FCatalog::Entry Full = FCatalog::FromJson(Parse(Cases[0].Json), TEXT("Troll"), FString());
	EXPECT_TEXT_EQ(Full.Idle, TEXT("I"));
	EXPECT_TEXT_EQ(Full.Move, TEXT("M"));
	EXPECT_TEXT_EQ(Full.Attack, TEXT("A"));
	EXPECT_TRUE(FCatalog::FromJson(Parse(Cases[1].Json), TEXT("Troll"), FString()).Attack.IsEmpty());
}

TEST_F(ModelCatalogTest, LooksUpModelsAndObjectsIgnoringCase)
{
	// The keys are spelled differently from most of the names asked for below. "unbekannt" is a
	// number instead of a section and must neither spoil the load nor log a line.
	WriteCatalog(R"({
		"gegner_meshy": {"Troll": {"ordner": "/Game/Art/Meshy/Troll/", "height_cm": 210, "clips": {"idle": "Idle", "move": "Run"}}},
		"objekte": {"barrel": {"mesh": "/Game/Art/Props/Keg/Keg", "height_cm": 80}, "crate": {"mesh": "/Game/Art/Props/Crate/Crate"},
			"rock": {"height_cm": 40}},
		"unbekannt": 1
	})");
	const FCatalog::Entry Troll = FCatalog::Meshy(TEXT("TROLL"));
	EXPECT_TRUE(Troll.bValid);
	// The entry names no mesh, so the path ends in the name as the caller spelled it, "TROLL", and
	// not in the key "Troll".
	EXPECT_TEXT_EQ(Troll.MeshPath, TEXT("/Game/Art/Meshy/Troll/TROLL"));
	EXPECT_FLOAT_EQ(Troll.HeightCm, 210.f);
	EXPECT_FALSE(FCatalog::Meshy(TEXT("Ogre")).bValid);

	const FCatalog::Entry Barrel = FCatalog::Object(TEXT("Barrel"));
	EXPECT_TRUE(Barrel.bValid);
	EXPECT_TEXT_EQ(Barrel.MeshPath, TEXT("/Game/Art/Props/Keg/Keg"));
	EXPECT_FLOAT_EQ(Barrel.HeightCm, 80.f);
	const FCatalog::Entry Crate = FCatalog::Object(TEXT("crate"));
	EXPECT_TRUE(Crate.bValid);
	// A missing height is read as 0 and does not make the entry invalid.
	EXPECT_FLOAT_EQ(Crate.HeightCm, 0.f);
	// An object needs a mesh of its own: unlike an enemy, it gets no fallback to the requested
	// name. It needs no clips, as the barrel shows.
	EXPECT_FALSE(FCatalog::Object(TEXT("rock")).bValid);
	// The two sections are kept apart, so an enemy's name is not found among the objects.
	EXPECT_FALSE(FCatalog::Object(TEXT("Troll")).bValid);
	EXPECT_EQ(Log.Records().Num(), 0);
}

TEST_F(ModelCatalogTest, EmptyNamesNeverTouchTheFile)
{
	EXPECT_FALSE(FCatalog::Meshy(FString()).bValid);
	EXPECT_FALSE(FCatalog::Object(FString()).bValid);
	// The flag proves that an empty name is turned away before the load. A load would also have
	// left a warning here, since the temporary folder holds no catalogue.
	EXPECT_FALSE(FCatalog::bTriedLoad);
	EXPECT_EQ(Log.Records().Num(), 0);
}

TEST_F(ModelCatalogTest, MissingFileIsLoggedOnceAndNotReadAgain)
{
	EXPECT_FALSE(FCatalog::Meshy(TEXT("Goblin")).bValid);
	// The file appears only after the first failed lookup. It holds a usable barrel, so the miss
	// that follows can only come from the load not being tried again.
	WriteCatalog(R"({"objekte": {"barrel": {"mesh": "/Game/Art/Props/Keg/Keg"}}})");
	EXPECT_FALSE(FCatalog::Object(TEXT("barrel")).bValid);
	EXPECT_FALSE(FCatalog::Meshy(TEXT("Goblin")).bValid);
	// The assertion stops the test here if no line was logged, because the next lines index the
	// first record.
	ASSERT_EQ(Log.Records().Num(), 1);
	EXPECT_EQ(Log.Records()[0].Verbosity, ELogVerbosity::Warning);
	EXPECT_TEXT_EQ(Log.Records()[0].Text, TEXT("SKARVEL_MODEL_CATALOG_MISSING: Katalog nicht lesbar; feste Pfade bleiben"));
}

TEST_F(ModelCatalogTest, BrokenFileIsLoggedOnce)
{
	// The first text breaks off in the middle; the second is sound JSON, but its root is a list
	// and not an object. Both count as invalid.
	for (const char* Broken : {"{\"gegner_meshy\": ", "[1, 2]"})
	{
		SCOPED_TRACE(Broken);
		Log.Clear();
		// Without this reset the second round would not read its file at all, and its expected
		// error line would be absent.
		FCatalog::bTriedLoad = false;
		WriteCatalog(Broken);
		EXPECT_FALSE(FCatalog::Object(TEXT("barrel")).bValid);
		// The repeated lookup must add no second line to the log.
		EXPECT_FALSE(FCatalog::Object(TEXT("barrel")).bValid);
		EXPECT_FALSE(FCatalog::Root);
		ASSERT_EQ(Log.Records().Num(), 1);
		EXPECT_EQ(Log.Records()[0].Verbosity, ELogVerbosity::Error);
		EXPECT_TEXT_EQ(Log.Records()[0].Text, TEXT("SKARVEL_MODEL_CATALOG_INVALID: Katalog unlesbar"));
	}
}

TEST_F(ModelCatalogTest, ShippedCatalogueNamesTheGeneratedGoblin)
{
	// The macro has to be a string literal, as it is joined to the folder name at compile time.
	// This test reads the real catalogue, so a change to the Goblin entry there must be matched
	// here.
	FPaths::SetProjectContentDir(FString(VELMORA_SOURCE_DIR "/Content/"));
	const FCatalog::Entry Goblin = FCatalog::Meshy(TEXT("Goblin"));
	ASSERT_TRUE(Goblin.bValid);
	EXPECT_TEXT_EQ(Goblin.MeshPath, TEXT("/Game/Art/Meshy/Goblin/Goblin"));
	EXPECT_TEXT_EQ(Goblin.Folder, TEXT("/Game/Art/Meshy/Goblin/"));
	EXPECT_TEXT_EQ(Goblin.Attack, TEXT("Attack"));
	EXPECT_FLOAT_EQ(Goblin.HeightCm, 120.f);
}
} // namespace
