/*
 * Runs a play session without its main loop and checks how world, game mode, player controller,
 * camera and HUD find each other. SetUp builds the session in the order the parts depend on:
 * world, game mode, controller, HUD, and only then BeginPlay. The tests read the links between
 * them, move the view from one target to another, and let a viewport draw. What the HUD draws is
 * noted in FJournal, which is shared between tests and cleared first.
 */
#include "TestActors.h"

#include "Engine/Camera/CameraActor.h"
#include "Engine/GameFramework/GameModeBase.h"
#include "Engine/GameViewportClient.h"
#include "Engine/GameplayStatics.h"

#include <gtest/gtest.h>

namespace
{
class ACanvasHUD : public AHUD
{
	DECLARE_VELMORA_CLASS(ACanvasHUD, AHUD)
public:
	using AHUD::AHUD;
	// Canvas may be read here because it is set for the duration of a draw; outside one it is
	// null.
	void DrawHUD() override { FJournal::Add("DrawHUD " + std::to_string(Canvas->SizeX) + "x" + std::to_string(Canvas->SizeY)); }
};

// A session as the launcher builds it, without the loop.
class GameFrameworkTest : public ::testing::Test
{
protected:
	UWorld* World = nullptr;
	AGameModeBase* GameMode = nullptr;
	APlayerController* Controller = nullptr;

	void SetUp() override
	{
		FJournal::Clear();
		World = UWorld::CreateWorld();
		GameMode = World->SetGameMode(AGameModeBase::StaticClass());
		// The HUD class is set on this game mode instance and has to be there before ClientSetHUD
		// reads it below.
		GameMode->HUDClass = ACanvasHUD::StaticClass();
		Controller = GameMode->SpawnPlayerController();
		Controller->ClientSetHUD(GameMode->HUDClass);
		World->BeginPlay();
	}
	// Destroying the world is the whole clean-up; the three pointers must not be used afterwards.
	void TearDown() override { World->DestroyWorld(); }
};
} // namespace

IMPLEMENT_VELMORA_CLASS(ACanvasHUD, "/Script/VelmoraTests") {}

TEST_F(GameFrameworkTest, TheSessionIsReachableFromTheWorld)
{
	EXPECT_EQ(World->GetAuthGameMode(), GameMode);
	EXPECT_EQ(World->GetFirstPlayerController(), Controller);
	EXPECT_EQ(UGameplayStatics::GetPlayerController(GameMode, 0), Controller);
	// The session has one player, so index 1 is out of range and gives null.
	EXPECT_EQ(UGameplayStatics::GetPlayerController(GameMode, 1), nullptr);
	EXPECT_EQ(UGameplayStatics::GetGameMode(Controller), GameMode);
	ASSERT_NE(Controller->PlayerCameraManager.Get(), nullptr);
	EXPECT_EQ(Controller->PlayerCameraManager->PCOwner.Get(), Controller);
	ACanvasHUD* HUD = Controller->GetHUD<ACanvasHUD>();
	ASSERT_NE(HUD, nullptr);
	EXPECT_EQ(HUD->GetOwningPlayerController(), Controller);
	EXPECT_TRUE(AGameModeBase::StaticClass()->GetConfigName().Equals(TEXT("Game")));
	// ACanvasHUD sets no configuration name of its own, so this one is inherited from its base
	// classes.
	EXPECT_TRUE(HUD->GetClass()->GetConfigName().Equals(TEXT("Game")));
}

TEST_F(GameFrameworkTest, TheViewFollowsTheViewTargetsCamera)
{
	APlayerCameraManager* Camera = Controller->PlayerCameraManager;
	// Until a target is set, the controller is its own view target, seen with a field of view of
	// 90 degrees.
	EXPECT_EQ(Controller->GetViewTarget(), Controller);
	EXPECT_FLOAT_EQ(Camera->GetFOVAngle(), 90.f);

	ACameraActor* Follow = World->SpawnActor<ACameraActor>(FVector(-850, -900, 1450), FRotator(-48, 45, 0));
	Follow->GetCameraComponent()->SetFieldOfView(48.f);
	// No blend time is passed, so the new view applies at once and the checks need no tick.
	Controller->SetViewTargetWithBlend(Follow);
	EXPECT_EQ(Controller->GetViewTarget(), Follow);
	EXPECT_FLOAT_EQ(Camera->GetFOVAngle(), 48.f);
	EXPECT_TRUE(Camera->GetCameraLocation().Equals(FVector(-850, -900, 1450), 1e-9));
	EXPECT_NEAR(Camera->GetCameraRotation().Pitch, -48.0, 1e-9);

	// Destroying the target sends the view back to the controller right away, so the camera is
	// never left with a destroyed actor.
	Follow->Destroy();
	EXPECT_EQ(Controller->GetViewTarget(), Controller);
	EXPECT_FLOAT_EQ(Camera->GetFOVAngle(), 90.f);
}

TEST_F(GameFrameworkTest, TheViewportDrawsTheHudOnACanvasOfItsSize)
{
	UGameViewportClient* Viewport = NewObject<UGameViewportClient>(World);
	World->SetGameViewport(Viewport);
	FVector2D Size;
	Viewport->GetViewportSize(Size);
	// A new viewport has this size before anyone sets one.
	EXPECT_EQ(Size.X, 1280);
	EXPECT_EQ(Size.Y, 720);
	Viewport->Draw();
	Viewport->SetViewportSize(FIntPoint(300, 200));
	Viewport->Draw();
	// The canvas follows the viewport's size at each draw, so the second line shows the new size
	// and not the first one.
	EXPECT_EQ(FJournal::Lines(), (std::vector<std::string>{"DrawHUD 1280x720", "DrawHUD 300x200"}));
	EXPECT_EQ(Controller->GetHUD()->Canvas.Get(), nullptr) << "the canvas is there only while the HUD draws";
}
