#pragma once
// Stand-in for the engine's camera actor: a root scene component with a
// camera component attached, to be a player's view target.

#include "Engine/Camera/CameraComponent.h"
#include "Engine/GameFramework/Actor.h"

class ACameraActor : public AActor
{
	DECLARE_VELMORA_CLASS(ACameraActor, AActor)
public:
	ACameraActor();

	UCameraComponent* GetCameraComponent() const { return CameraComponent; }

private:
	TObjectPtr<USceneComponent> SceneComponent;
	TObjectPtr<UCameraComponent> CameraComponent;
};
