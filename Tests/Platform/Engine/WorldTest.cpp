/*
 * Checks the life of actors in a world: spawning, begin play, ticking, life spans, destruction and
 * the end of the world. Tests spawn named recording actors, drive the world by hand and compare
 * the journal with the expected order of lines. Unlike a running game, the fixture's world has not
 * begun play, so a test that needs BeginPlay or EndPlay lines must start it first.
 */
#include "TestActors.h"

#include "Engine/ActorIterator.h"

#include <gtest/gtest.h>

namespace
{
using FLines = std::vector<std::string>;

class WorldTest : public ::testing::Test
{
protected:
	UWorld* World = nullptr;

	void SetUp() override
	{
		FJournal::Clear();
		World = UWorld::CreateWorld();
	}
	void TearDown() override
	{
		// A test that destroys the world itself sets the pointer to null, so that it is not
		// destroyed a second time here.
		if (World) World->DestroyWorld();
	}

	ARecordingActor* Spawn(const TCHAR* Name)
	{
		FActorSpawnParameters Parameters;
		Parameters.Name = FName(Name);
		return World->SpawnActor<ARecordingActor>(Parameters);
	}
};
} // namespace

TEST_F(WorldTest, BeginPlayRunsInsideTheSpawnOnlyOncePlayHasBegun)
{
	ARecordingActor* Early = Spawn(TEXT("Early"));
	EXPECT_FALSE(Early->HasActorBegunPlay());
	EXPECT_TRUE(FJournal::Lines().empty());

	World->BeginPlay();
	EXPECT_EQ(FJournal::Lines(), (FLines{"BeginPlay Early"}));

	ARecordingActor* Late = Spawn(TEXT("Late"));
	EXPECT_TRUE(Late->HasActorBegunPlay());
	EXPECT_EQ(FJournal::Lines(), (FLines{"BeginPlay Early", "BeginPlay Late"}));
	EXPECT_TRUE(Late->Root->IsRegistered());
}

TEST_F(WorldTest, SpawnPlacesTheRootAndRefusesWhatItCannotMake)
{
	ARecordingActor* Placed = World->SpawnActor<ARecordingActor>(FVector(100, 200, 300), FRotator(0, 90, 0));
	ASSERT_NE(Placed, nullptr);
	EXPECT_TRUE(Placed->GetActorLocation().Equals(FVector(100, 200, 300)));
	EXPECT_NEAR(Placed->GetActorRotation().Yaw, 90.0, 1e-9);

	// Three refusals: a class that is no actor, no class at all, and an actor class that is not
	// the requested ARecordingActor.
	EXPECT_EQ(World->SpawnActor<ARecordingActor>(UObject::StaticClass()), nullptr);
	EXPECT_EQ(World->SpawnActor(nullptr), nullptr);
	EXPECT_EQ(World->SpawnActor<ARecordingActor>(AActor::StaticClass()), nullptr);
	ARecordingActor* Taken = Spawn(TEXT("Taken"));
	EXPECT_EQ(Spawn(TEXT("Taken")), nullptr);
	Taken->Destroy();
	EXPECT_NE(Spawn(TEXT("Taken")), nullptr) << "a destroyed actor's name is free at once";

	World->BeginPlay();
	// The actor destroys itself in BeginPlay, which runs inside the spawn once the world plays.
	// The caller gets null rather than an actor that is already gone.
	EXPECT_EQ(World->SpawnActor<ASelfDestroyingActor>(), nullptr);
}

TEST_F(WorldTest, WeakPointerTurnsInvalidTheMomentTheActorIsDestroyed)
{
	World->BeginPlay();
	ARecordingActor* Actor = Spawn(TEXT("Doomed"));
	TWeakObjectPtr<ARecordingActor> Weak(Actor);
	// The root is watched as well: destroying the actor must invalidate its component in the same
	// moment.
	TWeakObjectPtr<USceneComponent> WeakRoot(Actor->Root.Get());

	EXPECT_TRUE(Actor->Destroy());
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_FALSE(WeakRoot.IsValid());
	EXPECT_TRUE(Actor->IsActorBeingDestroyed());
	EXPECT_EQ(FJournal::Lines().back(), "EndPlay Doomed Destroyed");
	EXPECT_TRUE(Actor->Destroy());
	// BeginPlay and EndPlay make two lines; the second Destroy() reports success but adds none.
	EXPECT_EQ(FJournal::Lines().size(), 2u);

	// The destroyed actor could still be queried above; after this tick it has left the world's
	// list.
	World->Tick(0.1f);
	EXPECT_TRUE(World->GetActors().IsEmpty());
}

