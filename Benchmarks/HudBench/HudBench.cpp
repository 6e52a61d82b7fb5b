// One frame of the HUD's DrawHUD on the recording canvas (1280 x 720) while
// the connection holds a full snapshot state: 4,096 enemies, 64 loot drops,
// 200 events, a party, objects and the own hero, with the login form built
// and the client version file read as in every frame. Figures are
// microseconds per frame; the goal is under 2 ms.

#include "Core/Misc/Paths.h"
#include "Engine/Canvas.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/World.h"
#include "Json/JsonValue.h"
#include "SkarvelPreviewGameMode.h"
#include "SkarvelServerConnection.h"

#include <benchmark/benchmark.h>

namespace
{
// Spreads entries over rows of 64 and varies the hit points from 40 to 99, so they stay below
// max_hp. Index 130 gives the name "wolf 130", hp 40 + 10 = 50 and pos (2, 2). The result is a
// JSON value so that it can go straight into an array; the own hero unwraps it again with
// AsObject.
TSharedPtr<FJsonValue> Entity(const FString& Id, const TCHAR* Kind, int32 Index)
{
	const TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
	Entry->SetStringField(TEXT("id"), Id);
	Entry->SetStringField(TEXT("kind"), Kind);
	Entry->SetStringField(TEXT("name"), FString::Printf(TEXT("%s %d"), Kind, Index));
	Entry->SetNumberField(TEXT("hp"), 40 + Index % 60);
	Entry->SetNumberField(TEXT("max_hp"), 100);
	Entry->SetArrayField(TEXT("pos"), {MakeShared<FJsonValueNumber>(Index % 64), MakeShared<FJsonValueNumber>(Index / 64)});
	return MakeShared<FJsonValueObject>(Entry);
}

// Uses no random numbers, so each run draws the same state. HudFrame calls it once before timing
// starts, which keeps the cost of building the tree out of the figures.
TSharedPtr<FJsonObject> FullState()
{
	const TSharedPtr<FJsonObject> State = MakeShared<FJsonObject>();
	TArray<TSharedPtr<FJsonValue>> Enemies;
	for (int32 Index = 0; Index < 4096; ++Index)
	{
		Enemies.Add(Entity(FString::Printf(TEXT("e%d"), Index), TEXT("wolf"), Index));
	}
	TArray<TSharedPtr<FJsonValue>> Loot;
	for (int32 Index = 0; Index < 64; ++Index)
	{
		Loot.Add(Entity(FString::Printf(TEXT("l%d"), Index), TEXT("loot"), Index));
	}
	TArray<TSharedPtr<FJsonValue>> Events;
	// Five kinds against two players repeat after ten events, so each kind occurs 20 times for p1
	// and 20 times for p2 among the 200.
	const TCHAR* const Kinds[] = {TEXT("damage"), TEXT("hurt"), TEXT("heal"), TEXT("loot"), TEXT("level")};
	for (int32 Index = 0; Index < 200; ++Index)
	{
		const TSharedPtr<FJsonObject> Event = MakeShared<FJsonObject>();
		Event->SetStringField(TEXT("kind"), Kinds[Index % 5]);
		Event->SetStringField(TEXT("player"), Index % 2 ? TEXT("p1") : TEXT("p2"));
		Event->SetNumberField(TEXT("amount"), Index % 30);
		Event->SetNumberField(TEXT("level"), 2);
		Events.Add(MakeShared<FJsonValueObject>(Event));
	}
	TArray<TSharedPtr<FJsonValue>> Party;
	TArray<TSharedPtr<FJsonValue>> Objects;
	for (int32 Index = 0; Index < 4; ++Index)
	{
		Party.Add(Entity(FString::Printf(TEXT("p%d"), Index), TEXT("held"), Index));
		Objects.Add(Entity(FString::Printf(TEXT("o%d"), Index), Index % 2 ? TEXT("barrel") : TEXT("stone"), Index));
	}
	// Same id and index as the second party entry, but a separate object: the cooldowns added
	// below do not show up in the party.
	const TSharedPtr<FJsonObject> Self = Entity(TEXT("p1"), TEXT("held"), 1)->AsObject();
	const TSharedPtr<FJsonObject> Cooldowns = MakeShared<FJsonObject>();
	Cooldowns->SetNumberField(TEXT("potion"), 3.5);
	Self->SetObjectField(TEXT("cooldowns"), Cooldowns);
	State->SetObjectField(TEXT("self"), Self);
	State->SetArrayField(TEXT("enemies"), Enemies);
	State->SetArrayField(TEXT("loot"), Loot);
	State->SetArrayField(TEXT("events"), Events);
	State->SetArrayField(TEXT("party"), Party);
	State->SetArrayField(TEXT("objects"), Objects);
	State->SetStringField(TEXT("dungeon"), TEXT("frost"));
	State->SetNumberField(TEXT("difficulty"), 3);
	State->SetArrayField(TEXT("area_modifiers"), {MakeShared<FJsonValueString>(TEXT("resilient"))});
	return State;
}

void HudFrame(benchmark::State& Bench)
{
	// Set before the world and the HUD exist, so that nothing they load is looked up under another
	// content directory.
	FPaths::SetProjectContentDir(FString(VELMORA_CONTENT_DIR));
	UWorld* World = UWorld::CreateWorld();
	ASkarvelPreviewGameMode* GameMode = Cast<ASkarvelPreviewGameMode>(World->SetGameMode(ASkarvelPreviewGameMode::StaticClass()));
	APlayerController* Controller = GameMode->SpawnPlayerController();
	Controller->ClientSetHUD(GameMode->HUDClass);
	// The HUD exists only after ClientSetHUD, and the loop relies on HUDClass being this HUD type.
	ASkarvelPreviewHUD* Hud = Cast<ASkarvelPreviewHUD>(Controller->GetHUD());
	ASkarvelServerConnection* Connection = World->SpawnActor<ASkarvelServerConnection>();
	// The connection's fields are filled in by hand in place of a login, and SelfId has to match
	// the id of "self" in the state.
	GameMode->Connection = Connection;
	Connection->State = FullState();
	Connection->SelfId = TEXT("p1");
	Connection->bJoined = true;
	Connection->QualityLabel = TEXT("Verbindung: gut");
	Connection->SmoothedRoundTripMs = 42;
	Connection->SavedAt = 1700000000;
	Hud->SeenHints.Add(TEXT("barrel"));
	// One canvas serves all iterations, so creating it is not timed.
	UCanvas* Canvas = NewObject<UCanvas>();
	for (auto _ : Bench)
	{
		Canvas->BeginFrame(1280, 720);
		Hud->PostRender(Canvas);
		// Reading the number of recorded items gives the drawing a result that the optimizer must
		// keep.
		benchmark::DoNotOptimize(Canvas->GetDrawItems().Num());
	}
	World->DestroyWorld();
}
BENCHMARK(HudFrame)->Unit(benchmark::kMicrosecond);
} // namespace
BENCHMARK_MAIN();
