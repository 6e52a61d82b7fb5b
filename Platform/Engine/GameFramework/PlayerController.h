#pragma once
// Stand-in for the engine's player controller: the local player's actor. It
// owns the camera manager (spawned with it), the HUD and the player input,
// and says whether the mouse cursor shows. It ticks, also while paused.
//
// Input: when spawned it installs itself as the widget layer's game-input
// sink, so what no widget handles (and nothing in UI-only input mode)
// reaches its player input. The engine loop ends the input frame after the
// world's tick, so "just pressed" and "just released" hold for the frame in
// which the event was pumped.
//
// View: projection goes through the camera manager's view point and field of
// view over the world's viewport, in viewport pixels (FSceneView).

#include "Engine/Camera/PlayerCameraManager.h"
#include "Engine/Camera/SceneView.h"
#include "Engine/GameFramework/Actor.h"
#include "Engine/GameFramework/HUD.h"
#include "Engine/GameFramework/Pawn.h"
#include "Engine/Input/InputMode.h"
#include "Engine/Input/PlayerInput.h"

class APlayerController : public AActor
{
	DECLARE_VELMORA_CLASS(APlayerController, AActor)
public:
	APlayerController();

	bool bShowMouseCursor = false;
	TSubclassOf<APlayerCameraManager> PlayerCameraManagerClass = APlayerCameraManager::StaticClass();
	TObjectPtr<APlayerCameraManager> PlayerCameraManager;
	TObjectPtr<AHUD> MyHUD;
	TObjectPtr<UPlayerInput> PlayerInput;

	void SetViewTarget(AActor* NewViewTarget);
	// The blend time is accepted for the engine's call shape; the view changes at once.
	void SetViewTargetWithBlend(AActor* NewViewTarget, float BlendTime = 0.f);
	AActor* GetViewTarget() const;

	// Replaces the HUD by a new one of that class, owned by this controller.
	void ClientSetHUD(TSubclassOf<AHUD> NewHUDClass);
	AHUD* GetHUD() const { return MyHUD; }
	template <typename T>
	T* GetHUD() const
	{
		return Cast<T>(GetHUD());
	}

	// The game itself possesses nothing; tests and tools may. A pawn that is
	// destroyed reads as null; possessing another pawn releases the first.
	void Possess(APawn* InPawn);
	void UnPossess();
	APawn* GetPawn() const { return PossessedPawn.Get(); }

	// Keys by the engine's key names; a name that is no key is never down.
	bool IsInputKeyDown(const FKey& Key) const;
	bool WasInputKeyJustPressed(const FKey& Key) const;
	bool WasInputKeyJustReleased(const FKey& Key) const;
	float GetInputAnalogKeyState(const FKey& Key) const;

	// Viewport pixels; false without a viewport or with the pointer outside it.
	bool GetMousePosition(float& LocationX, float& LocationY) const;
	// 0 x 0 without a viewport.
	void GetViewportSize(int32& SizeX, int32& SizeY) const;

	// The view through the camera manager over the viewport; false without either.
	bool GetSceneView(FSceneView& OutView) const;
	// False for a point at or behind the camera. The flag is accepted for the
	// engine's call shape: the one player's view is the whole viewport.
	bool ProjectWorldLocationToScreen(
		const FVector& WorldLocation, FVector2D& ScreenLocation, bool bPlayerViewportRelative = false) const;
	// The ray from the camera through a viewport pixel, its direction a unit vector.
	bool DeprojectScreenPositionToWorld(float ScreenX, float ScreenY, FVector& WorldLocation, FVector& WorldDirection) const;
	bool DeprojectMousePositionToWorld(FVector& WorldLocation, FVector& WorldDirection) const;

	// Routing and focus of the widget layer, and the viewport's mouse hold.
	void SetInputMode(const FInputModeDataBase& InData);
	// Also shows or hides the platform cursor at once; the viewport keeps it
	// in step with bShowMouseCursor every frame.
	void SetShowMouseCursor(bool bShow);
	virtual bool ShouldShowMouseCursor() const { return bShowMouseCursor; }

	void PostInitializeComponents() override;

private:
	TWeakObjectPtr<APawn> PossessedPawn;

	void InstallInputSink();
};
