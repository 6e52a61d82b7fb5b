// What an accepted snapshot does, and what keeps one from being accepted,
// fed straight into Receive of a welcomed connection: the seq rules with
// fractional, repeated and out-of-range values, the save time, the area key
// with its reset of the mirrored actors, the own hero's line, the position
// reader and the frame limit.

#include "ProtocolTestWorld.h"
#include "ServerConnectionTestAccess.h"

#include "ExactText.h"
#include "Json/JsonSerializer.h"
#include "SkarvelAreaEffectActor.h"
#include "SkarvelEntityActor.h"
#include "SkarvelLootActor.h"
#include "SkarvelProjectileActor.h"
#include "SkarvelServerConnection_Local.h"

namespace
{
// Seq and State go in as raw JSON, so a test can pass a quoted seq, null or an array where an
// object belongs. Extra lands between seq and state and has to bring its own leading comma, as in
// `, "saved_at": 5`.
std::string SnapshotText(const std::string& Seq, const std::string& State, const std::string& Extra = {})
{
	return R"({"type": "snapshot", "seq": )" + Seq + Extra + R"(, "state": )" + State + "}";
}

// The message ends up at the end of HudLine, so a mark put here shows whether this very state was
// taken over.
std::string StateWithMessage(const std::string& Message)
{
	return R"({"dungeon": "ash", "run": 1, "self": {"message": ")" + Message + R"(", "pos": [1, 2]}})";
}

// Builds the object that Position takes, so its cases can be checked without a connection, a seq
// or the rest of a snapshot.
TSharedPtr<FJsonObject> Entry(const std::string& Json)
{
	TSharedPtr<FJsonObject> Object;
	FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FromUtf8(Json)), Object);
	return Object;
}

// Tests drive the connection only through Receive and then read its fields. Each test starts with
// LastSeq at 0 and the join already done, because snapshots before a welcome would be dropped.
class FProtocolSnapshotTest : public FProtocolTest
{
protected:
	ASkarvelServerConnection* Connection = nullptr;

	// A connection without a socket, welcomed by hand.
	void SetUp() override
	{
		FProtocolTest::SetUp();
		SetEnv(TEXT("SKARVEL_SESSION_TOKEN"), TEXT(""));
		Connection = Spawn();
		Feed(R"({"type": "welcome"})");
		// A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
		// connection that never joined.
		ASSERT_TRUE(Connection->bJoined);
	}

	void Feed(const std::string& Text) { Connection->Receive(FromUtf8(Text)); }
	void Snapshot(const std::string& Seq, const std::string& State, const std::string& Extra = {})
	{
		Feed(SnapshotText(Seq, State, Extra));
	}
};
} // namespace

// The steps build on each other: each is judged against what the earlier ones left behind. After
// 5.5 is taken, LastSeq shows only the whole part 5, yet 5.5, 5.2 and 5 must all be refused. That
// works only if the comparison uses the exact value kept in LastExactSeq; against LastSeq alone,
// 5.5 > 5 would let the same snapshot in again.
TEST_F(FProtocolSnapshotTest, OnlyARisingFiniteSeqWithAStateIsAccepted)
{
	const struct
	{
		const char* Seq;
		// nullptr stands for a valid state carrying the step's mark; a text replaces it where the
		// state itself is the malformed part.
		const char* State;
		int64 LastSeq; // 0: must be ignored
	} Steps[] = {
		{"0", nullptr, 0},
		{"-3", nullptr, 0},
		{R"("7")", nullptr, 0},
		{"null", nullptr, 0},
		{"4", "[]", 0},
		{"4", "null", 0},
		{"5.5", nullptr, 5},
		{"5.5", nullptr, 0},
		{"5.2", nullptr, 0},
		{"5", nullptr, 0},
		{"6", nullptr, 6},
		{"1e400", nullptr, 0},
		{"9007199254740992", nullptr, 0},
		{"9007199254740991", nullptr, 9007199254740991},
		{"9007199254740991", nullptr, 0},
	};
	int32 Step = 0;
	for (const auto& S : Steps)
	{
		SCOPED_TRACE(S.Seq);
		// The mark differs per step, so an unchanged HudLine proves that the refused state was not
		// applied, and a matching end proves that the accepted one was.
		const std::string Mark = "schritt-" + std::to_string(++Step);
		const int64 Before = Connection->LastSeq;
		const FString HudBefore = Connection->HudLine;
		Snapshot(S.Seq, S.State ? S.State : StateWithMessage(Mark));
		if (S.LastSeq)
		{
			EXPECT_EQ(Connection->LastSeq, S.LastSeq);
			EXPECT_TRUE(Connection->HudLine.EndsWith(FromUtf8(Mark), ESearchCase::CaseSensitive));
		}
		else
		{
			EXPECT_EQ(Connection->LastSeq, Before);
			EXPECT_TEXT_EQ(Connection->HudLine, HudBefore);
		}
	}
	// The highest seq taken is 2^53 - 1; 2^53 was refused two steps earlier. Up to this bound a
	// double holds whole numbers exactly, so the comparison with a literal is exact too.
	EXPECT_EQ(Connection->LastExactSeq, 9007199254740991.0);
}

