/*
 * Keeps material overrides in an array that grows only as far as the highest slot set, so a slot
 * beyond its end reads as having no override.
 */
#include "Engine/Components/MeshComponent.h"

IMPLEMENT_VELMORA_CLASS(UMeshComponent, "/Script/Engine")
{
	VELMORA_PROPERTY(OverrideMaterials, Private);
}

void UMeshComponent::SetMaterial(int32 ElementIndex, UMaterialInterface* Material)
{
	if (ElementIndex < 0 || ElementIndex >= MaxMaterialSlots) return;
	// Setting slot 3 on an empty array makes four entries, with slots 0 to 2 null and so not
	// overridden.
	if (ElementIndex >= OverrideMaterials.Num()) OverrideMaterials.SetNum(ElementIndex + 1);
	OverrideMaterials[ElementIndex] = Material;
}

UMaterialInterface* UMeshComponent::GetOverrideMaterial(int32 ElementIndex) const
{
	return OverrideMaterials.IsValidIndex(ElementIndex) ? OverrideMaterials[ElementIndex].Get() : nullptr;
}
