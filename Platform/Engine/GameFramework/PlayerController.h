#pragma once
// Stand-in for the engine's player controller: the local player's actor. It
// owns the camera manager (spawned with it) and the HUD, and says whether
// the mouse cursor shows. It ticks, also while paused. Input state, input
// modes and projection belong to the input layer.

#include "Engine/Camera/PlayerCameraManager.h"
#include "Engine/GameFramework/Actor.h"
#include "Engine/GameFramework/HUD.h"
#include "Engine/GameFramework/Pawn.h"

class APlayerController : public AActor
{
	DECLARE_VELMORA_CLASS(APlayerController, AActor)
public:
	APlayerController();

	bool bShowMouseCursor = false;
	TSubclassOf<APlayerCameraManager> PlayerCameraManagerClass = APlayerCameraManager::StaticClass();
	TObjectPtr<APlayerCameraManager> PlayerCameraManager;
	TObjectPtr<AHUD> MyHUD;

	void SetViewTarget(AActor* NewViewTarget);
	// The blend time is accepted for the engine's call shape; the view changes at once.
	void SetViewTargetWithBlend(AActor* NewViewTarget, float BlendTime = 0.f);
	AActor* GetViewTarget() const;

	// Replaces the HUD by a new one of that class, owned by this controller.
	void ClientSetHUD(TSubclassOf<AHUD> NewHUDClass);
	AHUD* GetHUD() const { return MyHUD; }
	template <typename T>
	T* GetHUD() const { return Cast<T>(GetHUD()); }

	// Nothing is possessed here, so this is always null.
	APawn* GetPawn() const { return nullptr; }

	void PostInitializeComponents() override;
};
