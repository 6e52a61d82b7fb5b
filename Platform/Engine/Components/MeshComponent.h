#pragma once
// Stand-in for the engine's mesh component base: a primitive with material
// slots. A material set on a slot overrides the mesh asset's own for that
// slot; the slots themselves come from the asset (GetNumMaterials).

#include "CoreUObject/Object.h"
#include "Engine/Assets/MaterialInterface.h"
#include "Engine/Components/PrimitiveComponent.h"

class UMeshComponent : public UPrimitiveComponent
{
	DECLARE_VELMORA_CLASS(UMeshComponent, UPrimitiveComponent)
public:
	static constexpr int32 MaxMaterialSlots = 256;

	virtual int32 GetNumMaterials() const { return 0; }
	// The slot's override, else the asset's material of that slot; null when neither is set.
	virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const { return GetOverrideMaterial(ElementIndex); }
	// A slot outside 0..MaxMaterialSlots-1 is ignored; null clears the override.
	void SetMaterial(int32 ElementIndex, UMaterialInterface* Material);

protected:
	UMaterialInterface* GetOverrideMaterial(int32 ElementIndex) const;

private:
	TArray<TObjectPtr<UMaterialInterface>> OverrideMaterials;
};
