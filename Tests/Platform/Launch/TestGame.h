#pragma once
// A small game for the launcher tests: a primary game module, a game mode
// with a HUD and two ticking actors, all writing into one journal.

#include "Engine/GameFramework/GameModeBase.h"

#include <string>
#include <vector>

struct FTestGame
{
	static std::vector<std::string>& Journal();
	static void Add(const std::string& Line) { Journal().push_back(Line); }
	// The game mode requests an exit with ExitStatus in frame ExitAtFrame (0: never).
	static int32 ExitAtFrame;
	static uint8 ExitStatus;
	static void Reset();
};

class ATestTicker : public AActor
{
	DECLARE_VELMORA_CLASS(ATestTicker, AActor)
public:
	ATestTicker();
	void BeginPlay() override;
	void Tick(float DeltaSeconds) override;
	void EndPlay(const EEndPlayReason::Type Reason) override;
};

class ATestHUD : public AHUD
{
	DECLARE_VELMORA_CLASS(ATestHUD, AHUD)
public:
	using AHUD::AHUD;
	void DrawHUD() override;
};

class ATestGameMode : public AGameModeBase
{
	DECLARE_VELMORA_CLASS(ATestGameMode, AGameModeBase)
public:
	explicit ATestGameMode(const FObjectInitializer& Initializer);
	void BeginPlay() override;
	void Tick(float DeltaSeconds) override;
	void EndPlay(const EEndPlayReason::Type Reason) override;

private:
	int32 Frame = 0;
	FTimerHandle Timer;
};
