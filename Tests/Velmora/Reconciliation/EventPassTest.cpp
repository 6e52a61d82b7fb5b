// The event pass: each new event once, in array order, with the handling its
// kind asks for (panel, portal, projectiles, sounds, attacks, hit reactions).

#include "ReconciliationFixture.h"

#include "ExactText.h"
#include "SkarvelEntityActor.h"
#include "SkarvelKlangPlayer.h"
#include "SkarvelProjectileActor.h"

namespace
{
// Each damage event names its own seq as amount, so the probe line tells which played.
FString Damage(const TCHAR* Seq)
{
	return FString::Printf(TEXT(R"({"seq": %s, "kind": "damage", "enemy": "1", "from": [1, 0], "amount": %s})"), Seq, Seq);
}

// The default rest of a state, so that damage to enemy "1" finds an actor to react.
const TCHAR* const OneEnemy = TEXT(R"("enemies": [{"id": 1, "kind": "wolf", "pos": [0, 0]}])");

// The state's time of 10 is the clock that event times are measured against: an event at 9.9 is
// 0.1 s old. Rest is a member list without braces and must not be empty, because commas surround
// it.
FString StateWith(const FString& Events, const FString& Rest = FString(OneEnemy))
{
	return TEXT(R"({"time": 10, "self": {"id": "p1", "dead": false}, )") + Rest + TEXT(R"(, "events": [)") + Events + TEXT("]}");
}

// A projectile combination cast by the own player p1. Extra is placed inside the spell object and
// needs its leading comma, as in `, "nova": true`.
FString Bolt(int32 Seq, double Time, const TCHAR* Extra = TEXT(""))
{
	return FString::Printf(TEXT(R"({"seq": %d, "kind": "combination", "player": "p1", "time": %g, "from": [0, 0], "pos": [5, 0],
		"spell": {"projectile": true, "skill": "fire", "chain": ["spark", "fire"]%s}})"),
		Seq, Time, Extra);
}
} // namespace

// The sound player keeps its state in static members, which outlive a test, so it is emptied both
// before and after each one.
class FEventPassTest : public FReconciliationTest
{
protected:
	void SetUp() override
	{
		FReconciliationTest::SetUp();
		FSkarvelKlangPlayer::Leeren();
		Connection->bNetworkProbe = true;
	}
	void TearDown() override
	{
		FSkarvelKlangPlayer::Leeren();
		FReconciliationTest::TearDown();
	}
	// The space after the amount belongs to the pattern: without it, a search for 6 would also
	// count the line of 6.5.
	int32 Hits(const TCHAR* Amount) const
	{
		return Log.Count(FString::Printf(TEXT("SKARVEL_HIT_REACTION enemy=1 amount=%s "), Amount));
	}
	// FindRef yields null for an unknown key and adds nothing to the map, so looking up an actor
	// cannot change what is being tested.
	ASkarvelEntityActor* Actor(const TCHAR* Key) { return Entities().FindRef(Key); }
};

// Two counters are at work. LastEventSeq keeps the whole part, 6 for a seq of 6.5, while
// LastExactEventSeq keeps 6.5 itself and decides what is new. Against the whole part, 6.5 would
// play again with each snapshot, and 6.25 would slip in after it.
TEST_F(FEventPassTest, EventsPlayOnceInOrderAndOnlyAboveTheLastExactSeq)
{
	Refresh(StateWith(Damage(TEXT("4"))));
	ASSERT_EQ(Hits(TEXT("4")), 1);
	Refresh(StateWith(Damage(TEXT("5")) + TEXT(", ") + Damage(TEXT("3")) + TEXT(", ") + Damage(TEXT("6"))));
	EXPECT_EQ(Hits(TEXT("5")), 1);
	EXPECT_EQ(Hits(TEXT("3")), 0) << "an older seq is dropped for good";
	EXPECT_EQ(Hits(TEXT("6")), 1);
	EXPECT_EQ(Connection->LastEventSeq, 6);

	Refresh(StateWith(Damage(TEXT("6.5"))));
	Refresh(StateWith(Damage(TEXT("6.5"))));
	Refresh(StateWith(Damage(TEXT("6.5")) + TEXT(", ") + Damage(TEXT("6.25"))));
	EXPECT_EQ(Hits(TEXT("6.5")), 1) << "a fractional seq plays once, not in every snapshot";
	EXPECT_EQ(Hits(TEXT("6.25")), 0);
	EXPECT_EQ(Connection->LastEventSeq, 6);
	EXPECT_EQ(Connection->LastExactEventSeq, 6.5);
}

