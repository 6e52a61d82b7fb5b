#pragma once
// Stand-in for the engine's primitive component: a scene component that is
// drawn, so it has a collision switch and casts a shadow unless told not
// to. There is no physics here: the collision setting is only recorded.
// Mesh components derive from it and override CalcBounds.

#include "Engine/Components/SceneComponent.h"

class UPrimitiveComponent : public USceneComponent
{
	DECLARE_VELMORA_CLASS(UPrimitiveComponent, USceneComponent)
public:
	bool CastShadow = true;
	void SetCastShadow(bool bNewCastShadow) { CastShadow = bNewCastShadow; }

	void SetCollisionEnabled(ECollisionEnabled::Type NewType) { CollisionEnabled = NewType; }
	ECollisionEnabled::Type GetCollisionEnabled() const { return CollisionEnabled; }
	// Its own setting, switched off as well while its actor's collision is off.
	bool IsCollisionEnabled() const;

private:
	ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
};
