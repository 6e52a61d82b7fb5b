/*
 * Builds the player controller and the objects that hang on it. The constructor makes the input
 * object; once the components are initialised, the controller hooks into the widget application's
 * game input and spawns its camera manager, to which the view target calls are then forwarded. The
 * HUD is separate: it comes only with ClientSetHUD.
 */
#include "Engine/GameFramework/PlayerController.h"

#include "Engine/World.h"
#include "Slate/Application/SlateApplication.h"

IMPLEMENT_VELMORA_CLASS(APlayerController, "/Script/Engine")
{
	VELMORA_PROPERTY(PlayerCameraManager, Public);
	VELMORA_PROPERTY(MyHUD, Public);
	VELMORA_PROPERTY(PlayerInput, Public);
}

APlayerController::APlayerController()
{
	PrimaryActorTick.bCanEverTick = true;
	PrimaryActorTick.bTickEvenWhenPaused = true;
	PlayerInput = CreateDefaultSubobject<UPlayerInput>(TEXT("PlayerInput"));
}

void APlayerController::SetViewTarget(AActor* NewViewTarget)
{
	// Without a camera manager the request is dropped, not remembered for later.
	if (PlayerCameraManager) PlayerCameraManager->SetViewTarget(NewViewTarget);
}

void APlayerController::SetViewTargetWithBlend(AActor* NewViewTarget, float)
{
	SetViewTarget(NewViewTarget);
}

AActor* APlayerController::GetViewTarget() const
{
	return PlayerCameraManager ? PlayerCameraManager->GetViewTarget() : nullptr;
}

void APlayerController::ClientSetHUD(TSubclassOf<AHUD> NewHUDClass)
{
	// The old HUD goes before the checks below, so a null class, or a missing world, leaves the
	// controller with no HUD at all.
	if (MyHUD) MyHUD->Destroy();
	MyHUD = nullptr;
	UWorld* World = GetWorld();
	if (!World || !NewHUDClass) return;
	FActorSpawnParameters Parameters;
	Parameters.Owner = this;
	MyHUD = World->SpawnActor<AHUD>(NewHUDClass.Get(), Parameters);
}

void APlayerController::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	// Done ahead of the early return, so input still arrives when no camera manager class is set.
	InstallInputSink();
	UWorld* World = GetWorld();
	if (!World || !PlayerCameraManagerClass) return;
	FActorSpawnParameters Parameters;
	Parameters.Owner = this;
	PlayerCameraManager = World->SpawnActor<APlayerCameraManager>(PlayerCameraManagerClass.Get(), Parameters);
}

void APlayerController::InstallInputSink()
{
	// Weak: the widget application outlives worlds, and a destroyed
	// controller's sink must fall silent.
	const TWeakObjectPtr<APlayerController> Self(this);
	FSlateApplication::Get().SetGameInputSink([Self](const FGameInputEvent& Event) {
		APlayerController* Controller = Self.Get();
		if (Controller && Controller->PlayerInput) Controller->PlayerInput->InputEvent(Event);
	});
}
