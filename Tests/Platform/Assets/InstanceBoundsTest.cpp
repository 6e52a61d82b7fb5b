// The instanced mesh's bounds, kept up as instances are added, stay exactly
// the box of every instance however the component moves and its instances
// are cleared and added again.

#include "AssetTestSupport.h"

#include "Engine/Assets/AssetLoader.h"
#include "Engine/Components/HierarchicalInstancedStaticMeshComponent.h"

namespace
{
class InstanceBoundsTest : public FAssetWorldTest
{
protected:
	// Every instance's mesh box, placed in the world, from scratch.
	static FBox Enclosing(const UHierarchicalInstancedStaticMeshComponent& Mesh)
	{
		FBox Box;
		FTransform Placed;
		for (int32 Index = 0; Index < Mesh.GetInstanceCount(); ++Index)
		{
			Mesh.GetInstanceTransform(Index, Placed, true);
			Box += Mesh.GetStaticMesh()->GetBoundingBox().TransformBy(Placed);
		}
		return FBoxSphereBounds(Box).GetBox();
	}
};
} // namespace

TEST_F(InstanceBoundsTest, AddedInstancesAlwaysGiveTheBoundsOfAllInstances)
{
	auto* Mesh = Add<UHierarchicalInstancedStaticMeshComponent>();
	Mesh->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
	const auto AddRow = [Mesh](int32 Count, double Y) {
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Mesh->AddInstance(FTransform(FRotator(0, Index * 7.0, 0), FVector(Index * 130.0, Y, 0), FVector(1, 1, 1 + Index)));
		}
	};
	AddRow(3, 0);
	EXPECT_EQ(Mesh->Bounds.GetBox(), Enclosing(*Mesh));
	// The component turns and moves: the boxes are taken again in the new frame.
	Actor->SetActorLocationAndRotation(FVector(40, -20, 5), FRotator(0, 30, 0));
	EXPECT_EQ(Mesh->Bounds.GetBox(), Enclosing(*Mesh));
	AddRow(2, 400);
	EXPECT_EQ(Mesh->Bounds.GetBox(), Enclosing(*Mesh));
	// As many instances as before, elsewhere.
	const int32 Before = Mesh->GetInstanceCount();
	Mesh->ClearInstances();
	AddRow(Before, -900);
	EXPECT_EQ(Mesh->Bounds.GetBox(), Enclosing(*Mesh));
	EXPECT_LT(Mesh->Bounds.GetBox().Max.Y, 0.0);
}
