// One control-loop frame (ASkarvelPreviewGameMode::Tick) while joined, with
// N enemies and N/16 objects spread over the visible ground around the hero
// and the pointer in the world area: the target refresh and both hover
// picks run in every frame. "keys" 1 adds Tab and a component key in every
// frame (the target list built and cycled, the payload's target looked up),
// the worst a frame does. Commands are built and then dropped, as there is
// no socket. The goal for 4096 enemies is below 1 ms per frame.

#include "Engine/Camera/CameraActor.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "SkarvelPreviewGameMode.h"
#include "SkarvelServerConnection.h"
#include "Slate/Application/SlateApplication.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr float FrameSeconds = 1.f / 60.f;

TSharedPtr<FJsonValue> Point(double A, double B)
{
	return MakeShared<FJsonValueArray>(
		TArray<TSharedPtr<FJsonValue>>{MakeShared<FJsonValueNumber>(A), MakeShared<FJsonValueNumber>(B)});
}

// Entries on a grid of 0.25 m cells over 16 m x 12 m north of the hero.
TArray<TSharedPtr<FJsonValue>> Entries(int32 Count, const TCHAR* Prefix)
{
	TArray<TSharedPtr<FJsonValue>> Out;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
		Entry->SetStringField(TEXT("id"), FString::Printf(TEXT("%s%d"), Prefix, Index));
		Entry->SetField(TEXT("pos"), Point(-8.0 + (Index % 64) * 0.25, -2.0 - (Index / 64 % 48) * 0.25));
		Entry->SetNumberField(TEXT("hp"), 30);
		Out.Add(MakeShared<FJsonValueObject>(Entry));
	}
	return Out;
}

void ControlFrame(benchmark::State& State)
{
	const int32 Enemies = int32(State.range(0));
	const bool bKeys = State.range(1) != 0;
	FSlateApplication::Shutdown();
	UWorld* World = UWorld::CreateWorld();
	ASkarvelPreviewGameMode* Mode = Cast<ASkarvelPreviewGameMode>(World->SetGameMode(ASkarvelPreviewGameMode::StaticClass()));
	APlayerController* Controller = Mode->SpawnPlayerController();
	Controller->ClientSetHUD(Mode->HUDClass);
	UGameViewportClient* Viewport = NewObject<UGameViewportClient>(World);
	World->SetGameViewport(Viewport);
	// The follow camera's place and view for a hero at the origin.
	ACameraActor* Camera = World->SpawnActor<ACameraActor>(FVector(-1237.94, 0, 1450), FRotator(-48, 0, 0));
	Camera->GetCameraComponent()->SetFieldOfView(48.f);
	Controller->SetViewTarget(Camera);

	ASkarvelServerConnection* Connection = World->SpawnActor<ASkarvelServerConnection>();
	Mode->Connection = Connection;
	Connection->bJoined = true;
	Connection->bHasSelfPos = true;
	const TSharedPtr<FJsonObject> Snapshot = MakeShared<FJsonObject>();
	const TSharedPtr<FJsonObject> Self = MakeShared<FJsonObject>();
	Self->SetStringField(TEXT("id"), TEXT("p1"));
	Self->SetField(TEXT("pos"), Point(0, 0));
	Snapshot->SetObjectField(TEXT("self"), Self);
	Snapshot->SetArrayField(TEXT("enemies"), Entries(Enemies, TEXT("e")));
	Snapshot->SetArrayField(TEXT("objects"), Entries(Enemies / 16, TEXT("o")));
	Connection->State = Snapshot;

	FSlateApplication& App = FSlateApplication::Get();
	App.QueueMouseMoveEvent(FVector2D(640, 400));
	App.PumpEvents();
	for (auto _ : State)
	{
		if (bKeys)
		{
			App.QueueKeyEvent(EKeys::Tab, ESlateInputEvent::Pressed);
			App.QueueKeyEvent(EKeys::One, ESlateInputEvent::Pressed);
			App.PumpEvents();
		}
		Mode->Tick(FrameSeconds);
		Controller->PlayerInput->EndFrame();
		if (bKeys)
		{
			App.QueueKeyEvent(EKeys::Tab, ESlateInputEvent::Released);
			App.QueueKeyEvent(EKeys::One, ESlateInputEvent::Released);
			App.PumpEvents();
		}
	}
	State.counters["enemies"] = Enemies;
	if (bKeys && Mode->SelectedTarget.Id.IsEmpty())
	{
		State.SkipWithError("Tab selected nothing");
	}
	World->DestroyWorld();
	FSlateApplication::Shutdown();
}
} // namespace

BENCHMARK(ControlFrame)
	->ArgNames({"enemies", "keys"})
	->Args({256, 0})
	->Args({4096, 0})
	->Args({256, 1})
	->Args({4096, 1})
	->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
