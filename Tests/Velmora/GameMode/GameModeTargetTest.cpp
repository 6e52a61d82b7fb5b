// The selection's further rules and the game mode's reach of the prepared attack.

#include "GameModeTestWorld.h"
#include "Json/JsonSerializer.h"
#include "SkarvelServerConnection.h"
#include "SkarvelTarget.h"

namespace
{
// Gives an object only for text whose root is a JSON object; the state texts in the tests below
// all have that form.
TSharedPtr<FJsonObject> Parse(const TCHAR* Json)
{
	TSharedPtr<FJsonObject> Object;
	FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(Json)), Object);
	return Object;
}
} // namespace

TEST(TargetSelection, MatchesNumberIdsAndSkipsDeadEntriesWithTheSameId)
{
	// Covers the awkward forms of the list: an id given as a number, an entry that is no object,
	// and one without "dead", which counts as alive. "x" matches the third object only after the
	// dead one with the same id has been passed over, hence n = 2.
	const TSharedPtr<FJsonObject> State = Parse(TEXT(
		R"({"enemies": [{"id": 7, "dead": false}, {"id": "x", "dead": true, "n": 1}, "kein Objekt", {"id": "X", "n": 2}]})"));
	EXPECT_TRUE(FSkarvelTarget::Find(State, TEXT("7")));
	const TSharedPtr<FJsonObject> Second = FSkarvelTarget::Find(State, TEXT("x"));
	ASSERT_TRUE(Second);
	EXPECT_EQ(Second->GetNumberField(TEXT("n")), 2);
	// An empty id, no state and a state without enemies all find nothing and must not fail.
	EXPECT_FALSE(FSkarvelTarget::Find(State, TEXT("")));
	EXPECT_FALSE(FSkarvelTarget::Find(nullptr, TEXT("7")));
	EXPECT_FALSE(FSkarvelTarget::Find(Parse(TEXT("{}")), TEXT("7")));
}

TEST(TargetSelection, ARegionChangeDropsTheSelectionButLetterCaseDoesNot)
{
	const TSharedPtr<FJsonObject> Ash = Parse(TEXT(R"({"dungeon": "ash", "run": 1, "self": {}, "enemies": [{"id": "7"}]})"));
	const TSharedPtr<FJsonObject> AshUpper = Parse(TEXT(R"({"dungeon": "Ash", "run": 1, "self": {}, "enemies": [{"id": "7"}]})"));
	const TSharedPtr<FJsonObject> Frost = Parse(TEXT(R"({"dungeon": "frost", "run": 1, "self": {}, "enemies": [{"id": "7"}]})"));
	FSkarvelTarget Target;
	// The first refresh lets the target note the region, so the selection made next belongs to
	// ash.
	Target.Refresh(Ash, true);
	Target.Id = TEXT("7");
	Target.Refresh(AshUpper, true);
	EXPECT_FALSE(Target.Id.IsEmpty());
	// frost also holds an enemy with the id "7", so the selection could still be matched there. It
	// has to be dropped because of the region alone.
	Target.Refresh(Frost, true);
	EXPECT_TRUE(Target.Id.IsEmpty());
	Target.Id = TEXT("7");
	Target.Refresh(Frost, true);
	EXPECT_FALSE(Target.Id.IsEmpty()) << "a selection made after the change survives";
}

// Starts a real game mode on a one-cell region. The tests need its connection, whose state they
// replace directly.
class GameModeReach : public FGameModeTest
{
protected:
	void SetUp() override
	{
		FGameModeTest::SetUp();
		WriteRegion("ash.json", Scene("ash", Block(0, 0, 1, 1)));
		Start();
		ASSERT_TRUE(GameMode->Connection);
	}

	// Sets state and selection anew on each call, so the rows do not depend on one another. The
	// selection is written directly and not refreshed, so PreparedReach itself has to cope with a
	// dead or missing enemy.
	ESkarvelReach ReachIn(const TCHAR* State, const TCHAR* Selected)
	{
		GameMode->Connection->State = Parse(State);
		GameMode->SelectedTarget.Id = Selected;
		return GameMode->PreparedReach();
	}
};

