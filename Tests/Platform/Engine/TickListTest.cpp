// What ticks in a frame when ticks are switched, actors and components come
// and go, and life spans run out, while the world walks only what ticks.

#include "Engine/Assets/AnimSequence.h"
#include "Engine/Components/SkeletalMeshComponent.h"
#include "TestActors.h"

#include <gtest/gtest.h>

namespace
{
using FLines = std::vector<std::string>;

// The world has already begun play when a test body starts, so a spawn journals its BeginPlay line
// at once. Frame() throws such lines away before it ticks.
class TickListTest : public ::testing::Test
{
protected:
	UWorld* World = nullptr;

	void SetUp() override
	{
		FJournal::Clear();
		World = UWorld::CreateWorld();
		World->BeginPlay();
	}
	void TearDown() override { World->DestroyWorld(); }

	ARecordingActor* Spawn(const TCHAR* Name, bool bTicking = true)
	{
		FActorSpawnParameters Parameters;
		Parameters.Name = FName(Name);
		ARecordingActor* Actor = World->SpawnActor<ARecordingActor>(Parameters);
		// The switch is thrown after the spawn and thus after BeginPlay. Inside a frame the new
		// actor has its tick on from the start, as "Late" does below.
		Actor->SetActorTickEnabled(bTicking);
		return Actor;
	}

	URecordingComponent* AddComponent(AActor* Owner, const TCHAR* Name, bool bTicking = true)
	{
		URecordingComponent* Component = NewObject<URecordingComponent>(Owner, URecordingComponent::StaticClass(), FName(Name));
		// Set before registration, so the component enters the world with its tick already on or
		// off.
		Component->SetComponentTickEnabled(bTicking);
		Component->RegisterComponent();
		return Component;
	}

	FLines Frame(float DeltaSeconds = 0.1f)
	{
		FJournal::Clear();
		World->Tick(DeltaSeconds);
		// Returned by value: the caller keeps its lines when the next frame clears the journal.
		return FJournal::Lines();
	}
};
} // namespace

TEST_F(TickListTest, TicksSwitchedDuringAFrameCountFromTheActorsTurn)
{
	ARecordingActor* E = Spawn(TEXT("E"), false);
	ARecordingActor* A = Spawn(TEXT("A"));
	ARecordingActor* B = Spawn(TEXT("B"), false);
	ARecordingActor* C = Spawn(TEXT("C"));
	ARecordingActor* D = Spawn(TEXT("D"));
	// B and D come after A in spawn order, so both changes count in this same frame: B joins it,
	// and D, switched off and on again, must tick once, neither skipped nor doubled.
	A->OnTick = [B, D] {
		B->SetActorTickEnabled(true);
		D->SetActorTickEnabled(false);
		D->SetActorTickEnabled(true);
	};
	// E comes before C: it waits for the next frame, and C's followers still tick once.
	C->OnTick = [this, E] {
		E->SetActorTickEnabled(true);
		Spawn(TEXT("Late"));
	};

	// Late begins play inside C's tick but gets no tick of its own until the next frame. E was
	// switched on too late for this one.
	EXPECT_EQ(Frame(), (FLines{"Tick A", "Tick B", "Tick C", "BeginPlay Late", "Tick D"}));
	// C's turn is still to come when A switches it off, so it already misses this frame.
	A->OnTick = [C] { C->SetActorTickEnabled(false); };
	C->OnTick = nullptr;
	EXPECT_EQ(Frame(), (FLines{"Tick E", "Tick A", "Tick B", "Tick D", "Tick Late"}));
	EXPECT_EQ(Frame(), (FLines{"Tick E", "Tick A", "Tick B", "Tick D", "Tick Late"}));
	A->OnTick = nullptr;
	C->SetActorTickEnabled(true);
	EXPECT_EQ(Frame(), (FLines{"Tick E", "Tick A", "Tick B", "Tick C", "Tick D", "Tick Late"}));
}

