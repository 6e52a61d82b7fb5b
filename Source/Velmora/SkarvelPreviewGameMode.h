#pragma once
// The game mode of the start map and its HUD. The game mode owns the scene,
// the camera and the one connection actor of the run; the HUD draws the
// frame over the world and owns the login form and the game UI.

#include "Core/CoreMinimal.h"
#include "CoreUObject/Object.h"
#include "Engine/GameFramework/GameModeBase.h"
#include "Engine/GameFramework/HUD.h"
#include "SkarvelControl.h"
#include "SkarvelTarget.h"

class ACameraActor;
class APlayerController;
class ASkarvelServerConnection;
class SEditableTextBox;
class SSkarvelGameUI;
class SWidget;
class UTexture2D;

UCLASS()
class ASkarvelPreviewGameMode : public AGameModeBase
{
	DECLARE_VELMORA_CLASS(ASkarvelPreviewGameMode, AGameModeBase)
public:
	explicit ASkarvelPreviewGameMode(const FObjectInitializer& ObjectInitializer);

	void BeginPlay() override;

	// The enemy the player has selected.
	FSkarvelTarget SelectedTarget;
	// Spawned by BeginPlay; ends with the world.
	UPROPERTY()
	TObjectPtr<ASkarvelServerConnection> Connection;

private:
	UPROPERTY()
	TObjectPtr<ACameraActor> FollowCamera;
	// Carries the built scene of the current region.
	UPROPERTY()
	TObjectPtr<AActor> LandscapeActor;

public:
	float CameraZoom = 1.0f;
	ESkarvelControl ControlMode = ESkarvelControl::Maus;
};

UCLASS()
class ASkarvelPreviewHUD : public AHUD
{
	DECLARE_VELMORA_CLASS(ASkarvelPreviewHUD, AHUD)
public:
	explicit ASkarvelPreviewHUD(const FObjectInitializer& ObjectInitializer) : AHUD(ObjectInitializer) {}

	bool bLandkarteOffen = false;
	FString ExplorationTextureKey;

private:
	// The minimap's texture.
	UPROPERTY()
	TObjectPtr<UTexture2D> ExplorationTexture;

public:
	// Smoothed screen position per world label.
	TMap<FString, FVector2D> SmoothedLabels;
	double SmoothedLabelTime = 0;
	// Floating numbers bundled per key.
	TMap<FString, double> GesammelteZahlen;
	TSharedPtr<SSkarvelGameUI> GameUI;
	TSharedPtr<SWidget> LoginWidget;
	TSharedPtr<SEditableTextBox> NameField;
	TSharedPtr<SEditableTextBox> PasswordField;
	bool bFormInputActive = false;
	bool bInputRestored = false;
	double RestoredAt = 0;
	FString InputMessage;
	double MessageUntil = 0;
	// Platform seconds; -1 until the first drawn frame starts the count.
	double FpsWindowStart = -1;
	int32 FpsFrames = 0;
	float Fps = 0.f;
	float FrameMs = 0.f;
	TArray<FString> SeenHints;
	double ShownLevel = 0;
};

// Game and widgets share the input, the mouse is neither locked nor hidden
// while captured, the focus goes to the widget or else to the game viewport,
// and the cursor shows. A null controller changes nothing.
void SetSkarvelInputMode(APlayerController* Controller, TSharedPtr<SWidget> Widget);
