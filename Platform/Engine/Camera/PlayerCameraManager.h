#pragma once
// Stand-in for the engine's camera manager: the view of one player
// controller. The view is that of its view target's first camera component
// (location, rotation, field of view), else the target actor's own place
// with the default field of view. A view target change takes effect at once:
// there are no animated blends here.

#include "Engine/GameFramework/Actor.h"

class APlayerController;

class APlayerCameraManager : public AActor
{
	DECLARE_VELMORA_CLASS(APlayerCameraManager, AActor)
public:
	// Horizontal, in degrees.
	float DefaultFOV = 90.f;
	// The controller that spawned it (its owner).
	TObjectPtr<APlayerController> PCOwner;

	// A null or destroyed target falls back to the owning controller.
	void SetViewTarget(AActor* NewViewTarget);
	AActor* GetViewTarget() const;

	float GetFOVAngle() const;
	void PostInitializeComponents() override;
	void GetCameraViewPoint(FVector& OutLocation, FRotator& OutRotation) const;
	FVector GetCameraLocation() const;
	FRotator GetCameraRotation() const;

private:
	TWeakObjectPtr<AActor> ViewTarget;
};
