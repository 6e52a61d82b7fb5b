/*
 * Checks what the viewport does for widgets and for the player controller: it stacks overlay
 * widgets, limits the pointer to its own pixels, and maps world points to pixels and back through
 * the view camera. The controller reads all of this through the world's game viewport, so the
 * tests change the viewport or the camera and then ask the controller. Once the viewport is taken
 * away, the same reads fail or give 0.
 */
#include "InputSession.h"

#include "Engine/Camera/CameraActor.h"

using FViewportTest = FInputSession;

TEST_F(FViewportTest, TheViewportWidgetIsTheWidgetRootAndKeepsItsOverlayInZOrder)
{
	const TSharedPtr<SGameViewport> Root = Viewport->GetGameViewportWidget();
	ASSERT_TRUE(Root.IsValid());
	EXPECT_EQ(App().GetGameViewport(), Root);
	EXPECT_EQ(Root->GetViewportSize(), FVector2D(1280, 720));

	const TSharedRef<SWidget> Login = MakeShared<SKeyWidget>();
	const TSharedRef<SWidget> GameUI = MakeShared<SKeyWidget>();
	const TSharedRef<SWidget> Probe = MakeShared<SKeyWidget>();
	Viewport->AddViewportWidgetContent(Login, 10);
	Viewport->AddViewportWidgetContent(Probe, 100);
	Viewport->AddViewportWidgetContent(GameUI, 5);
	// Sorted by the Z order 5, 10, 100, although GameUI was added last.
	EXPECT_EQ(Root->GetOverlayWidgets(), (TArray<TSharedRef<SWidget>>{GameUI, Login, Probe}));

	Viewport->RemoveViewportWidgetContent(Probe);
	EXPECT_EQ(Root->GetOverlayWidgets(), (TArray<TSharedRef<SWidget>>{GameUI, Login}));

	Viewport->SetViewportSize(FIntPoint(640, 0));
	// A height of 0 is raised to 1, while the width is taken as given.
	EXPECT_EQ(Root->GetViewportSize(), FVector2D(640, 1));

	// The world's end takes the overlay out of the widget layer, so nothing
	// routes input into widgets of a world that is gone.
	World->DestroyWorld();
	World = nullptr;
	EXPECT_FALSE(App().GetGameViewport().IsValid());
	EXPECT_FALSE(Login->GetParentWidget().IsValid());
}

TEST_F(FViewportTest, MousePositionIsInViewportPixelsOnlyWhileThePointerIsInside)
{
	struct FCase
	{
		FVector2D Cursor;
		bool bRead;
	};
	// The far edges are exclusive: at 1280 x 720 the pixel 1279 or 719 is inside, 1280 or 720 is
	// not. Fractions such as 639.5 come through unrounded.
	const FCase Cases[] = {
		{{0, 0}, true},
		{{639.5, 359}, true},
		{{1279, 719}, true},
		{{1280, 300}, false},
		{{300, 720}, false},
		{{-1, 300}, false},
	};
	for (const FCase& Case : Cases)
	{
		App().SetCursorPos(Case.Cursor);
		float X = -7;
		float Y = -7;
		EXPECT_EQ(Controller->GetMousePosition(X, Y), Case.bRead) << Case.Cursor.X << "," << Case.Cursor.Y;
		if (Case.bRead)
		{
			EXPECT_EQ(FVector2D(X, Y), Case.Cursor);
		}
	}
	int32 SizeX = 0;
	int32 SizeY = 0;
	Controller->GetViewportSize(SizeX, SizeY);
	EXPECT_EQ(SizeX, 1280);
	EXPECT_EQ(SizeY, 720);

	World->SetGameViewport(nullptr);
	float X = 0;
	float Y = 0;
	EXPECT_FALSE(Controller->GetMousePosition(X, Y));
	// The size is overwritten with 0, not left at the 1280 read before.
	Controller->GetViewportSize(SizeX, SizeY);
	EXPECT_EQ(SizeX, 0);
	FVector Origin;
	FVector Direction;
	EXPECT_FALSE(Controller->DeprojectMousePositionToWorld(Origin, Direction));
}

TEST_F(FViewportTest, AWorldPointProjectsThroughTheViewCameraAndDeprojectsBack)
{
	ACameraActor* Camera = World->SpawnActor<ACameraActor>(FVector(0, 0, 500), FRotator::ZeroRotator);
	Controller->SetViewTarget(Camera);
	Viewport->SetViewportSize(FIntPoint(1000, 600));

	FVector2D Screen;
	ASSERT_TRUE(Controller->ProjectWorldLocationToScreen(FVector(1000, 0, 500), Screen));
	EXPECT_TRUE(Screen.Equals(FVector2D(500, 300), 1e-9)) << "straight ahead is the centre";
	ASSERT_TRUE(Controller->ProjectWorldLocationToScreen(FVector(1000, 500, 500), Screen));
	// Half of 90 degrees has a tangent of 1, so 500 px stand for a slope of 1. A point 500 to the
	// side at distance 1000 lands at 500 + 500 * 0.5 = 750.
	EXPECT_NEAR(Screen.X, 750, 1e-9) << "world +Y is screen right; 90 degrees across 1000 px";
	EXPECT_NEAR(Screen.Y, 300, 1e-9);
	ASSERT_TRUE(Controller->ProjectWorldLocationToScreen(FVector(1000, 0, 900), Screen));
	// The same 500 px scale holds vertically: 400 up at distance 1000 gives 300 - 500 * 0.4 = 100.
	EXPECT_NEAR(Screen.Y, 100, 1e-9) << "up is towards the top; pixels are square";
	EXPECT_FALSE(Controller->ProjectWorldLocationToScreen(FVector(-10, 0, 500), Screen)) << "behind the camera";
	EXPECT_FALSE(Controller->ProjectWorldLocationToScreen(FVector(0, 300, 500), Screen)) << "on the camera plane";

	// The game's camera: looking down at the ground, the pointer's ray meets it.
	Camera->SetActorLocationAndRotation(FVector(-850, -900, 1450), FRotator(-48, 45, 0));
	Camera->GetCameraComponent()->SetFieldOfView(48.f);
	const FVector Ground(120, -40, 0);
	ASSERT_TRUE(Controller->ProjectWorldLocationToScreen(Ground, Screen));
	// The projected pixel becomes the pointer, so the two directions are checked against each
	// other.
	App().SetCursorPos(Screen);
	FVector Origin;
	FVector Direction;
	ASSERT_TRUE(Controller->DeprojectMousePositionToWorld(Origin, Direction));
	EXPECT_TRUE(Origin.Equals(FVector(-850, -900, 1450), 1e-9));
	EXPECT_NEAR(Direction.Size(), 1.0, 1e-12);
	// Solves Origin.Z + T * Direction.Z = 0 for the plane Z = 0, where Ground lies. The ray points
	// down from 1450, so T is positive.
	const double T = -Origin.Z / Direction.Z;
	const FVector Hit = Origin + Direction * T;
	EXPECT_TRUE(Hit.Equals(Ground, 0.01)) << "the ray through the projected pixel meets the point: " << Hit.X << "," << Hit.Y
										  << " at " << Screen.X << "," << Screen.Y;
	// The angle was set on the camera component only; the manager takes it from the view target.
	EXPECT_FLOAT_EQ(Controller->PlayerCameraManager->GetFOVAngle(), 48.f);
}
