/*
 * Registers the camera component's class; its field of view and setter are inline in the header.
 */
#include "Engine/Camera/CameraComponent.h"

IMPLEMENT_VELMORA_CLASS(UCameraComponent, "/Script/Engine") {}
