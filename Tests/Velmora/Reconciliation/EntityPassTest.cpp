// The entity pass: one actor per listed, living, well-placed entity of the
// four groups, kept across snapshots under its key and removed once unlisted.

#include "ReconciliationFixture.h"

#include "ExactText.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"
#include "SkarvelEntityActor.h"
#include "SkarvelServerConnection_Local.h"

namespace
{
// Takes the text as FString, since the cases here are TCHAR literals.
TSharedPtr<FJsonObject> Parse(const FString& Text)
{
	TSharedPtr<FJsonObject> Object;
	FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object);
	return Object;
}
} // namespace

// The second number is negated and becomes X, the first becomes Y, both times 100. For refused
// entries World repeats the starting value (7, 7, 7), so one comparison covers both outcomes.
// -256.01 lies just past the inclusive bound.
TEST(ReconciliationPosition, AcceptsTwoFiniteNumbersWithin256Metres)
{
	struct FCase
	{
		const TCHAR* Entry;
		bool bAccepted;
		FVector World;
	};
	const FCase Cases[] = {
		{TEXT(R"({"pos": [1, 2]})"), true, FVector(-200, 100, 0)},
		{TEXT(R"({"pos": [256, -256]})"), true, FVector(25600, 25600, 0)},
		{TEXT(R"({"pos": [256.5, 0]})"), false, FVector(7, 7, 7)},
		{TEXT(R"({"pos": [0, -256.01]})"), false, FVector(7, 7, 7)},
		{TEXT(R"({"pos": [1, 2, 3]})"), false, FVector(7, 7, 7)},
		{TEXT(R"({"pos": [1]})"), false, FVector(7, 7, 7)},
		{TEXT(R"({"pos": ["a", 2]})"), false, FVector(7, 7, 7)},
		{TEXT(R"({"pos": [null, 2]})"), false, FVector(7, 7, 7)},
		{TEXT(R"({"pos": {"a": 1}})"), false, FVector(7, 7, 7)},
		{TEXT(R"({})"), false, FVector(7, 7, 7)},
	};
	for (const FCase& Case : Cases)
	{
		FVector World(7, 7, 7);
		EXPECT_EQ(SkarvelServerConnectionLocal::Position(Parse(Case.Entry), World), Case.bAccepted)
			<< FString(Case.Entry).ToUtf8();
		EXPECT_EQ(World, Case.World) << FString(Case.Entry).ToUtf8();
	}
	FVector World(7, 7, 7);
	EXPECT_FALSE(SkarvelServerConnectionLocal::Position(nullptr, World));
}

// One enemy is followed through its whole life: created, moved, removed when dead, created again.
// The pointer is kept from the first snapshot on, as only identity tells a reused actor from a
// replaced one.
TEST_F(FReconciliationTest, EnemiesAppearMoveAndVanishOnDeath)
{
	Refresh(TEXT(R"({"enemies": [{"id": 17, "kind": "wolf", "pos": [1, 2]}, {"id": "b", "kind": "wolf", "pos": [0, 0]}]})"));
	ASSERT_EQ(Entities().Num(), 2);
	ASSERT_TRUE(Entities().Contains(TEXT("enemies:17"))) << "a number id keys by its shortest text";
	ASkarvelEntityActor* Wolf = Entities()[TEXT("enemies:17")];
	EXPECT_EQ(Wolf->GetOwner(), Connection);
	EXPECT_EQ(Wolf->TargetLocation, FVector(-200, 100, 0));

	Refresh(TEXT(R"({"enemies": [{"id": 17, "kind": "wolf", "pos": [2, 2]}, {"id": "B", "kind": "wolf", "pos": [0, 0]}]})"));
	EXPECT_EQ(Entities().Num(), 2) << "ids that differ in case name one actor";
	EXPECT_EQ(Entities()[TEXT("enemies:17")], Wolf) << "a listed entity keeps its actor";
	EXPECT_EQ(Wolf->TargetLocation, FVector(-200, 200, 0));

	// Two different reasons to lose an actor in one snapshot: 17 is listed but dead, b is alive
	// but at 300, beyond 256.
	Refresh(TEXT(R"({"enemies": [{"id": 17, "kind": "wolf", "pos": [2, 2], "dead": true}, {"id": "b", "pos": [300, 0]}]})"));
	EXPECT_TRUE(Entities().IsEmpty()) << "dead, and out of range";
	EXPECT_TRUE(Wolf->IsActorBeingDestroyed());

	// An explicit false counts as living, just like the missing field in the first snapshot.
	Refresh(TEXT(R"({"enemies": [{"id": 17, "kind": "wolf", "pos": [2, 2], "dead": false}]})"));
	ASSERT_EQ(Entities().Num(), 1);
	EXPECT_NE(Entities()[TEXT("enemies:17")], Wolf) << "back alive, a new actor";
}

TEST_F(FReconciliationTest, GroupsKeepTheirOwnKeysAndMalformedEntriesCountAsAbsent)
{
	// The id 1 occurs in three groups at once; the group name in front of the key keeps these from
	// sharing one actor.
	Refresh(TEXT(R"({"players": [{"id": "p1", "hero": "mage", "pos": [0, 0]}], "enemies": [{"id": 1, "pos": [0, 0]}],
		"objects": [{"id": 1, "kind": "chest", "pos": [1, 0]}], "summons": [{"id": 1, "pos": [0, 1]}]})"));
	EXPECT_EQ(Entities().Num(), 4);
	for (const TCHAR* Key : {TEXT("players:p1"), TEXT("enemies:1"), TEXT("objects:1"), TEXT("summons:1")})
	{
		EXPECT_TRUE(Entities().Contains(Key)) << FString(Key).ToUtf8();
	}

	// Each group fails differently: a player without id, an object in place of the array, entries
	// that are no objects, and an id that is neither number nor text. As the groups were filled
	// before, the old actors must go too.
	Refresh(TEXT(R"({"players": [{"hero": "mage", "pos": [0, 0]}], "enemies": {"id": 1}, "objects": [7, null],
		"summons": [{"id": {"x": 1}, "pos": [0, 1]}]})"));
	EXPECT_TRUE(Entities().IsEmpty());
	// Counts in the world as well, since an emptied map alone would not show actors left behind.
	EXPECT_EQ(CountInWorld(ASkarvelEntityActor::StaticClass()), 0);
}

TEST_F(FReconciliationTest, AnOverlongGroupGivesNoneAndRemovesTheExistingOnes)
{
	Refresh(TEXT("{\"enemies\": ") + EntityList(3) + TEXT(", \"objects\": [{\"id\": 9, \"pos\": [0, 0]}]}"));
	ASSERT_EQ(Entities().Num(), 4);

	// One entry above the limit voids the whole group instead of cutting it to 4096, so the three
	// enemies from before disappear. The other groups are judged on their own, hence objects:9
	// stays.
	Refresh(TEXT("{\"enemies\": ") + EntityList(4097) + TEXT(", \"objects\": [{\"id\": 9, \"pos\": [0, 0]}]}"));
	EXPECT_EQ(Entities().Num(), 1);
	EXPECT_TRUE(Entities().Contains(TEXT("objects:9")));
	EXPECT_EQ(CountInWorld(ASkarvelEntityActor::StaticClass()), 1);

	// Exactly at the limit the group is taken in full. This state lists no objects, so objects:9
	// is gone and the total is 4096.
	Refresh(TEXT("{\"enemies\": ") + EntityList(4096) + TEXT("}"));
	EXPECT_EQ(Entities().Num(), 4096);
}
