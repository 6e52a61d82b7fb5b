#pragma once
// The game mode of the start map and its HUD. The game mode owns the scene,
// the camera and the one connection actor of the run; the HUD draws the
// frame over the world and owns the login form and the game UI.

#include "Core/CoreMinimal.h"
#include "CoreUObject/Object.h"
#include "Engine/GameFramework/GameModeBase.h"
#include "Engine/GameFramework/HUD.h"
#include "Json/JsonObject.h"
#include "SkarvelControl.h"
#include "Slate/Input/Key.h"
#include "SkarvelTarget.h"

class ACameraActor;
class APlayerController;
class IInputProcessor;
class UMaterialInterface;
class UStaticMesh;
class USkeletalMeshComponent;
class ASkarvelServerConnection;
class FKey;
class FReply;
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
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	// The control loop: keeps scene, camera and panels in step with the
	// snapshot and turns keys, mouse and sticks into commands.
	void Tick(float DeltaSeconds) override;

	// The left button as the world may see it: the engine's state, overruled
	// while the physical mask (-1 when unknown) says it is up. Returns whether
	// it counts as down; OutNewPress tells a press that starts in this frame.
	bool UpdateMouseButton(bool bEngineDown, int32 Physical, bool& bOutNewPress);
	// Every UI change and every open panel keep clicks out of the world; a
	// button held across a change must be released first, or 0.35 s pass.
	// Losing the application's focus frees a waiting button at once.
	bool UpdateClickGate(bool bApplicationActive, int64 Revision, bool bPanelIsOpen, bool bDown, double DeltaSeconds);
	// The part of the viewport that shows the world: below the tab row, above the status line.
	static bool IsInWorldArea(double X, double Y, int32 Width, int32 Height);
	// The camera's place behind and above the hero; Shift moves it east.
	static FVector FollowTarget(const FVector& Self, float Zoom, float Shift);
	// One frame of the camera's glide towards Target, or the jump to it.
	static FVector FollowStep(const FVector& Current, const FVector& Target, float DeltaSeconds);
	// Where keys (x right, y up, each -1, 0 or 1) and the left stick walk the
	// hero in a control mode: length 1, or zero for rest.
	static FVector2D MoveDirection(ESkarvelControl Mode, const FVector2D& Keys, const FVector2D& LeftStick);
	// The right stick steers the step in "Dual Stick" once pushed far enough.
	static FVector2D StepDirection(ESkarvelControl Mode, const FVector2D& Direction, const FVector2D& RightStick);
	// The world step of 250 cm for a direction: up is north (+X), right is east (+Y).
	static FVector StepOffset(const FVector2D& Direction);
	static bool IsNearlyZero2D(const FVector2D& Value);

	// Builds the scene of a region and makes it current; an empty id means the
	// start region. False leaves the standing scene as it was.
	bool BuildDungeon(const FString& RequestedId);
	// The scene object of a region, from its own file or else from the shared
	// one; null for an id that may not name a file.
	TSharedPtr<FJsonObject> SzenenGebietLaden(const FString& Id);
	// Rebuilds the scene when the server names another region. A region whose
	// build failed is tried again only after a pause.
	void FollowServerRegion();
	// The one way the player changes the zoom: clamped, small changes ignored,
	// saved to the profile a little later.
	void SetCameraZoom(float Zoom);
	// Writes a changed zoom to the profile once its delay has passed.
	void SaveZoomWhenDue();
	// F3: the next control mode, saved at once.
	void CycleControlMode();
	// The hero's prepared weapon attack, shared with the state; null when none.
	TSharedPtr<FJsonObject> PreparedAttack() const;
	ESkarvelReach PreparedReach() const;

	ACameraActor* GetFollowCamera() const { return FollowCamera; }
	AActor* GetLandscapeActor() const { return LandscapeActor; }

	static constexpr double RegionRetrySeconds = 5.0;

	FString StatusText;
	// The enemy the player has selected.
	FSkarvelTarget SelectedTarget;
	// Spawned by BeginPlay; ends with the world.
	UPROPERTY()
	TObjectPtr<ASkarvelServerConnection> Connection;
	// Raw/scenes.json, parsed on first need.
	TSharedPtr<FJsonObject> ScenesCache;

private:
	UPROPERTY()
	TObjectPtr<ACameraActor> FollowCamera;
	// Carries the built scene of the current region.
	UPROPERTY()
	TObjectPtr<AActor> LandscapeActor;

public:
	// As it was passed in, case kept.
	FString CurrentDungeon;
	int64 SeenUiRevision = 0;
	bool bMenuReleaseGate = false;
	double MenuReleaseGateSeconds = 0;
	bool bLeftButtonHeld = false;
	int32 PointerRecoveries = 0;
	double NextMouseActionAt = 0;
	double NextBlockedLogAt = 0;
	// Platform seconds before which a reason's repeated blocked line stays quiet.
	TMap<FString, double> BlockedLogAtByReason;
	// The physical mask was unknown in the last frame.
	bool bPhysicalMaskLost = false;
	// Viewport pixels of this frame's pointer; (0, 0) until read.
	FVector2D PointerPosition = FVector2D::ZeroVector;
	bool bCameraTurnedNorth = false;
	double NextOcclusionAt = 0;
	int32 LastOcclusionHidden = -1;
	double NextInputStateLogAt = 0;
	bool bInputDiagnostics = false;
	bool bPointerSelfTestStarted = false;
	double PointerSelfTestEndsAt = 0;
	TSharedPtr<IInputProcessor> PointerDiagnostics;
	float CameraZoom = 1.0f;
	// Platform seconds of the pending zoom save; 0 while none is pending.
	double ZoomSaveAt = 0;
	bool bZoomFromProfile = false;
	ESkarvelControl ControlMode = ESkarvelControl::Maus;
	FVector AimPoint = FVector::ZeroVector;
	bool bAimPointValid = false;
	double NextMoveAt = 0;
	TArray<TWeakObjectPtr<USkeletalMeshComponent>> StressMeshes;
	TArray<double> StressFrameTimes;
	double StressStageStartedAt = 0;
	double StressLastFrameAt = 0;
	int32 StressStage = 0;

