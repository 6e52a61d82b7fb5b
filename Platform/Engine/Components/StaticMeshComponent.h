#pragma once
// Stand-in for the engine's static mesh component: shows a static mesh asset;
// its world bounds are the mesh's bounds placed by the component's world
// transform (scale included).

#include "CoreUObject/Object.h"
#include "Engine/Assets/StaticMesh.h"
#include "Engine/Components/MeshComponent.h"

class UStaticMeshComponent : public UMeshComponent
{
	DECLARE_VELMORA_CLASS(UStaticMeshComponent, UMeshComponent)
public:
	// False when it shows that mesh already.
	bool SetStaticMesh(UStaticMesh* NewMesh);
	UStaticMesh* GetStaticMesh() const { return StaticMesh; }

	// The mesh's slots; 0 without a mesh.
	int32 GetNumMaterials() const override;
	UMaterialInterface* GetMaterial(int32 ElementIndex) const override;
	FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;

private:
	TObjectPtr<UStaticMesh> StaticMesh;
};
