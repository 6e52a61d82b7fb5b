/*
 * Sets up the start map and takes it down again. BeginPlay builds the scene first and goes no
 * further if that fails; then come the camera, the connection, the profile settings, the view and
 * the lights. The order carries data: the profile is read from the spawned connection and the view
 * needs the placed camera. A preview run takes its start view from the command line and leaves the
 * profile settings alone.
 */
#include "SkarvelPreviewGameMode.h"

#include "Core/HAL/PlatformMisc.h"
#include "Core/Log.h"
#include "Core/Misc/CommandLine.h"
#include "Core/Misc/Parse.h"
#include "Engine/Camera/CameraActor.h"
#include "Engine/Components/DirectionalLight.h"
#include "Engine/Components/PointLight.h"
#include "Engine/Components/SkyLight.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/World.h"
#include "SkarvelMacPointer.h"
#include "SkarvelServerConnection.h"
#include "Slate/Application/SlateApplication.h"

IMPLEMENT_VELMORA_CLASS(ASkarvelPreviewGameMode, "/Script/Velmora")
{
	VELMORA_PROPERTY(Connection, Public);
	VELMORA_PROPERTY(FollowCamera, Private);
	VELMORA_PROPERTY(LandscapeActor, Private);
}

namespace
{
// Where the camera starts, scaled by the start zoom.
const FVector CameraStartOffset(-850.0, -900.0, 1450.0);
// From the offset above, looking at the origin takes a yaw of about 46.6 and a pitch of about
// -49.5 degrees, so these angles keep the origin near the middle of the picture.
const FRotator CameraStartRotation(-48.0, 45.0, 0.0);
constexpr float CameraFieldOfView = 48.0f;

bool IsPreviewRun()
{
	return FParse::Param(FCommandLine::Get(), TEXT("SkarvelPreview"));
}
} // namespace

ASkarvelPreviewGameMode::ASkarvelPreviewGameMode(const FObjectInitializer& ObjectInitializer) : AGameModeBase(ObjectInitializer)
{
	PrimaryActorTick.bCanEverTick = true;
	HUDClass = ASkarvelPreviewHUD::StaticClass();
	// The player has no pawn: the camera is an actor of its own.
	DefaultPawnClass = nullptr;
}

void ASkarvelPreviewGameMode::BeginPlay()
{
	Super::BeginPlay();
	// Only the exact value 1 turns the diagnostics on; an unset variable leaves them off.
	bInputDiagnostics
		= FPlatformMisc::GetEnvironmentVariable(TEXT("SKARVEL_INPUT_DIAGNOSTICS")).Equals(TEXT("1"), ESearchCase::IgnoreCase);
	if (bInputDiagnostics)
	{
		PointerDiagnostics = MakeShared<FSkarvelPointerDiagnostics>();
		// Without a Slate application, as in a run without a window, there is nothing to register
		// with. EndPlay asks the same question before it unregisters.
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Get().RegisterInputPreProcessor(PointerDiagnostics);
		}
	}
	StatusText = TEXT("Darstellung wird geladen ...");
	// The empty id asks for the start region. After a failure Connection and FollowCamera stay
	// null, so code that runs later must expect that.
	if (!BuildDungeon(FString()))
	{
		StatusText = TEXT("Dungeon fehlt oder ist ungueltig. prepare_unreal ausfuehren.");
		UE_LOG(LogTemp, Error, TEXT("SKARVEL_PREVIEW_CONTENT_FAILED"));
		return;
	}
	PlaceCamera();
	// Its own BeginPlay runs inside the spawn and starts the start-up chain.
	Connection = GetWorld()->SpawnActor<ASkarvelServerConnection>();
	// Has to come after the spawn above, since it reads the connection's profile.
	TakeProfileSettings();
	if (FollowCamera)
	{
		FollowCamera->GetCameraComponent()->SetFieldOfView(CameraFieldOfView);
	}
	ShowView();
	SpawnLights();
}

void ASkarvelPreviewGameMode::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	// Slate holds its own reference to a registered processor, so dropping ours alone would leave
	// it receiving input after the mode has ended.
	if (PointerDiagnostics && FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().UnregisterInputPreProcessor(PointerDiagnostics);
	}
	PointerDiagnostics.Reset();
	Super::EndPlay(EndPlayReason);
}