TEST_F(FEventPassTest, SeqZeroAndEventsWithoutNumberSeqNeverPlay)
{
	// Five ways to be passed over: a seq not above the initial 0, a seq given as text, two entries
	// that are no objects, and a number far out of range. None of them may move the counter, or
	// later events would be lost.
	Refresh(StateWith(Damage(TEXT("0")) + TEXT(R"(, {"seq": "9", "kind": "damage", "enemy": "1", "from": [1, 0]}, 5, null, )")
		+ Damage(TEXT("1e300"))));
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_HIT_REACTION")), 0);
	EXPECT_EQ(Connection->LastEventSeq, 0);
}

TEST_F(FEventPassTest, AnAreaChangeStartsTheEventCountAfresh)
{
	Connection->bJoined = true;
	// Goes through Receive instead of Refresh, because the area key is compared there; Refresh
	// only swaps the state and reconciles.
	Connection->Receive(TEXT(R"({"type": "snapshot", "seq": 1, "state": )") + StateWith(Damage(TEXT("7.5"))) + TEXT("}"));
	ASSERT_EQ(Hits(TEXT("7.5")), 1);
	// Mid(1) drops the opening brace of the built state, so the dungeon can be put in front of its
	// members. The changed dungeon resets the counters, which is why seq 3 plays although 7.5 came
	// before.
	Connection->Receive(TEXT(R"({"type": "snapshot", "seq": 2, "state": {"dungeon": "hain", )")
		+ StateWith(Damage(TEXT("3"))).Mid(1) + TEXT("}"));
	EXPECT_EQ(Hits(TEXT("3")), 1);
	EXPECT_EQ(Connection->LastExactEventSeq, 3);
}

TEST_F(FEventPassTest, PanelRequestsOnlyForTheOwnPlayer)
{
	Refresh(StateWith(TEXT(R"({"seq": 1, "kind": "open_panel", "panel": "haendler", "player": "p2"})")));
	EXPECT_TRUE(Connection->PendingPanel.IsEmpty());
	// Kind and player are both written in other letter case than expected and must still match.
	Refresh(StateWith(TEXT(R"({"seq": 2, "kind": "OPEN_PANEL", "panel": "haendler", "player": "P1"})")));
	EXPECT_TEXT_EQ(Connection->PendingPanel, TEXT("haendler"));
}

TEST_F(FEventPassTest, AFreshPortalEventStartsOneTransitionWhileTheHeroLives)
{
	// Set by hand, as Refresh does not read the own position and a portal event starts nothing
	// while it is unknown.
	Connection->bHasSelfPos = true;
	const FString Portal = TEXT(R"({"seq": 3, "kind": "portal", "time": 9.7})");
	Refresh(StateWith(Portal));
	EXPECT_EQ(Connection->PortalTransitionAt, StartSeconds);
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_PORTAL_TRANSITION_STARTED")), 1);
	// Back to the value for no transition, so a second start by the repeated event would show.
	Connection->PortalTransitionAt = -1;
	Refresh(StateWith(Portal));
	EXPECT_EQ(Connection->PortalTransitionAt, -1) << "the same seq does nothing";

	// The event is only 0.1 s old, so the hero's state alone stops the transition. Its seq is used
	// up nevertheless, and the event cannot start one later.
	Refresh(TEXT(R"({"time": 10, "self": {"id": "p1"}, "events": [{"seq": 4, "kind": "portal", "time": 9.9}]})"));
	EXPECT_EQ(Connection->PortalTransitionAt, -1) << "a self without \"dead\" counts as dead";
	EXPECT_EQ(Connection->LastPortalEventSeq, 4);
	Refresh(StateWith(TEXT(R"({"seq": 5, "kind": "portal", "time": 9.3})")));
	EXPECT_EQ(Connection->PortalTransitionAt, -1) << "0.7 s is too old";
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_PORTAL_TRANSITION_STARTED")), 1);
}