TEST_F(WorldTest, ActorsTickInSpawnOrderAndDestroyInsideATickIsSafe)
{
	World->BeginPlay();
	ARecordingActor* A = Spawn(TEXT("A"));
	ARecordingActor* B = Spawn(TEXT("B"));
	ARecordingActor* C = Spawn(TEXT("C"));
	// Nobody resets this pointer, yet it must read null once the destroyed actor is cleaned up in
	// the frame.
	TObjectPtr<ARecordingActor> HeldC(C);
	// Changes the world's actors from within its walk over them: C goes before its turn, and D
	// arrives after the frame has begun.
	A->OnTick = [C, this] {
		C->Destroy();
		Spawn(TEXT("D"));
	};
	FJournal::Clear();

	World->Tick(0.1f);
	// D begins play at once but does not tick yet. B, between the two changes, still gets its
	// turn.
	EXPECT_EQ(FJournal::Lines(), (FLines{"Tick A", "EndPlay C Destroyed", "BeginPlay D", "Tick B"}));
	EXPECT_EQ(HeldC.Get(), nullptr);

	A->OnTick = nullptr;
	B->SetActorTickEnabled(false);
	FJournal::Clear();
	World->Tick(0.1f);
	EXPECT_EQ(FJournal::Lines(), (FLines{"Tick A", "Tick D"}));
}

TEST_F(WorldTest, WorldTimeStandsStillWhilePausedAndLifeSpansWithIt)
{
	World->BeginPlay();
	ARecordingActor* Actor = Spawn(TEXT("Short"));
	Actor->SetLifeSpan(1.0f);
	TWeakObjectPtr<ARecordingActor> Weak(Actor);

	World->Tick(0.5f);
	EXPECT_DOUBLE_EQ(World->GetTimeSeconds(), 0.5);
	EXPECT_NEAR(Actor->GetLifeSpan(), 0.5f, 1e-6);

	World->SetPaused(true);
	FJournal::Clear();
	// Ten ticks of 0.5 would use up the remaining half second many times over. Neither the clock
	// nor the span may move, although the frame's delta is still reported.
	for (int32 Frame = 0; Frame < 10; ++Frame) World->Tick(0.5f);
	EXPECT_DOUBLE_EQ(World->GetTimeSeconds(), 0.5);
	EXPECT_FLOAT_EQ(World->GetDeltaSeconds(), 0.5f);
	EXPECT_TRUE(Weak.IsValid());
	EXPECT_TRUE(FJournal::Lines().empty()) << "actors do not tick while paused";

	World->SetPaused(false);
	// Half a second is left of the span: 0.4 leaves about 0.1, which the next tick uses up.
	World->Tick(0.4f);
	EXPECT_TRUE(Weak.IsValid());
	World->Tick(0.1f);
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_EQ(FJournal::Lines().back(), "EndPlay Short Destroyed");
}

TEST_F(WorldTest, LifeSpanCanBeCancelled)
{
	World->BeginPlay();
	ARecordingActor* Actor = Spawn(TEXT("Kept"));
	Actor->SetLifeSpan(0.2f);
	Actor->SetLifeSpan(0.f);
	// Five times the cancelled span, so a leftover deadline would show.
	World->Tick(1.f);
	EXPECT_TRUE(IsValid(Actor));
	EXPECT_EQ(Actor->GetLifeSpan(), 0.f);
}

TEST_F(WorldTest, EndOfWorldRunsEveryEndPlayBeforeFreeingAnything)
{
	World->BeginPlay();
	ARecordingActor* First = Spawn(TEXT("First"));
	ARecordingActor* Second = Spawn(TEXT("Second"));
	ARecordingActor* Third = Spawn(TEXT("Third"));
	Second->Partner = First;
	Second->OnEndPlay = [Second, Third] {
		// The partner ended play already but is still there to be read.
		FJournal::Add(Second->Partner ? "Partner readable" : "Partner gone");
		// Third is destroyed before the world gets to it, so its reason is Destroyed, and no Quit
		// line may follow.
		Third->Destroy();
	};
	TWeakObjectPtr<ARecordingActor> WeakFirst(First);
	FJournal::Clear();

	World->DestroyWorld();
	// Keeps TearDown() from destroying the world again.
	World = nullptr;
	EXPECT_EQ(
		FJournal::Lines(), (FLines{"EndPlay First Quit", "EndPlay Second Quit", "Partner readable", "EndPlay Third Destroyed"}));
	EXPECT_EQ(WeakFirst.Get(), nullptr);
}

TEST_F(WorldTest, ActorsThatNeverBeganPlayDoNotEndPlay)
{
	Spawn(TEXT("Idle"))->Destroy();
	Spawn(TEXT("Other"));
	World->DestroyWorld();
	World = nullptr;
	// The world never began play, so neither the explicit Destroy() nor the end of the world may
	// journal anything.
	EXPECT_TRUE(FJournal::Lines().empty());
}

TEST_F(WorldTest, ActorIteratorSkipsOtherClassesAndDestroyedActors)
{
	ARecordingActor* A = Spawn(TEXT("A"));
	World->SpawnActor<AActor>();
	ARecordingActor* B = Spawn(TEXT("B"));
	ARecordingActor* C = Spawn(TEXT("C"));
	TArray<ARecordingActor*> Seen;
	for (TActorIterator<ARecordingActor> It(World); It; ++It)
	{
		Seen.Add(*It);
		// B is destroyed while the iterator stands just before it, so validity has to be checked
		// on each advance, not once at the start.
		if (*It == A) B->Destroy();
	}
	EXPECT_EQ(Seen, (TArray<ARecordingActor*>{A, C}));
}
