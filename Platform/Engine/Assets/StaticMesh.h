#pragma once
// Stand-in for the engine's static mesh asset: a rigid model with its bounds
// in its own space (origin and half extent) and its material slots. There is
// no geometry here; the bounds are what placement and culling use.

#include "Core/Math/Box.h"
#include "CoreUObject/Object.h"
#include "Engine/Assets/MaterialInterface.h"
#include "Engine/BoxSphereBounds.h"

class UStaticMesh : public UObject
{
	DECLARE_VELMORA_CLASS(UStaticMesh, UObject)
public:
	FBoxSphereBounds GetBounds() const { return Bounds; }
	FBox GetBoundingBox() const { return Bounds.GetBox(); }
	void SetBounds(const FBoxSphereBounds& InBounds) { Bounds = InBounds; }

	// One entry per slot; a slot may hold no material.
	const TArray<TObjectPtr<UMaterialInterface>>& GetMaterials() const { return Materials; }
	// Null outside the slots.
	UMaterialInterface* GetMaterial(int32 MaterialIndex) const;
	void SetMaterials(const TArray<TObjectPtr<UMaterialInterface>>& InMaterials) { Materials = InMaterials; }

private:
	FBoxSphereBounds Bounds;
	TArray<TObjectPtr<UMaterialInterface>> Materials;
};
