#pragma once
// Stand-in for the engine's hierarchical instanced static mesh component: one
// static mesh drawn at many instance transforms (relative to the component).
// Its world bounds enclose every instance; without instances they are a
// point at the component.

#include "Engine/Components/StaticMeshComponent.h"

class UHierarchicalInstancedStaticMeshComponent : public UStaticMeshComponent
{
	DECLARE_VELMORA_CLASS(UHierarchicalInstancedStaticMeshComponent, UStaticMeshComponent)
public:
	// The new instance's index; with bWorldSpace the transform is given in world space.
	int32 AddInstance(const FTransform& InstanceTransform, bool bWorldSpace = false);
	int32 GetInstanceCount() const { return Instances.Num(); }
	// False (Out unchanged) for an index outside the instances.
	bool GetInstanceTransform(int32 InstanceIndex, FTransform& OutInstanceTransform, bool bWorldSpace = false) const;
	void ClearInstances();

	FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;

private:
	TArray<FTransform> Instances;
	// The world box of the first BoxedInstances instances, for BoxedTransform
	// and a mesh box of BoxedMeshBox: an added instance extends it instead of
	// boxing every instance again, which made adding n instances cost n².
	mutable FBox BoxedBox;
	mutable FBox BoxedMeshBox;
	mutable FTransform BoxedTransform;
	mutable int32 BoxedInstances = 0;
};