TEST_F(TickListTest, ManyLeaversAndDestroysKeepTheOrderOfTheRest)
{
	TArray<ARecordingActor*> Actors;
	for (const TCHAR* Name : {TEXT("A0"), TEXT("A1"), TEXT("A2"), TEXT("A3"), TEXT("A4"), TEXT("A5"), TEXT("A6"), TEXT("A7")})
	{
		Actors.Add(Spawn(Name));
	}
	// Destroying from inside a tick: a destroyed actor stops at once, also later in the frame.
	Actors[1]->OnTick = [&Actors] {
		// A3 and A6 are neighbours of entries that stay, and A5 leaves by its switch between them.
		// The rest must neither be skipped nor tick twice while the walk is under way.
		Actors[3]->Destroy();
		Actors[5]->SetActorTickEnabled(false);
		Actors[6]->Destroy();
	};
	// The EndPlay lines stand right after A1 because Destroy() runs end play on the spot. A5
	// leaves without a line, as it was merely switched off.
	EXPECT_EQ(
		Frame(), (FLines{"Tick A0", "Tick A1", "EndPlay A3 Destroyed", "EndPlay A6 Destroyed", "Tick A2", "Tick A4", "Tick A7"}));
	Actors[1]->OnTick = nullptr;
	Actors[0]->SetActorTickEnabled(false);
	Actors[2]->SetActorTickEnabled(false);
	EXPECT_EQ(Frame(), (FLines{"Tick A1", "Tick A4", "Tick A7"}));
	// A5 is switched on before A0, yet A0 ticks first: a returning actor takes its spawn place,
	// not the end of the list.
	Actors[5]->SetActorTickEnabled(true);
	Actors[0]->SetActorTickEnabled(true);
	EXPECT_EQ(Frame(), (FLines{"Tick A0", "Tick A1", "Tick A4", "Tick A5", "Tick A7"}));
	// Eight spawned less two destroyed; having the tick switched off does not remove an actor from
	// the world.
	EXPECT_EQ(World->GetActors().Num(), 6);
}

TEST_F(TickListTest, ComponentsTickAfterTheirActorAlsoWhenItsOwnTickIsOff)
{
	ARecordingActor* First = Spawn(TEXT("First"), false);
	URecordingComponent* X = AddComponent(First, TEXT("X"));
	URecordingComponent* Y = AddComponent(First, TEXT("Y"));
	URecordingComponent* Z = AddComponent(First, TEXT("Z"), false);
	ARecordingActor* Second = Spawn(TEXT("Second"));
	URecordingComponent* Other = AddComponent(Second, TEXT("Other"));
	// Runs in X's turn, the first of First's components. Y loses its tick before its turn and Z
	// gains one in time for its own, while W, created here, has to wait a frame.
	X->OnTick = [this, First, Y, Z] {
		Y->SetComponentTickEnabled(false);
		Z->SetComponentTickEnabled(true);
		AddComponent(First, TEXT("W"));
	};

	EXPECT_EQ(Frame(), (FLines{"Tick X", "Tick Z", "Tick Second", "Tick Other"})) << "W was made during the frame";
	// Z would be next in line after X, so destroying it here must drop it from the frame in
	// progress. W moves up without being skipped.
	X->OnTick = [Z] { Z->DestroyComponent(); };
	EXPECT_EQ(Frame(), (FLines{"Tick X", "Tick W", "Tick Second", "Tick Other"}));
	X->OnTick = nullptr;
	// Unregistering takes Other out of the frame though its tick switch stays on. Registering it
	// again below is enough to bring it back, even with Second's own tick off.
	Other->UnregisterComponent();
	Second->SetActorTickEnabled(false);
	EXPECT_EQ(Frame(), (FLines{"Tick X", "Tick W"}));
	Other->RegisterComponent();
	First->SetActorTickEnabled(true);
	EXPECT_EQ(Frame(), (FLines{"Tick First", "Tick X", "Tick W", "Tick Other"}));

	World->SetPaused(true);
	EXPECT_TRUE(Frame().empty()) << "nothing ticks while paused unless it asks to";
}

// A mesh without a running clip has nothing to tick; starting one mid-frame
// must still count from its actor's turn, also when nothing else of that
// actor ticks.
TEST_F(TickListTest, AClipStartedDuringAFrameRunsFromItsActorsTurn)
{
	UAnimSequence* Clip = NewObject<UAnimSequence>(World);
	Clip->SetPlayLength(10);
	auto AddMesh = [](AActor* Owner) {
		USkeletalMeshComponent* Mesh = NewObject<USkeletalMeshComponent>(Owner);
		Mesh->RegisterComponent();
		return Mesh;
	};
	ARecordingActor* Early = Spawn(TEXT("Early"));
	USkeletalMeshComponent* EarlyMesh = AddMesh(Early);
	ARecordingActor* Late = Spawn(TEXT("Late"), false);
	USkeletalMeshComponent* LateMesh = AddMesh(Late);

	// The flag makes the hook start the clip once, so later frames measure one continuous run, and
	// the hook need not replace itself while it is being called.
	bool bStartLate = true;
	Early->OnTick = [&] {
		if (bStartLate) LateMesh->PlayAnimation(Clip, false);
		bStartLate = false;
	};
	// Late's own tick is off and its mesh had nothing to play, so Late had no reason to be visited
	// when the frame began. The start in Early's turn must still bring it in.
	Frame(0.5f);
	EXPECT_FLOAT_EQ(LateMesh->GetPosition(), 0.5f) << "its actor's turn was still to come";

	Late->SetActorTickEnabled(true);
	bool bStartEarly = true;
	Late->OnTick = [&] {
		if (bStartEarly) EarlyMesh->PlayAnimation(Clip, true);
		bStartEarly = false;
	};
	// The roles are swapped: Early's turn is over when its mesh is started, so that clip stays at
	// 0, while LateMesh moves on from 0.5 to 1.0.
	Frame(0.5f);
	EXPECT_FLOAT_EQ(EarlyMesh->GetPosition(), 0.f) << "its actor's turn had passed";
	Frame(0.5f);
	EXPECT_FLOAT_EQ(EarlyMesh->GetPosition(), 0.5f);

	// Run to its end, the clip stops; played again, it runs again.
	Frame(9.f);
	EXPECT_FALSE(LateMesh->IsPlaying());
	LateMesh->Play(false);
	LateMesh->SetPosition(1.f);
	Frame(0.5f);
	EXPECT_FLOAT_EQ(LateMesh->GetPosition(), 1.5f);
	EXPECT_FLOAT_EQ(EarlyMesh->GetPosition(), 0.f) << "looping: 0.5 + 9.5 wraps to 0";
}