// Leaving the joined state is enough to stop snapshots: seq 2 is higher than 1 and its state is
// valid, but it must not count.
TEST_F(FProtocolSnapshotTest, SnapshotsAreIgnoredOnceAnErrorEndedTheJoin)
{
	Snapshot("1", StateWithMessage("erster"));
	Feed(R"({"type": "Error", "code": "kicked"})");
	EXPECT_FALSE(Connection->bJoined);
	Snapshot("2", StateWithMessage("zweiter"));
	EXPECT_EQ(Connection->LastSeq, 1);

	// A new welcome joins again. Seq 2 is still fresh, since the frame refused in between did not
	// advance LastSeq.
	Feed(R"({"type": "WELCOME"})");
	Feed(R"({"type": "SnapShot", "seq": 2, "state": {}})");
	EXPECT_EQ(Connection->LastSeq, 2) << "types compare ignoring case";
}

TEST_F(FProtocolSnapshotTest, FramesThatAreNoMessageChangeNothing)
{
	// Where a seq is given it is 3, which would be accepted after 0, so only the missing,
	// non-string or unknown type, or the broken JSON, can be what keeps the frame out. The last
	// text lacks its outer closing brace.
	for (const char* Text : {"", "nicht json", "[1, 2]", R"({"seq": 3, "state": {}})", R"({"type": 7, "seq": 3, "state": {}})",
			 R"({"type": "snapshots", "seq": 3, "state": {}})", R"({"type": "snapshot", "seq": 3, "state": {})"})
	{
		SCOPED_TRACE(Text);
		Feed(Text);
		EXPECT_EQ(Connection->LastSeq, 0);
		EXPECT_FALSE(Connection->State);
		EXPECT_TRUE(Connection->bJoined);
	}
}

// The short frame has to come first: it raises LastSeq to 1, and the longer one carries seq 2, so
// a LastSeq still at 1 means that the second frame was dropped and not merely found too old.
TEST_F(FProtocolSnapshotTest, ReceiveReadsAFrameOfExactlyOneMebibyteAndNoLonger)
{
	for (const int32 Length : {1048576, 1048577})
	{
		SCOPED_TRACE(Length);
		const std::string Seq = Length == 1048576 ? "1" : "2";
		std::string Text = R"({"type": "snapshot", "seq": )" + Seq + R"(, "state": {}, "pad": ")";
		// Fills up to the wanted length less two characters, which the closing quote and brace
		// then take. The text is plain ASCII, so bytes and characters count the same.
		Text.append(size_t(Length) - Text.size() - 2, 'x');
		Text += "\"}";
		ASSERT_EQ(FromUtf8(Text).Len(), Length);
		Feed(Text);
		EXPECT_EQ(Connection->LastSeq, 1);
	}
}

// The first step stores 1700000000 with its fraction cut off, and the following ones must leave
// that value standing. 9223372036854775808 is 2^63, one more than int64 can hold;
// 9223372036854774784 is 2^63 - 1024, the largest double below it, and therefore the highest time
// that can still be taken.
TEST_F(FProtocolSnapshotTest, SaveTimeIsTakenOnlyWhenItFitsAndIsPositive)
{
	const struct
	{
		const char* SavedAt; // nullptr: absent
		int64 Expected;
	} Steps[] = {
		{"1700000000.9", 1700000000},
		{"0", 1700000000},
		{"-5", 1700000000},
		{"1e400", 1700000000},
		{"1e19", 1700000000},
		{"9223372036854775808", 1700000000},
		{R"("1800000000")", 1700000000},
		{nullptr, 1700000000},
		{"9223372036854774784", 9223372036854774784},
	};
	int32 Seq = 0;
	for (const auto& S : Steps)
	{
		SCOPED_TRACE(S.SavedAt ? S.SavedAt : "absent");
		Snapshot(std::to_string(++Seq), "{}", S.SavedAt ? std::string(R"(, "saved_at": )") + S.SavedAt : std::string());
		// A useless save time does not spoil the snapshot around it: seq and state are accepted
		// all the same.
		EXPECT_EQ(Connection->LastSeq, Seq);
		EXPECT_EQ(Connection->SavedAt, S.Expected);
	}
	// An ignored snapshot leaves it alone too.
	Snapshot("1", "{}", R"(, "saved_at": 5)");
	EXPECT_EQ(Connection->SavedAt, 9223372036854774784);
}

