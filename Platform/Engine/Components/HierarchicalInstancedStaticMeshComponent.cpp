/*
 * Stores instance transforms relative to the component and derives one world box around them all.
 * Adding or clearing instances calls UpdateBounds, while CalcBounds keeps its box between calls
 * and extends it by the instances not yet counted. A changed mesh box or component transform makes
 * it start again from an empty box. The cached fields are mutable, so CalcBounds writes to the
 * component although it is const.
 */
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
	// Transforms compose from left to right: the instance's own first, then the component's.
	// AddInstance does the reverse for a world space transform.
	OutInstanceTransform = bWorldSpace ? Instances[InstanceIndex] * GetComponentTransform() : Instances[InstanceIndex];
	return true;
}

void UHierarchicalInstancedStaticMeshComponent::ClearInstances()
{
	Instances.Reset();
	BoxedBox = FBox();
	// CalcBounds returns early without instances and leaves the cache alone, so it is reset here.
	// Otherwise a box around three old instances could pass for that of the first three new ones.
	BoxedInstances = 0;
	UpdateBounds();
}

FBoxSphereBounds UHierarchicalInstancedStaticMeshComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	const UStaticMesh* Mesh = GetStaticMesh();
	if (!Mesh || Instances.IsEmpty()) return USceneComponent::CalcBounds(LocalToWorld);
	const FBox MeshBox = Mesh->GetBoundingBox();
	const bool bSameTransform = LocalToWorld.GetTranslation() == BoxedTransform.GetTranslation()
		&& LocalToWorld.GetRotation() == BoxedTransform.GetRotation() && LocalToWorld.GetScale3D() == BoxedTransform.GetScale3D();
	if (!bSameTransform || !(MeshBox == BoxedMeshBox) || BoxedInstances > Instances.Num())
	{
		BoxedBox = FBox();
		BoxedMeshBox = MeshBox;
		BoxedTransform = LocalToWorld;
		BoxedInstances = 0;
	}
	for (; BoxedInstances < Instances.Num(); ++BoxedInstances)
	{
		// With five instances boxed and a sixth added, this runs once, for index 5.
		BoxedBox += MeshBox.TransformBy(Instances[BoxedInstances] * LocalToWorld);
	}
	return FBoxSphereBounds(BoxedBox);
}
