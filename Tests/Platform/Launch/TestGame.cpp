/*
 * Implements the small game that the launcher tests run, whose module, game mode, actors and HUD
 * add a line to one shared journal at each step. The game mode starts the rest: its BeginPlay
 * checks the session, spawns two actors and sets a timer, and its Tick can request the exit.
 * Journal and exit settings are static and outlive a run, so a test calls Reset before it starts
 * one.
 */
#include "TestGame.h"

#include "Core/HAL/PlatformMisc.h"
#include "Engine/GameViewportClient.h"
#include "Engine/Modules/ModuleManager.h"
#include "Engine/World.h"

std::vector<std::string>& FTestGame::Journal()
{
	// Created on first use, so it does not depend on the order in which static objects are
	// initialised.
	static std::vector<std::string> Lines;
	return Lines;
}

int32 FTestGame::ExitAtFrame = 0;
uint8 FTestGame::ExitStatus = 0;

void FTestGame::Reset()
{
	Journal().clear();
	ExitAtFrame = 0;
	ExitStatus = 0;
	FPlatformMisc::ResetExitRequestForTesting();
}

namespace
{
class FTestGameModule : public FDefaultGameModuleImpl
{
public:
	void StartupModule() override { FTestGame::Add("StartupModule"); }
	void ShutdownModule() override { FTestGame::Add("ShutdownModule"); }
};

std::string NameOf(const UObject* Object)
{
	return Object->GetName().ToUtf8();
}
} // namespace

IMPLEMENT_PRIMARY_GAME_MODULE(FTestGameModule, VelmoraLaunchTests, "VelmoraLaunchTests");

IMPLEMENT_VELMORA_CLASS(ATestTicker, "/Script/VelmoraLaunchTests") {}

IMPLEMENT_VELMORA_CLASS(ATestHUD, "/Script/VelmoraLaunchTests") {}

IMPLEMENT_VELMORA_CLASS(ATestGameMode, "/Script/VelmoraLaunchTests") {}

ATestTicker::ATestTicker()
{
	PrimaryActorTick.bCanEverTick = true;
}

void ATestTicker::BeginPlay()
{
	Super::BeginPlay();
	FTestGame::Add("BeginPlay " + NameOf(this));
}

void ATestTicker::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	FTestGame::Add("Tick " + NameOf(this));
}

void ATestTicker::EndPlay(const EEndPlayReason::Type Reason)
{
	// Written before the base class ends play, whereas BeginPlay and Tick write after their base
	// call.
	FTestGame::Add("EndPlay " + NameOf(this));
	Super::EndPlay(Reason);
}

void ATestHUD::DrawHUD()
{
	Super::DrawHUD();
	FTestGame::Add("DrawHUD " + std::to_string(Canvas->SizeX) + "x" + std::to_string(Canvas->SizeY));
}

ATestGameMode::ATestGameMode(const FObjectInitializer& Initializer) : Super(Initializer)
{
	PrimaryActorTick.bCanEverTick = true;
	// Set in the constructor so that the class is known before the player's HUD is made; BeginPlay
	// below expects to find an ATestHUD.
	HUDClass = ATestHUD::StaticClass();
}

void ATestGameMode::BeginPlay()
{
	Super::BeginPlay();
	UWorld* World = GetWorld();
	const APlayerController* Controller = World->GetFirstPlayerController();
	// The order matters: the null check on Controller comes first, and the HUD's owner is read
	// only after the cast has shown there is a HUD.
	const bool bReady = Controller && Controller->PlayerCameraManager && World->GetGameViewport()
		&& Cast<ATestHUD>(Controller->GetHUD()) && Controller->GetHUD()->GetOwningPlayerController() == Controller;
	FTestGame::Add(std::string("BeginPlay GameMode ready=") + (bReady ? "1" : "0"));
	for (const TCHAR* ActorName : {TEXT("A"), TEXT("B")})
	{
		FActorSpawnParameters Parameters;
		Parameters.Name = FName(ActorName);
		// The actor's own BeginPlay line is written during this call, so it comes before
		// "Spawned".
		World->SpawnActor<ATestTicker>(Parameters);
		FTestGame::Add(std::string("Spawned ") + FString(ActorName).ToUtf8());
	}
	// Repeats every 0.125 seconds, which gives one "Timer" line per frame when the fixed step is
	// also 0.125.
	World->GetTimerManager().SetTimer(
		Timer, [] { FTestGame::Add("Timer"); }, 0.125f, true);
}

void ATestGameMode::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	FTestGame::Add("Tick GameMode");
	// Frame is raised before the comparison and so starts at 1, which is why an ExitAtFrame of 0
	// never matches. Equality makes the request happen once.
	if (++Frame == FTestGame::ExitAtFrame) FPlatformMisc::RequestExitWithStatus(false, FTestGame::ExitStatus);
}

void ATestGameMode::EndPlay(const EEndPlayReason::Type Reason)
{
	FTestGame::Add("EndPlay GameMode");
	Super::EndPlay(Reason);
}
