/*
 * Builds an actor from two subobjects: the scene component is made the root first and the camera
 * is then attached to it, so moving the actor carries the camera along.
 */
#include "Engine/Camera/CameraActor.h"

IMPLEMENT_VELMORA_CLASS(ACameraActor, "/Script/Engine")
{
	VELMORA_PROPERTY(SceneComponent, Private);
	VELMORA_PROPERTY(CameraComponent, Private);
}

ACameraActor::ACameraActor()
{
	SceneComponent = CreateDefaultSubobject<USceneComponent>(TEXT("SceneComponent"));
	RootComponent = SceneComponent;
	CameraComponent = CreateDefaultSubobject<UCameraComponent>(TEXT("CameraComponent"));
	CameraComponent->SetupAttachment(SceneComponent);
}
