// The player controller's input queries, input modes, cursor and view.

#include "Engine/GameFramework/PlayerController.h"

#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "Slate/Application/Cursor.h"
#include "Slate/Application/SlateApplication.h"

namespace
{
// Reaches the viewport through the controller's world and gives null if either is absent, so
// callers need only one test.
UGameViewportClient* ViewportOf(const APlayerController& Controller)
{
	const UWorld* World = Controller.GetWorld();
	return World ? World->GetGameViewport() : nullptr;
}
} // namespace

bool APlayerController::IsInputKeyDown(const FKey& Key) const
{
	// Without a player input the key queries answer as if nothing were touched: false here and in
	// the two below, 0 for the analog value.
	return PlayerInput && PlayerInput->IsPressed(Key);
}

bool APlayerController::WasInputKeyJustPressed(const FKey& Key) const
{
	return PlayerInput && PlayerInput->WasJustPressed(Key);
}

bool APlayerController::WasInputKeyJustReleased(const FKey& Key) const
{
	return PlayerInput && PlayerInput->WasJustReleased(Key);
}

float APlayerController::GetInputAnalogKeyState(const FKey& Key) const
{
	return PlayerInput ? PlayerInput->GetKeyValue(Key) : 0.f;
}

// The viewport sits at the desktop origin, so desktop pixels are viewport pixels.
bool APlayerController::GetMousePosition(float& LocationX, float& LocationY) const
{
	const UGameViewportClient* Viewport = ViewportOf(*this);
	if (!Viewport) return false;
	const FVector2D Cursor = FSlateApplication::Get().GetCursorPos();
	const FIntPoint& Size = Viewport->GetViewportSizeXY();
	// The upper bounds are exclusive: on a 1280 x 720 viewport x = 1279 is inside and x = 1280 is
	// outside. On false the two outputs keep whatever the caller had in them.
	if (!(Cursor.X >= 0 && Cursor.X < Size.X && Cursor.Y >= 0 && Cursor.Y < Size.Y)) return false;
	LocationX = float(Cursor.X);
	LocationY = float(Cursor.Y);
	return true;
}

void APlayerController::GetViewportSize(int32& SizeX, int32& SizeY) const
{
	const UGameViewportClient* Viewport = ViewportOf(*this);
	SizeX = Viewport ? Viewport->GetViewportSizeXY().X : 0;
	SizeY = Viewport ? Viewport->GetViewportSizeXY().Y : 0;
}

bool APlayerController::GetSceneView(FSceneView& OutView) const
{
	const UGameViewportClient* Viewport = ViewportOf(*this);
	// The camera manager is an actor that can be destroyed while the pointer is still set, hence
	// IsValid and not a plain null test.
	if (!Viewport || !IsValid(PlayerCameraManager)) return false;
	PlayerCameraManager->GetCameraViewPoint(OutView.ViewLocation, OutView.ViewRotation);
	OutView.FOV = PlayerCameraManager->GetFOVAngle();
	Viewport->GetViewportSize(OutView.ViewSize);
	// OutView has been filled by now, so a false from here leaves it changed, while the early
	// return above leaves it untouched.
	return OutView.IsValid();
}

bool APlayerController::ProjectWorldLocationToScreen(const FVector& WorldLocation, FVector2D& ScreenLocation, bool) const
{
	FSceneView View;
	// The && stops at a missing view, in which case ScreenLocation is not written.
	return GetSceneView(View) && View.ProjectWorldToScreen(WorldLocation, ScreenLocation);
}

bool APlayerController::DeprojectScreenPositionToWorld(
	float ScreenX, float ScreenY, FVector& WorldLocation, FVector& WorldDirection) const
{
	FSceneView View;
	// Both outputs are handed to the view here; without a view they are zeroed below, so a caller
	// that ignores the result gets a zero direction and not a leftover ray.
	if (GetSceneView(View)) return View.DeprojectScreenToWorld(FVector2D(ScreenX, ScreenY), WorldLocation, WorldDirection);
	WorldLocation = FVector::ZeroVector;
	WorldDirection = FVector::ZeroVector;
	return false;
}

bool APlayerController::DeprojectMousePositionToWorld(FVector& WorldLocation, FVector& WorldDirection) const
{
	float MouseX = 0;
	float MouseY = 0;
	// Two steps that can each fail: the pointer has to be inside the viewport, then its pixel
	// needs a valid view. A pointer at (1300, 10) over a 1280 x 720 viewport fails the first, so
	// the view is never asked for and both vectors come back zero.
	if (GetMousePosition(MouseX, MouseY)) return DeprojectScreenPositionToWorld(MouseX, MouseY, WorldLocation, WorldDirection);
	WorldLocation = FVector::ZeroVector;
	WorldDirection = FVector::ZeroVector;
	return false;
}

void APlayerController::SetInputMode(const FInputModeDataBase& InData)
{
	// The mode object does the work itself. The viewport may be null here: the modes then still
	// set the routing, and skip only the mouse settings.
	InData.ApplyInputMode(FSlateApplication::Get(), ViewportOf(*this));
}

void APlayerController::SetShowMouseCursor(bool bShow)
{
	bShowMouseCursor = bShow;
	// The flag has to change along with the cursor, because UGameViewportClient::Draw sets the
	// cursor again from ShouldShowMouseCursor, which by default returns that flag.
	FSlateApplication::Get().GetPlatformCursor()->Show(bShow);
}
