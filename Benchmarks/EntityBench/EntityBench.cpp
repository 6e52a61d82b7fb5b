// One world frame (1/60 s) with N entity actors: enemies, heroes with their
// weapons and objects as a snapshot spawns them, a player's pawn in the
// middle so that the far actors idle. "motion" 0: everyone stands; 1: the
// characters run (their targets' advance is part of the frame); 2: everyone
// stands and the actors' own ticks are off, so only the world's walk over
// the actors and their components' ticks remain (the floor under 0). The
// goal for 16384 actors is a quarter of a 60 Hz frame (4 ms). 4096 running
// is the most a snapshot can move: the connection keeps no more entities.

#include "Core/Misc/Paths.h"
#include "Engine/GameFramework/Pawn.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/World.h"
#include "SkarvelEntityActor.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace
{
constexpr float FrameSeconds = 1.f / 60.f;
// Centimetres between neighbours; 128 x 128 actors fit within 200 m.
constexpr double Spacing = 300;

const TCHAR* const EnemyKinds[] = {TEXT("goblin"), TEXT("skeleton"), TEXT("wolf"), TEXT("orc"), TEXT("hellhound")};
const TCHAR* const Heroes[] = {TEXT("warrior"), TEXT("mage"), TEXT("ranger")};
const TCHAR* const Weapons[] = {TEXT("sword"), TEXT("staff"), TEXT("bow")};

// Building thousands of models logs a line for each; the figures matter here.
class FQuietLog
{
public:
	FQuietLog() : Saved(dup(STDERR_FILENO))
	{
		const int Null = open("/dev/null", O_WRONLY);
		if (Null >= 0)
		{
			dup2(Null, STDERR_FILENO);
			close(Null);
		}
	}
	~FQuietLog()
	{
		if (Saved < 0) return;
		std::fflush(stderr);
		dup2(Saved, STDERR_FILENO);
		close(Saved);
	}
	FQuietLog(const FQuietLog&) = delete;
	FQuietLog& operator=(const FQuietLog&) = delete;

private:
	int Saved;
};

TSharedPtr<FJsonObject> EntryFor(int32 Index, FString& OutGroup)
{
	const TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
	const int32 Slot = Index % 10;
	if (Slot == 0)
	{
		OutGroup = TEXT("players");
		Entry->SetStringField(TEXT("hero"), Heroes[Index / 10 % 3]);
		const TSharedPtr<FJsonObject> Appearance = MakeShared<FJsonObject>();
		Appearance->SetStringField(TEXT("hand_r"), Weapons[Index / 10 % 3]);
		Entry->SetObjectField(TEXT("appearance"), Appearance);
	}
	else if (Slot == 1)
	{
		OutGroup = TEXT("objects");
		Entry->SetStringField(TEXT("kind"), Index % 20 == 1 ? TEXT("chest") : TEXT("barrel"));
		Entry->SetBoolField(TEXT("used"), false);
	}
	else
	{
		OutGroup = TEXT("enemies");
		Entry->SetStringField(TEXT("kind"), EnemyKinds[Index % 5]);
	}
	return Entry;
}

struct FCrowd
{
	UWorld* World = nullptr;
	TArray<ASkarvelEntityActor*> Runners;

	explicit FCrowd(int32 Count)
	{
		FPaths::SetProjectContentDir(FString(VELMORA_CONTENT_DIR));
		World = UWorld::CreateWorld();
		World->BeginPlay();
		const FQuietLog Quiet;
		APlayerController* Controller = World->SpawnActor<APlayerController>();
		APawn* Pawn = World->SpawnActor<APawn>();
		USceneComponent* Root = NewObject<USceneComponent>(Pawn);
		Pawn->SetRootComponent(Root);
		Root->RegisterComponent();
		Controller->Possess(Pawn);

		const int32 Side = 128;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			ASkarvelEntityActor* Actor = World->SpawnActor<ASkarvelEntityActor>();
			FString Group;
			const TSharedPtr<FJsonObject> Entry = EntryFor(Index, Group);
			const FVector At((Index % Side - Side / 2) * Spacing, (Index / Side - Side / 2) * Spacing, 0);
			Actor->UpdateState(Group, Entry, At);
			if (Group != TEXT("objects")) Runners.Add(Actor);
		}
		// Let the clips and poses settle before measuring.
		World->Tick(FrameSeconds);
	}
	~FCrowd() { World->DestroyWorld(); }
	FCrowd(const FCrowd&) = delete;
	FCrowd& operator=(const FCrowd&) = delete;
};

void EntityFrame(benchmark::State& State)
{
	FCrowd Crowd(int32(State.range(0)));
	const bool bRunning = State.range(1) == 1;
	if (State.range(1) == 2)
	{
		for (AActor* Actor : Crowd.World->GetActors())
		{
			if (Cast<ASkarvelEntityActor>(Actor)) Actor->SetActorTickEnabled(false);
		}
	}
	int64_t Frame = 0;
	for (auto _ : State)
	{
		if (bRunning)
		{
			// Running at 3 m/s, turning back every two seconds.
			const double Step = (Frame / 120 % 2 == 0 ? 5.0 : -5.0);
			for (ASkarvelEntityActor* Actor : Crowd.Runners)
			{
				Actor->TargetLocation.X += Step;
				Actor->bMoving = true;
			}
		}
		Crowd.World->Tick(FrameSeconds);
		++Frame;
	}
	State.counters["actors"] = double(State.range(0));
}
} // namespace

BENCHMARK(EntityFrame)
	->ArgNames({"actors", "motion"})
	->Args({1000, 0})
	->Args({1000, 1})
	->Args({1000, 2})
	->Args({4096, 1})
	->Args({16384, 0})
	->Args({16384, 1})
	->Args({16384, 2})
	// One run out and back: the running figure holds the turns.
	->Iterations(240)
	->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
