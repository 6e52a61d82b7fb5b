#include "Engine/Components/HierarchicalInstancedStaticMeshComponent.h"

IMPLEMENT_VELMORA_CLASS(UHierarchicalInstancedStaticMeshComponent, "/Script/Engine") {}

int32 UHierarchicalInstancedStaticMeshComponent::AddInstance(const FTransform& InstanceTransform, bool bWorldSpace)
{
	const int32 Index
		= Instances.Add(bWorldSpace ? InstanceTransform.GetRelativeTransform(GetComponentTransform()) : InstanceTransform);
	UpdateBounds();
	return Index;
}

bool UHierarchicalInstancedStaticMeshComponent::GetInstanceTransform(
	int32 InstanceIndex, FTransform& OutInstanceTransform, bool bWorldSpace) const
{
	if (!Instances.IsValidIndex(InstanceIndex)) return false;
	OutInstanceTransform = bWorldSpace ? Instances[InstanceIndex] * GetComponentTransform() : Instances[InstanceIndex];
	return true;
}

void UHierarchicalInstancedStaticMeshComponent::ClearInstances()
{
	Instances.Reset();
	UpdateBounds();
}

FBoxSphereBounds UHierarchicalInstancedStaticMeshComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	const UStaticMesh* Mesh = GetStaticMesh();
	if (!Mesh || Instances.IsEmpty()) return USceneComponent::CalcBounds(LocalToWorld);
	FBox Box;
	for (const FTransform& Instance : Instances) Box += Mesh->GetBoundingBox().TransformBy(Instance * LocalToWorld);
	return FBoxSphereBounds(Box);
}