TEST_F(TickListTest, ExpiredLifeSpansEndInTheOrderTheyWereSet)
{
	ARecordingActor* Long = Spawn(TEXT("Long"), false);
	ARecordingActor* Short = Spawn(TEXT("Short"), false);
	ARecordingActor* Extended = Spawn(TEXT("Extended"), false);
	ARecordingActor* Spared = Spawn(TEXT("Spared"), false);
	ARecordingActor* Reset = Spawn(TEXT("Reset"), false);
	// In a frame of 0.5 the spans 0.3, 0.1, 0.2 and 0.4 all run out. Long ends first because it
	// was set first, although Short was due earlier.
	Long->SetLifeSpan(0.3f);
	Short->SetLifeSpan(0.1f);
	Extended->SetLifeSpan(0.1f);
	Extended->SetLifeSpan(1.0f);
	Spared->SetLifeSpan(0.2f);
	// Cancelled and set again within the frame: it keeps its place.
	Reset->SetLifeSpan(0.1f);
	Reset->SetLifeSpan(0.f);
	Reset->SetLifeSpan(0.4f);
	// Spared is due in the same frame, but its span was set after Long's, so Long's end play still
	// comes in time to cancel it.
	Long->OnEndPlay = [Spared] { Spared->SetLifeSpan(0.f); };

	World->SetPaused(true);
	Frame(5.f);
	EXPECT_TRUE(IsValid(Short)) << "life spans stand still while paused";
	World->SetPaused(false);
	EXPECT_EQ(Frame(0.5f), (FLines{"EndPlay Long Destroyed", "EndPlay Short Destroyed", "EndPlay Reset Destroyed"}));
	EXPECT_TRUE(IsValid(Spared));
	EXPECT_EQ(Spared->GetLifeSpan(), 0.f);
	EXPECT_NEAR(Extended->GetLifeSpan(), 0.5f, 1e-6);
	// Extended had 0.5 left: this frame leaves about 0.1, and the next one of 0.2 ends it.
	EXPECT_TRUE(Frame(0.4f).empty());
	EXPECT_EQ(Frame(0.2f), (FLines{"EndPlay Extended Destroyed"}));
}

TEST_F(TickListTest, ALifeSpanSetEveryFrameEndsOnceAfterTheLastSetting)
{
	ARecordingActor* Kept = Spawn(TEXT("Kept"), false);
	// 500 steps of 0.01 make 5 seconds, five times the span, so a setting that was not replaced by
	// the next would end the actor inside the loop.
	for (int32 Step = 0; Step < 500; ++Step)
	{
		Kept->SetLifeSpan(1.0f);
		World->Tick(0.01f);
	}
	EXPECT_TRUE(IsValid(Kept));
	// The last setting has 0.99 left after its own step. 0.95 leaves about 0.04, which the
	// following 0.1 uses up.
	EXPECT_TRUE(Frame(0.95f).empty());
	EXPECT_EQ(Frame(0.1f), (FLines{"EndPlay Kept Destroyed"}));
}

TEST_F(TickListTest, AnActorOnlyMarkedAsGarbageStopsTickingAndLeavesWhenFreed)
{
	ARecordingActor* Marked = Spawn(TEXT("Marked"));
	Spawn(TEXT("Kept"));
	Marked->MarkAsGarbage();
	// No EndPlay line appears: marking an actor as garbage takes it out of the ticking without
	// running its end play.
	EXPECT_EQ(Frame(), (FLines{"Tick Kept"}));
	EXPECT_EQ(World->GetActors().Num(), 1);
	EXPECT_EQ(Frame(), (FLines{"Tick Kept"}));
}