// Events are handled before the snapshot's own position is stored. The first snapshot therefore
// plays its events with no position known, although it brings one, and the next one uses [1, 1]
// from before: its own [2, 1] would give (-100, 200, 0).
TEST_F(FEventPassTest, TheFirstSnapshotKnowsNoOwnPositionYet)
{
	Connection->bJoined = true;
	Connection->Receive(
		TEXT(R"({"type": "snapshot", "seq": 1, "state": {"time": 10, "self": {"id": "p1", "dead": false, "pos": [1, 1]},
		"events": [{"seq": 1, "kind": "portal", "time": 9.8}]}})"));
	EXPECT_EQ(Connection->PortalTransitionAt, -1);
	EXPECT_FALSE(FSkarvelKlangPlayer::bZuhoererBekannt);
	ASSERT_TRUE(Connection->bHasSelfPos);

	Connection->Receive(
		TEXT(R"({"type": "snapshot", "seq": 2, "state": {"time": 10, "self": {"id": "p1", "dead": false, "pos": [2, 1]},
		"events": [{"seq": 2, "kind": "chat"}]}})"));
	EXPECT_TRUE(FSkarvelKlangPlayer::bZuhoererBekannt) << "any event moves the listener";
	EXPECT_EQ(FSkarvelKlangPlayer::Zuhoerer, FVector(-100, 100, 0)) << "to the previous snapshot's own position";
}

TEST_F(FEventPassTest, AFreshFlyingCombinationLaunchesAndAStaleOneOnlyAnimates)
{
	const FString Player = TEXT(R"("players": [{"id": "p1", "hero": "mage", "pos": [0, 0]}])");
	Refresh(StateWith(Bolt(1, 9.9), Player));
	EXPECT_EQ(CountInWorld(ASkarvelProjectileActor::StaticClass()), 1);
	ASSERT_EQ(Connection->Projectiles.Num(), 1);
	EXPECT_TEXT_EQ(Connection->Projectiles[0]->Familie, TEXT("fire"));
	EXPECT_GT(Actor(TEXT("players:p1"))->AttackEndTime, 0) << "the caster attacks as well";

	// Cleared so that the second cast has to set it again by itself.
	Actor(TEXT("players:p1"))->AttackEndTime = 0;
	Refresh(StateWith(Bolt(2, 9.3), Player));
	EXPECT_EQ(Connection->Projectiles.Num(), 1) << "0.7 s old launches nothing";
	EXPECT_GT(Actor(TEXT("players:p1"))->AttackEndTime, 0);
}

// A nova counts as 12 paths but is one actor, so five of them make 5 actors and 60 paths. A sixth
// would reach 72 and is refused as a whole, not shortened to the 4 paths left; a single bolt makes
// 61 and still fits.
TEST_F(FEventPassTest, NoMoreThanSixtyFourPathsFly)
{
	FString Novas;
	for (int32 Seq = 1; Seq <= 5; ++Seq)
	{
		Novas += (Seq > 1 ? TEXT(", ") : TEXT("")) + Bolt(Seq, 9.9, TEXT(R"(, "nova": true, "radius": 4)"));
	}
	// The state lists an enemy but no player, so a launch does not depend on the caster having an
	// actor.
	Refresh(StateWith(Novas));
	ASSERT_EQ(Connection->Projectiles.Num(), 5);
	Refresh(StateWith(Bolt(6, 9.9, TEXT(R"(, "nova": true)"))));
	EXPECT_EQ(Connection->Projectiles.Num(), 5) << "60 + 12 is over the limit";
	Refresh(StateWith(Bolt(7, 9.9)));
	EXPECT_EQ(Connection->Projectiles.Num(), 6) << "60 + 1 is not";
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_PROJECTILE_CONFIRMED")), 0) << "without the projectile probe";

	for (AActor* Projectile : World->GetActors())
	{
		if (Projectile->IsA<ASkarvelProjectileActor>())
		{
			Projectile->Destroy();
		}
	}
	SetEnv(TEXT("SKARVEL_PROJECTILE_PROBE"), TEXT("1"));
	// The destroyed actors no longer count against the limit, which leaves room for 12 + 1 paths
	// in two new actors.
	Refresh(StateWith(Bolt(8, 9.9, TEXT(R"(, "nova": true)")) + TEXT(", ") + Bolt(9, 9.9)));
	EXPECT_EQ(Connection->Projectiles.Num(), 2) << "gone ones are pruned";
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_PROJECTILE_CONFIRMED variant=nova paths=12")));
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_PROJECTILE_CONFIRMED variant=fire paths=1")));
}

TEST_F(FEventPassTest, CastsOfAnyPlayerPlayTheirSpellSounds)
{
	// The counter runs on across tests, so only the difference says what these two casts played.
	const int32 Before = FSkarvelKlangPlayer::GespielteKlaenge();
	Refresh(StateWith(
		TEXT(R"({"seq": 1, "kind": "cast", "player": "p9", "skill": "frost"}, {"seq": 2, "kind": "cast", "player": "p9"})")));
	EXPECT_EQ(FSkarvelKlangPlayer::GespielteKlaenge() - Before, 3) << "start and flight, then flight alone";
}