// The key is world, dungeon and run joined by colons. A missing world counts as "main" and a
// missing run as 0, but a missing dungeon keeps the last one: `{"run": 2}` after frost still gives
// main:frost:2 and no reset.
TEST_F(FProtocolSnapshotTest, AnotherWorldRegionOrRunResetsTheMirroredWorldButLetterCaseDoesNot)
{
	const struct
	{
		const char* State;
		const TCHAR* AreaKey;
		bool bReset;
	} Steps[] = {
		{R"({"self": {"world_instance": "main"}, "dungeon": "ash", "run": 1})", TEXT("main:ash:1"), true},
		{R"({"self": {"world_instance": "MAIN"}, "dungeon": "Ash", "run": 1})", TEXT("main:ash:1"), false},
		{R"({"self": {}, "dungeon": "ash", "run": 1})", TEXT("main:ash:1"), false},
		{R"({"self": {"world_instance": "main"}, "dungeon": "ash", "run": 2})", TEXT("main:ash:2"), true},
		{R"({"self": {"world_instance": "zweite"}, "dungeon": "ash", "run": 2})", TEXT("zweite:ash:2"), true},
		{R"({"self": {"world_instance": "zweite"}, "dungeon": "frost", "run": 2})", TEXT("zweite:frost:2"), true},
		{R"({"dungeon": "frost", "run": 2})", TEXT("main:frost:2"), true},
		{R"({"run": 2})", TEXT("main:frost:2"), false},
		{R"({"dungeon": "frost"})", TEXT("main:frost:0"), true},
	};
	// Created once before the loop and expected to outlive all the resets in it, unlike the actors
	// made anew in each step.
	ASkarvelAreaEffectActor* Area = World->SpawnActor<ASkarvelAreaEffectActor>();
	Connection->AreaEffects.Add(Area);
	int32 Seq = 0;
	for (const auto& S : Steps)
	{
		SCOPED_TRACE(S.State);
		ASkarvelEntityActor* Enemy = World->SpawnActor<ASkarvelEntityActor>();
		ASkarvelLootActor* Loot = World->SpawnActor<ASkarvelLootActor>();
		ASkarvelProjectileActor* Projectile = World->SpawnActor<ASkarvelProjectileActor>();
		// The keys match what the state below lists, id 17 among the enemies and item uid-1, so
		// without a reset the reconciliation finds these very actors again.
		FSkarvelServerConnectionTestAccess::Entities(*Connection).Add(TEXT("enemies:17"), Enemy);
		FSkarvelServerConnectionTestAccess::LootDrops(*Connection).Add(TEXT("uid-1"), Loot);
		Connection->Projectiles.Add(Projectile);
		// Values that differ from their reset ones (0, -1 and 0), so that a reset is visible in
		// each field.
		Connection->LastEventSeq = 9;
		Connection->PortalTransitionAt = 3;
		Connection->LastPortalEventSeq = 4;

		// Listed, so that the reconciliation keeps them unless the area changed.
		FJson State = FJson::parse(S.State);
		State["enemies"] = FJson::array({{{"id", 17}, {"pos", {0, 0}}}});
		// Indexing creates self where the step has none, so those steps reach the connection with
		// a self that names no world.
		State["self"]["pending_loot"] = FJson::array({{{"item", {{"uid", "uid-1"}}}, {"from", {0, 0}}, {"remaining", 3}}});
		Snapshot(std::to_string(++Seq), State.dump());
		EXPECT_EQ(Connection->LastSeq, Seq);
		EXPECT_TEXT_EQ(Connection->AreaKey, FString(S.AreaKey));
		EXPECT_EQ(IsValid(Enemy), !S.bReset);
		EXPECT_EQ(IsValid(Loot), !S.bReset);
		EXPECT_EQ(IsValid(Projectile), !S.bReset);
		// After a reset the new state is spawned afresh.
		EXPECT_EQ(FSkarvelServerConnectionTestAccess::Entities(*Connection).FindRef(TEXT("enemies:17")) == Enemy, !S.bReset);
		EXPECT_EQ(FSkarvelServerConnectionTestAccess::LootDrops(*Connection).FindRef(TEXT("uid-1")) == Loot, !S.bReset);
		// The state carries no events, so nothing new is launched and an emptied list stays empty.
		EXPECT_EQ(Connection->Projectiles.IsEmpty(), S.bReset);
		EXPECT_EQ(Connection->LastEventSeq, S.bReset ? 0 : 9);
		EXPECT_EQ(Connection->PortalTransitionAt, S.bReset ? -1.0 : 3.0);
		EXPECT_EQ(Connection->LastPortalEventSeq, S.bReset ? 0 : 4);
		EXPECT_TRUE(IsValid(Area)) << "area effects end by their life span";
	}
}

