/*
 * Works out a player's view afresh on every query. Each query starts at GetViewTarget, which picks
 * the set target or else the owning controller, and then looks for a camera component on that
 * actor. No view is cached, so a moved camera or a new target shows in the next call. The fallback
 * to the controller depends on PCOwner, which is filled in PostInitializeComponents.
 */
#include "Engine/Camera/PlayerCameraManager.h"

#include "Engine/Camera/CameraComponent.h"
#include "Engine/GameFramework/PlayerController.h"

IMPLEMENT_VELMORA_CLASS(APlayerCameraManager, "/Script/Engine")
{
	VELMORA_PROPERTY(PCOwner, Public);
}

namespace
{
UCameraComponent* ViewCamera(const AActor* Target)
{
	return Target ? Target->FindComponentByClass<UCameraComponent>() : nullptr;
}
} // namespace

void APlayerCameraManager::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	// The cast gives null for an owner that is not a player controller, and GetViewTarget then has
	// no fallback.
	PCOwner = Cast<APlayerController>(GetOwner());
}

void APlayerCameraManager::SetViewTarget(AActor* NewViewTarget)
{
	ViewTarget = NewViewTarget;
}

AActor* APlayerCameraManager::GetViewTarget() const
{
	// The weak pointer reads null once its actor is destroyed, so the fallback needs no one to
	// clear ViewTarget.
	if (AActor* Target = ViewTarget.Get()) return Target;
	return PCOwner.Get();
}

float APlayerCameraManager::GetFOVAngle() const
{
	const UCameraComponent* Camera = ViewCamera(GetViewTarget());
	return Camera ? Camera->FieldOfView : DefaultFOV;
}

void APlayerCameraManager::GetCameraViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	const AActor* Target = GetViewTarget();
	if (const UCameraComponent* Camera = ViewCamera(Target))
	{
		OutLocation = Camera->GetComponentLocation();
		OutRotation = Camera->GetComponentRotation();
		return;
	}
	// With neither a target nor a controller the view sits at the world origin, unrotated.
	OutLocation = Target ? Target->GetActorLocation() : FVector::ZeroVector;
	OutRotation = Target ? Target->GetActorRotation() : FRotator::ZeroRotator;
}

FVector APlayerCameraManager::GetCameraLocation() const
{
	FVector Location;
	FRotator Rotation;
	GetCameraViewPoint(Location, Rotation);
	return Location;
}

FRotator APlayerCameraManager::GetCameraRotation() const
{
	FVector Location;
	FRotator Rotation;
	GetCameraViewPoint(Location, Rotation);
	return Rotation;
}