private:
	// Platform seconds before which a region that failed to build is not tried again.
	TMap<FString, double> RegionRetryAt;

	// Steps of the frame; false ends it.
	void ApplyPanelRequest();
	void SampleWarriorStress();
	bool RunInputDiagnostics(APlayerController* Controller, float DeltaSeconds);
	void FollowHero(APlayerController* Controller, float DeltaSeconds);
	void UpdateOcclusion();
	void PanelKeys(APlayerController* Controller);
	void MoveByKeys(APlayerController* Controller);
	void CycleTargets(APlayerController* Controller);
	void ZoomKeys(APlayerController* Controller);
	bool PointerIntoWorld(APlayerController* Controller, FVector& OutGround);
	void ClickActions(const FVector& Ground, const FString& HoveredEnemy, const FString& HoveredObject, float DeltaSeconds);
	void BoundActionKeys(APlayerController* Controller, const FVector& Ground, const FString& Target);
	static FVector2D ReadStick(const APlayerController* Controller, const FKey& XKey, const FKey& YKey);
	FString PickUnderPointer(const APlayerController* Controller, const FString& Group) const;
	TSharedPtr<FJsonObject> BuildPointPayload(
		bool bWithTarget, bool bGroundOnly, const FVector& Ground, const FString& Target) const;
	void LogPointerBlocked(const TCHAR* Reason);
	// The four direction keys of this frame.
	bool bDirectionKeyHeld = false;

	void PlaceCamera();
	void TakeProfileSettings();
	void ShowView();
	void SpawnLights();
	void AddPillars(AActor* Container, const FJsonObject& Scene, UStaticMesh* Cube, UMaterialInterface* Material);
};

UCLASS()
class ASkarvelPreviewHUD : public AHUD
{
	DECLARE_VELMORA_CLASS(ASkarvelPreviewHUD, AHUD)
public:
	explicit ASkarvelPreviewHUD(const FObjectInitializer& ObjectInitializer) : AHUD(ObjectInitializer) {}

	// Opens or closes a panel of the game UI by its German name, creating the
	// game UI first when the game mode has a connection.
	void TogglePanel(const FString& Panel);
	// Opens or closes the region map.
	void ToggleLandkarte();
	// Whether a canvas point lies on the open region map or on the minimap
	// panel; false without a canvas.
	bool IsOverLandkarte(float X, float Y) const;
	bool IsOverExplorationMap(float X, float Y) const;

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

	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	void DrawHUD() override;
	// The login form: built once, it shows itself while the connection needs it.
	void BuildLogin();

	// What moves the input between the login form and the game in one frame.
	struct FEingabeLage
	{
		bool bFormNeeded = false;
		bool bFormShown = false;
		bool bJoined = false;
		bool bPanelOpen = false;
		bool bFocusLost = false;
		bool bHasController = false;
		double Now = 0;
	};
	enum class EEingabeSchritt : uint8
	{
		Bleibt,
		FormularNimmt,
		SpielNimmt,
	};
	// The ownership rule: decides, keeps its flags and the notice; the caller
	// moves the input.
	EEingabeSchritt EingabeRegel(const FEingabeLage& Lage);

private:
	void UpdateInputOwner(ASkarvelServerConnection& Connection);
	void CreateGameUI(ASkarvelServerConnection& Connection);
	bool IsPanelOpen() const;
	void DrawGameplay();
	void DrawUpdateScreen();
	void DrawStatusBars(const ASkarvelPreviewGameMode& GameMode, const ASkarvelServerConnection& Connection);
	void DrawQualityLines(const ASkarvelPreviewGameMode& GameMode, const ASkarvelServerConnection& Connection);
	void DrawRegionLine(const ASkarvelServerConnection& Connection);
	void DrawFrameRate();
	void DrawPartyAndLevel(const ASkarvelServerConnection& Connection);
	void DrawContextHint(ASkarvelServerConnection& Connection);
	void DrawVersion();
	void DrawEdgeHint(const ASkarvelServerConnection& Connection);
	void DrawInputNotice();
	// Right-aligned at 24 px from the edge, never left of 24 px.
	float RightAligned(const FString& Text) const;
	// The form's submit: name and password to the connection, then the
	// password field emptied.
	void SubmitLogin(bool bRegister);
	FReply OnLoginKey(const FKey& Key);
};

// Game and widgets share the input, the mouse is neither locked nor hidden
// while captured, the focus goes to the widget or else to the game viewport,
// and the cursor shows. A null controller changes nothing.
void SetSkarvelInputMode(APlayerController* Controller, TSharedPtr<SWidget> Widget);