// FParse::Value leaves its variable alone when the option is missing, so the defaults are zoom 1
// and no shift. A zoom of 2 with 3 rows north gives (-1700, -1800, 2900) plus 300 in X; the rows
// are added after scaling and keep their 100 cm each.
void ASkarvelPreviewGameMode::PlaceCamera()
{
	float Zoom = 1.0f;
	FVector North = FVector::ZeroVector;
	if (IsPreviewRun())
	{
		FParse::Value(FCommandLine::Get(), TEXT("SkarvelPreviewZoom="), Zoom);
		float Rows = 0.0f;
		FParse::Value(FCommandLine::Get(), TEXT("SkarvelPreviewNorth="), Rows);
		North = FVector(FMath::Clamp(Rows, -256.0f, 256.0f) * 100.0, 0.0, 0.0);
	}
	// The start zoom only places the camera; the player's zoom stays as it is.
	Zoom = FMath::Clamp(Zoom, 0.65f, 3.0f);
	FollowCamera = GetWorld()->SpawnActor<ACameraActor>(CameraStartOffset * double(Zoom) + North, CameraStartRotation);
}

void ASkarvelPreviewGameMode::TakeProfileSettings()
{
	if (!Connection || !Connection->Profile.bEnabled || IsPreviewRun())
	{
		return;
	}
	const TSharedPtr<FJsonObject>& Data = Connection->Profile.Data;
	const float Zoom = FSkarvelCameraSetting::FromJson(Data);
	// Assigned directly and without touching ZoomSaveAt, so loading a value does not schedule
	// writing it back. bZoomFromProfile stays false when the profile holds practically the zoom
	// already in use.
	if (FSkarvelCameraSetting::Changed(CameraZoom, Zoom))
	{
		CameraZoom = Zoom;
		bZoomFromProfile = true;
		UE_LOG(LogTemp, Display, TEXT("SKARVEL_CAMERA_ZOOM_LOADED value=%.2f"), Zoom);
	}
	// Taken over even when the zoom did not change.
	ControlMode = FSkarvelControlProfile::FromJson(Data);
	UE_LOG(LogTemp, Display, TEXT("SKARVEL_CONTROL_LOADED mode=%s"), FSkarvelControlProfile::Label(ControlMode));
}

void ASkarvelPreviewGameMode::ShowView()
{
	APlayerController* Controller = GetWorld()->GetFirstPlayerController();
	if (!Controller)
	{
		return;
	}
	Controller->SetViewTarget(FollowCamera);
	Controller->SetShowMouseCursor(true);
}

void ASkarvelPreviewGameMode::SpawnLights()
{
	UWorld* World = GetWorld();
	// Each light is set up only if its spawn succeeded; a missing one does not stop the others.
	if (ADirectionalLight* Sun = World->SpawnActor<ADirectionalLight>(FVector(0, 0, 800), FRotator(-48, -25, 0)))
	{
		UDirectionalLightComponent* Light = Sun->GetLightComponent();
		Light->SetIntensity(3.0f);
		Light->SetLightColor(FLinearColor(1.0f, 0.82f, 0.63f, 1.0f), true);
		// Forward shading works with one main directional light. The fill light is given no
		// priority, so this one is chosen.
		Light->SetForwardShadingPriority(1);
	}
	if (ADirectionalLight* Fill = World->SpawnActor<ADirectionalLight>(FVector(0, 0, 900), FRotator(-65, 155, 0)))
	{
		UDirectionalLightComponent* Light = Fill->GetLightComponent();
		Light->SetIntensity(0.8f);
		Light->SetLightColor(FLinearColor(0.64f, 0.77f, 1.0f, 1.0f), true);
		// Only the sun throws directional shadows; a second set from the opposite side would cross
		// them.
		Light->SetCastShadows(false);
	}
	if (ASkyLight* Sky = World->SpawnActor<ASkyLight>())
	{
		USkyLightComponent* Light = Sky->GetLightComponent();
		Light->SetIntensity(0.65f);
		Light->SetLightColor(FLinearColor(0.55f, 0.69f, 1.0f, 1.0f), false);
		// A sky light shades from a captured image of its surroundings, so the capture is
		// requested once the light is set.
		Light->RecaptureSky();
	}
	if (APointLight* Glow = World->SpawnActor<APointLight>(FVector(0, 0, 180), FRotator::ZeroRotator))
	{
		UPointLightComponent* Light = Glow->GetLightComponent();
		Light->SetIntensity(2800.0f);
		Light->SetLightColor(FLinearColor(1.0f, 0.43f, 0.12f, 1.0f), true);
		// From a height of 180 cm the radius of 700 reaches about 676 cm across the ground around
		// the origin.
		Light->SetAttenuationRadius(700.0f);
	}
}