TEST_F(GameModeReach, MeasuresFromTheHeroToTheSelectedEnemy)
{
	struct FCase
	{
		const TCHAR* State;
		const TCHAR* Selected;
		ESkarvelReach Reach;
	};
	// A small allowance is added to the range: with 2.4, a distance of 2.55 is still in reach and
	// 2.6 is not. From the origin, [3, 4] is 5 away, too far for a range of 3. The place [3, 4, 9]
	// does not count as the hero's own [3, 4]. None is the answer whenever something is missing: a
	// selection, an attack, a range above 0, a living enemy or the hero's own entry.
	const FCase Cases[] = {
		{TEXT(R"({"self": {"pos": [0, 0], "weapon_attack": {"range": 2.4}}, "enemies": [{"id": "7", "pos": [2.55, 0]}]})"),
			TEXT("7"), ESkarvelReach::InReach},
		{TEXT(R"({"self": {"pos": [0, 0], "weapon_attack": {"range": 2.4}}, "enemies": [{"id": "7", "pos": [0, 2.6]}]})"),
			TEXT("7"), ESkarvelReach::OutOfReach},
		// Without a place of its own the hero stands at the origin.
		{TEXT(R"({"self": {"weapon_attack": {"range": 3}}, "enemies": [{"id": "7", "pos": [3, 4]}]})"), TEXT("7"),
			ESkarvelReach::OutOfReach},
		{TEXT(R"({"self": {"pos": [3, 4], "weapon_attack": {"range": 1}}, "enemies": [{"id": "7", "pos": [3, 4, 9]}]})"),
			TEXT("7"), ESkarvelReach::OutOfReach},
		{TEXT(R"({"self": {"pos": [0, 0], "weapon_attack": {"range": 2}}, "enemies": [{"id": "7", "pos": [1, 0]}]})"), TEXT(""),
			ESkarvelReach::None},
		{TEXT(R"({"self": {"pos": [0, 0]}, "enemies": [{"id": "7", "pos": [1, 0]}]})"), TEXT("7"), ESkarvelReach::None},
		{TEXT(R"({"self": {"pos": [0, 0], "weapon_attack": {"range": 0}}, "enemies": [{"id": "7", "pos": [1, 0]}]})"), TEXT("7"),
			ESkarvelReach::None},
		{TEXT(R"({"self": {"pos": [0, 0], "weapon_attack": {"range": 2}}, "enemies": [{"id": "7", "dead": true}]})"), TEXT("7"),
			ESkarvelReach::None},
		{TEXT(R"({"enemies": [{"id": "7", "pos": [1, 0]}]})"), TEXT("7"), ESkarvelReach::None},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(FString(Case.State).ToUtf8());
		EXPECT_EQ(ReachIn(Case.State, Case.Selected), Case.Reach);
	}
}

TEST_F(GameModeReach, ThePreparedAttackIsTheStatesOwnObject)
{
	GameMode->Connection->State = Parse(TEXT(R"({"self": {"weapon_attack": {"range": 5}}})"));
	const TSharedPtr<FJsonObject> Attack = GameMode->PreparedAttack();
	ASSERT_TRUE(Attack);
	// Compares the pointers, not the contents: the attack must be the very object inside the state
	// and not a copy of it.
	EXPECT_EQ(Attack, GameMode->Connection->State->GetObjectField(TEXT("self"))->GetObjectField(TEXT("weapon_attack")));
	// A number in place of the attack object is treated like a missing attack, and so is a
	// connection without any state.
	GameMode->Connection->State = Parse(TEXT(R"({"self": {"weapon_attack": 5}})"));
	EXPECT_FALSE(GameMode->PreparedAttack());
	GameMode->Connection->State = nullptr;
	EXPECT_FALSE(GameMode->PreparedAttack());
}
