#pragma once
// A session as the launcher builds it, without the loop: on a fresh widget
// application, the world with its game mode, the first player controller and
// the viewport. The default set-up begins play at once; a test that adds to
// the session first builds it itself and begins play after its additions.

#include "Engine/GameFramework/GameModeBase.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "Slate/Application/SlateApplication.h"

#include <gtest/gtest.h>

class FLauncherSessionTest : public ::testing::Test
{
protected:
	UWorld* World = nullptr;
	APlayerController* Controller = nullptr;
	UGameViewportClient* Viewport = nullptr;

	void SetUp() override
	{
		BuildSession();
		World->BeginPlay();
	}
	void TearDown() override { EndSession(); }

	void BuildSession()
	{
		FSlateApplication::Shutdown();
		World = UWorld::CreateWorld();
		Controller = World->SetGameMode(AGameModeBase::StaticClass())->SpawnPlayerController();
		Viewport = NewObject<UGameViewportClient>(World);
		World->SetGameViewport(Viewport);
	}
	void EndSession()
	{
		if (World)
		{
			World->DestroyWorld();
		}
		FSlateApplication::Shutdown();
	}
};
