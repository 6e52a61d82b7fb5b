// The loot pass: one actor per pending drop of the own hero, keyed by its
// item uid, for the first 64 entries of the current region and run.

#include "ReconciliationFixture.h"

#include "SkarvelLootActor.h"

namespace
{
// Extra follows the remaining time in the drop itself, not in its item, and brings its own comma.
// Without it the drop names no region or run.
FString Drop(const FString& Uid, const FString& Extra = FString())
{
	return FString::Printf(TEXT(R"({"item": {"uid": "%s", "kind": "skill"}, "from": [0, 0], "remaining": 3%s})"), *Uid, *Extra);
}

// Top holds the state's own region and run, against which the drops are compared.
FString WithLoot(const FString& Entries, const FString& Top = TEXT(R"("dungeon": "moria", "run": 2)"))
{
	return TEXT("{") + Top + TEXT(R"(, "self": {"id": "p1", "pending_loot": [)") + Entries + TEXT("]}}");
}
} // namespace

TEST_F(FReconciliationTest, SeventyDropsKeepTheFirstSixtyFour)
{
	FString Entries;
	for (int32 Index = 0; Index < 70; ++Index)
	{
		Entries += (Index ? TEXT(", ") : TEXT("")) + Drop(FString::Printf(TEXT("u%d"), Index));
	}
	// Refresh does not go through Receive, so the connection's region has to be set here for it to
	// agree with the state.
	Connection->Dungeon = TEXT("moria");
	Refresh(WithLoot(Entries));
	EXPECT_EQ(Loot().Num(), 64);
	EXPECT_TRUE(Loot().Contains(TEXT("u63")));
	EXPECT_FALSE(Loot().Contains(TEXT("u64")));
	EXPECT_EQ(CountInWorld(ASkarvelLootActor::StaticClass()), 64);
	EXPECT_TRUE(Loot()[TEXT("u0")]->bBuilt) << "each drop is handed its entry";
}

TEST_F(FReconciliationTest, DropsOfAnotherRegionOrRunGetNoActor)
{
	Connection->Dungeon = TEXT("Moria");
	// Only the first and the unbound drop stay. A region matches in any letter case ("Moria" and
	// "moria"), run 3 differs from the state's 2, and a drop that names neither belongs to the
	// current area. The empty uid, the item that is a number and the bare 7 give no actor.
	Refresh(WithLoot(Drop(TEXT("same"), TEXT(R"(, "dungeon": "moria", "run": 2)")) + TEXT(", ")
		+ Drop(TEXT("other-region"), TEXT(R"(, "dungeon": "hain")")) + TEXT(", ") + Drop(TEXT("other-run"), TEXT(R"(, "run": 3)"))
		+ TEXT(", ") + Drop(TEXT("unbound")) + TEXT(R"(, {"item": {"uid": ""}}, {"item": 5}, 7)")));
	EXPECT_EQ(Loot().Num(), 2);
	EXPECT_TRUE(Loot().Contains(TEXT("same")));
	EXPECT_TRUE(Loot().Contains(TEXT("unbound")));

	Connection->Dungeon.Empty();
	Refresh(WithLoot(Drop(TEXT("a"), TEXT(R"(, "dungeon": "", "run": 0)")), TEXT(R"("time": 1)")));
	EXPECT_TRUE(Loot().Contains(TEXT("a"))) << "empty regions are equal, and a missing run is 0";
}

TEST_F(FReconciliationTest, UidsIgnoreCaseAndASnapshotWithoutSelfRemovesAllLoot)
{
	Refresh(WithLoot(Drop(TEXT("Gold"))));
	ASSERT_EQ(Loot().Num(), 1);
	ASkarvelLootActor* Gold = Loot()[TEXT("gold")];
	// The same uid in capitals must find the existing actor and neither replace it nor add a
	// second one.
	Refresh(WithLoot(Drop(TEXT("GOLD"))));
	EXPECT_EQ(Loot()[TEXT("gold")], Gold);
	EXPECT_EQ(CountInWorld(ASkarvelLootActor::StaticClass()), 1);

	Refresh(TEXT(R"({"dungeon": "moria", "run": 2})"));
	EXPECT_TRUE(Loot().IsEmpty());
	EXPECT_TRUE(Gold->IsActorBeingDestroyed());
}
