/*
 * Swaps the shown mesh and answers material and bounds queries from it. Each query copes with
 * having no mesh.
 */
#include "Engine/Components/StaticMeshComponent.h"

IMPLEMENT_VELMORA_CLASS(UStaticMeshComponent, "/Script/Engine")
{
	VELMORA_PROPERTY(StaticMesh, Private);
}

bool UStaticMeshComponent::SetStaticMesh(UStaticMesh* NewMesh)
{
	if (NewMesh == StaticMesh.Get()) return false;
	StaticMesh = NewMesh;
	// CalcBounds reads StaticMesh, so the bounds are refreshed after the assignment, not before.
	UpdateBounds();
	return true;
}

int32 UStaticMeshComponent::GetNumMaterials() const
{
	const UStaticMesh* Mesh = StaticMesh.Get();
	return Mesh ? Mesh->GetMaterials().Num() : 0;
}

UMaterialInterface* UStaticMeshComponent::GetMaterial(int32 ElementIndex) const
{
	// An override on the component wins over the mesh's own slot material.
	if (UMaterialInterface* Override = GetOverrideMaterial(ElementIndex)) return Override;
	const UStaticMesh* Mesh = StaticMesh.Get();
	return Mesh ? Mesh->GetMaterial(ElementIndex) : nullptr;
}

FBoxSphereBounds UStaticMeshComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	const UStaticMesh* Mesh = StaticMesh.Get();
	return Mesh ? Mesh->GetBounds().TransformBy(LocalToWorld) : Super::CalcBounds(LocalToWorld);
}