// A level that is absent shows as 1, absent life and mana as 0. The combo part appears once a
// combo array exists, even an empty one, with a capacity of 1 unless given. An empty message still
// adds its three spaces, while a message that is no text adds nothing.
TEST_F(FProtocolSnapshotTest, OwnHeroLineAndPositionComeFromSelf)
{
	const struct
	{
		const char* Self;
		const TCHAR* HudLine;
		bool bHasSelfPos;
		// An invalid position leaves the last valid one.
		FVector SelfPosition;
	} Steps[] = {
		{R"({"id": "p7", "pos": [1, 2], "hp": 80.4, "mana": 12, "level": 3})", TEXT("Stufe 3   Leben 80   Mana 12"), true,
			FVector(-200, 100, 0)},
		{R"({"pos": [256, -256], "combo": ["fire", "frost"], "chain_capacity": 3})",
			TEXT("Stufe 1   Leben 0   Mana 0   Spruch 2/3"), true, FVector(25600, 25600, 0)},
		{R"({"pos": [256.5, 0], "combo": [], "message": ""})", TEXT("Stufe 1   Leben 0   Mana 0   Spruch 0/1   "), false,
			FVector(25600, 25600, 0)},
		{R"({"pos": [1, 2], "hp": "70", "level": true, "message": 5})", TEXT("Stufe 1   Leben 70   Mana 0"), true,
			FVector(-200, 100, 0)},
	};
	int32 Seq = 0;
	for (const auto& S : Steps)
	{
		SCOPED_TRACE(S.Self);
		Snapshot(std::to_string(++Seq), std::string(R"({"self": )") + S.Self + "}");
		EXPECT_TEXT_EQ(Connection->HudLine, FString(S.HudLine));
		EXPECT_EQ(Connection->bHasSelfPos, S.bHasSelfPos);
		EXPECT_EQ(Connection->SelfPosition, S.SelfPosition);
	}
	EXPECT_TEXT_EQ(Connection->SelfId, FString(TEXT("p7"))) << "kept while self names no id";

	// 200 characters go in and 160 come out, so a long message cannot stretch the line without
	// bound.
	const std::string Long(200, 'm');
	Snapshot(std::to_string(++Seq), R"({"self": {"id": "p8", "pos": [3, 4], "message": ")" + Long + R"("}})");
	EXPECT_TEXT_EQ(Connection->HudLine, FString(TEXT("Stufe 1   Leben 0   Mana 0   ")) + FString(160, u'm'));
	// Without self the snapshot is accepted but leaves line, id and position as they were.
	Snapshot(std::to_string(++Seq), R"({"dungeon": "ash"})");
	EXPECT_TEXT_EQ(Connection->HudLine, FString(TEXT("Stufe 1   Leben 0   Mana 0   ")) + FString(160, u'm'));
	EXPECT_TEXT_EQ(Connection->SelfId, FString(TEXT("p8")));
	EXPECT_TRUE(Connection->bHasSelfPos);
	EXPECT_EQ(Connection->SelfPosition, FVector(-400, 300, 0));
}

// Entry [A, B] in metres becomes (-B * 100, A * 100, 0) in world units: [1, 2] gives (-200, 100,
// 0). The bound of 256 is inclusive on both axes. Number texts and booleans convert, so ["1.5",
// true] reads as 1.5 and 1.
TEST_F(FProtocolSnapshotTest, PositionReadsTwoFiniteNumbersWithin256Metres)
{
	const struct
	{
		const char* Entry;
		bool bValid;
		FVector World;
	} Cases[] = {
		{R"({"pos": [1, 2]})", true, FVector(-200, 100, 0)},
		{R"({"pos": [256, -256]})", true, FVector(25600, 25600, 0)},
		{R"({"pos": ["1.5", true]})", true, FVector(-100, 150, 0)},
		{R"({"pos": [256.5, 0]})", false, FVector()},
		{R"({"pos": [0, -1e400]})", false, FVector()},
		{R"({"pos": [1, 2, 3]})", false, FVector()},
		{R"({"pos": [1]})", false, FVector()},
		{R"({"pos": ["a", 2]})", false, FVector()},
		{R"({"pos": [null, 2]})", false, FVector()},
		{R"({"pos": {"a": 1, "b": 2}})", false, FVector()},
		{R"({"position": [1, 2]})", false, FVector()},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Entry);
		// A value that no case produces, so a refused entry can be seen to leave the output
		// untouched.
		FVector Out(7, 7, 7);
		EXPECT_EQ(SkarvelServerConnectionLocal::Position(Entry(Case.Entry), Out), Case.bValid);
		EXPECT_EQ(Out, Case.bValid ? Case.World : FVector(7, 7, 7));
	}
	FVector Out(7, 7, 7);
	EXPECT_FALSE(SkarvelServerConnectionLocal::Position(nullptr, Out));
}