TEST_F(FEventPassTest, EnemyAttacksSoundAlwaysAndAnimateOnlyWhenFresh)
{
	// A listener is set by hand, since no own position is known here and the events would not
	// provide one.
	FSkarvelKlangPlayer::Zuhoerer = FVector::ZeroVector;
	FSkarvelKlangPlayer::bZuhoererBekannt = true;
	// At 9.2 the attack is 0.8 s old: late enough to skip the animation, while sound and log line
	// still come.
	Refresh(StateWith(TEXT(R"({"seq": 1, "kind": "enemy_attack", "enemy": "1", "time": 9.2, "from": [0, 0], "pos": [1, 0]})")));
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_KAMPF seite=gegner")), 1);
	EXPECT_EQ(FSkarvelKlangPlayer::LaufendeStimmen().Num(), 1) << "at the attacker";
	EXPECT_EQ(Actor(TEXT("enemies:1"))->AttackEndTime, 0) << "stale";
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_ENEMY_ATTACK_ANIMATION")), 0);

	Refresh(StateWith(TEXT(R"({"seq": 2, "kind": "enemy_attack", "enemy": "1", "time": 9.9, "from": [0, 0], "pos": [1, 0]})")));
	EXPECT_GT(Actor(TEXT("enemies:1"))->AttackEndTime, 0);
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_ENEMY_ATTACK_ANIMATION seq=2 actor=enemies:1 playing=")));

	// Three combat lines but only two voices: the third attack is logged like the others, yet it
	// has neither a known enemy nor a from to place it at.
	Refresh(StateWith(TEXT(R"({"seq": 3, "kind": "enemy_attack", "enemy": "404", "time": 9.9})")));
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_KAMPF seite=gegner")), 3);
	EXPECT_EQ(FSkarvelKlangPlayer::LaufendeStimmen().Num(), 2) << "an unknown attacker sounds without position";
}

TEST_F(FEventPassTest, DamageNeedsAHitSourceAndAKnownEnemy)
{
	// Each event lacks one thing: the first has no from, the second names an enemy that is not
	// listed, the third has a from of three numbers. Any of these drops both the reaction and the
	// combat sound.
	Refresh(StateWith(TEXT(R"({"seq": 1, "kind": "damage", "enemy": "1", "amount": 5},
		{"seq": 2, "kind": "damage", "enemy": "2", "from": [1, 0], "amount": 5},
		{"seq": 3, "kind": "damage", "enemy": "1", "from": [1, 0, 0], "amount": 5})")));
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_HIT_REACTION")), 0);
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_KAMPF")), 0);

	// A missing amount counts as 0 and does not stop the hit; it is logged and sounds like the one
	// with 50.
	Refresh(StateWith(TEXT(R"({"seq": 4, "kind": "damage", "enemy": "1", "from": [1, 0]},
		{"seq": 5, "kind": "damage", "enemy": "1", "from": [1, 0], "amount": 50})")));
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_HIT_REACTION enemy=1 amount=0 playing=")));
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_HIT_REACTION enemy=1 amount=50 playing=1")));
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_KAMPF seite=held")), 2);
}

TEST_F(FEventPassTest, SummonsAnimateTheSummonOrElseThePlayer)
{
	// The actor "S5" leads to the summon with id 5. Once that is found the player stays still; the
	// second event names no actor and falls back to the player.
	Refresh(StateWith(TEXT(R"({"seq": 1, "kind": "summon", "actor": "S5", "player": "p1"})"),
		TEXT(R"("players": [{"id": "p1", "pos": [0, 0]}], "summons": [{"id": 5, "pos": [1, 0]}])")));
	EXPECT_GT(Actor(TEXT("summons:5"))->AttackEndTime, 0);
	EXPECT_EQ(Actor(TEXT("players:p1"))->AttackEndTime, 0);

	Refresh(StateWith(TEXT(R"({"seq": 2, "kind": "summon", "player": "p1"})"),
		TEXT(R"("players": [{"id": "p1", "pos": [0, 0]}], "summons": [{"id": 5, "pos": [1, 0]}])")));
	EXPECT_GT(Actor(TEXT("players:p1"))->AttackEndTime, 0);
}
