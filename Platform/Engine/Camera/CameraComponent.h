#pragma once
// Stand-in for the engine's camera component: a view point with a
// horizontal field of view in degrees.

#include "Engine/Components/SceneComponent.h"

class UCameraComponent : public USceneComponent
{
	DECLARE_VELMORA_CLASS(UCameraComponent, USceneComponent)
public:
	float FieldOfView = 90.f;
	void SetFieldOfView(float InFieldOfView) { FieldOfView = InFieldOfView; }
};
