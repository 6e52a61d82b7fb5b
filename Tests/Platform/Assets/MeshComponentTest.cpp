/*
 * Checks the bounds and materials of static, procedural and instanced mesh components in a world
 * with one actor. Tests add a component to the actor, give it geometry, then move, scale or clear
 * it and compare its world bounds with values worked out by hand. The material tests cover slots
 * falling back to the mesh's own material and dynamic instances keeping values apart from their
 * parent.
 */
#include "AssetTestSupport.h"

#include "Engine/Assets/AssetLoader.h"
#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "Engine/Components/HierarchicalInstancedStaticMeshComponent.h"
#include "Engine/Components/ProceduralMeshComponent.h"
#include "Engine/Components/StaticMeshComponent.h"

namespace
{
class MeshComponentTest : public FAssetWorldTest
{
protected:
	UStaticMesh* Cube() { return LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")); }
	UMaterialInterface* BasicMaterial()
	{
		return LoadObject<UMaterialInterface>(nullptr, TEXT("/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial"));
	}
};
} // namespace

TEST_F(MeshComponentTest, StaticMeshBoundsFollowTheWorldTransformAndScale)
{
	UStaticMeshComponent* Mesh = Add<UStaticMeshComponent>();
	// Without a mesh the bounds are a point at the component.
	Actor->SetActorLocation(FVector(500, 0, 90));
	ExpectNear(FVector::ZeroVector, Mesh->Bounds.BoxExtent);
	ExpectNear(FVector(500, 0, 90), Mesh->Bounds.Origin);

	EXPECT_TRUE(Mesh->SetStaticMesh(Cube()));
	// Setting the mesh it already has reports no change; this relies on the loader giving the same
	// object for the same path.
	EXPECT_FALSE(Mesh->SetStaticMesh(Cube()));
	// Extents are half sizes: the cube is 100 on a side.
	ExpectNear(FVector(50), Mesh->Bounds.BoxExtent);
	Mesh->SetWorldScale3D(FVector(1, 1, 2));
	ExpectNear(FVector(50, 50, 100), Mesh->Bounds.BoxExtent);
	Actor->SetActorScale3D(FVector(2, 1, 1));
	// The cube is centred on its own origin, so scaling leaves the centre of its bounds at the
	// component.
	ExpectNear(FVector(500, 0, 90), Mesh->Bounds.Origin);

	// A mesh whose bounds are off its origin: the origin moves with scale too.
	Mesh->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Art/Props/X.X")));
	Mesh->SetWorldScale3D(FVector(3));
	// Undoing the scale of 3 gives a mesh with extent (10, 20, 30) and its centre 10 up: 90 + 3 *
	// 10 = 120. The world scale holds despite the actor's own (2, 1, 1).
	ExpectNear(FVector(500, 0, 120), Mesh->Bounds.Origin);
	ExpectNear(FVector(30, 60, 90), Mesh->Bounds.BoxExtent);
}

TEST_F(MeshComponentTest, MaterialSlotsComeFromTheMeshUnlessSet)
{
	UStaticMeshComponent* Mesh = Add<UStaticMeshComponent>();
	EXPECT_EQ(Mesh->GetNumMaterials(), 0);
	Mesh->SetStaticMesh(Cube());
	EXPECT_EQ(Mesh->GetNumMaterials(), 1);
	EXPECT_EQ(Mesh->GetMaterial(0), BasicMaterial());

	UMaterialInstanceDynamic* Tint = UMaterialInstanceDynamic::Create(BasicMaterial(), Actor);
	Mesh->SetMaterial(0, Tint);
	EXPECT_EQ(Mesh->GetMaterial(0), Tint);
	// Null takes the override away, and the slot shows the mesh's material again.
	Mesh->SetMaterial(0, nullptr);
	EXPECT_EQ(Mesh->GetMaterial(0), BasicMaterial());
	// Indices outside the slots must be ignored: growing an array to hold index 1 << 30 would take
	// over a billion entries.
	Mesh->SetMaterial(-1, Tint);
	Mesh->SetMaterial(1 << 30, Tint);
	EXPECT_EQ(Mesh->GetMaterial(1 << 30), nullptr);
}

TEST_F(MeshComponentTest, ADynamicMaterialInstanceKeepsItsColour)
{
	UMaterialInstanceDynamic* Tint = UMaterialInstanceDynamic::Create(BasicMaterial(), Actor);
	ASSERT_NE(Tint, nullptr);
	// The outer is the object it was created for, while the parent is the material it takes unset
	// values from.
	EXPECT_EQ(Tint->GetOuter(), Actor);
	EXPECT_EQ(Tint->GetParent(), BasicMaterial());
	FLinearColor Color;
	ASSERT_TRUE(Tint->GetVectorParameterValue(TEXT("Color"), Color));
	// Nothing has been set yet, so this white comes from the parent.
	EXPECT_EQ(Color, FLinearColor::White);

	Tint->SetVectorParameterValue(TEXT("Color"), FLinearColor(0.36f, 0.48f, 0.62f, 1));
	UMaterialInstanceDynamic* Other = UMaterialInstanceDynamic::Create(BasicMaterial(), Actor);
	// Parameter names ignore letter case: a value set as "color" is read back as "Color" below,
	// and the other way round for the first instance.
	Other->SetVectorParameterValue(TEXT("color"), FLinearColor(1, 0.3f, 0.025f, 0.5f));
	ASSERT_TRUE(Tint->GetVectorParameterValue(TEXT("color"), Color));
	EXPECT_EQ(Color, FLinearColor(0.36f, 0.48f, 0.62f, 1));
	ASSERT_TRUE(Other->GetVectorParameterValue(TEXT("Color"), Color));
	EXPECT_EQ(Color, FLinearColor(1, 0.3f, 0.025f, 0.5f));
	// The parent keeps its own value.
	ASSERT_TRUE(BasicMaterial()->GetVectorParameterValue(TEXT("Color"), Color));
	EXPECT_EQ(Color, FLinearColor::White);

	// A parameter the material does not have gives false rather than a default colour.
	EXPECT_FALSE(Tint->GetVectorParameterValue(TEXT("Roughness"), Color));
	EXPECT_EQ(UMaterialInstanceDynamic::Create(nullptr, Actor), nullptr);
}

TEST_F(MeshComponentTest, ProceduralMeshBoundsEncloseTheVerticesOfEverySection)
{
	UProceduralMeshComponent* Mesh = Add<UProceduralMeshComponent>();
	Actor->SetActorLocation(FVector(1000, 0, 0));
	// The last corner is raised to 5, so the heights run from 0 to 5 and give a centre and an
	// extent of 2.5.
	const TArray<FVector> Quad = {FVector(-50, -50, 0), FVector(50, -50, 0), FVector(50, 50, 0), FVector(-50, 50, 5)};
	const TArray<FLinearColor> Colors
		= {FLinearColor::White, FLinearColor::Red, FLinearColor(0.5f, 0.5f, 0.5f, 1), FLinearColor::Black};
	// The empty lists are the normals, texture coordinates and tangents; the last argument turns
	// collision off.
	Mesh->CreateMeshSection_LinearColor(0, Quad, {0, 2, 1, 0, 3, 2}, {}, {}, Colors, {}, false);
	ExpectNear(FVector(1000, 0, 2.5), Mesh->Bounds.Origin);
	ExpectNear(FVector(50, 50, 2.5), Mesh->Bounds.BoxExtent);

	const FProcMeshSection* Section = Mesh->GetProcMeshSection(0);
	ASSERT_NE(Section, nullptr);
	ASSERT_EQ(Section->ProcVertexBuffer.Num(), 4);
	EXPECT_EQ(Section->ProcIndexBuffer.Num(), 6);
	// No normals were passed, yet the vertex must have one pointing up.
	ExpectNear(FVector(0, 0, 1), Section->ProcVertexBuffer[1].Normal);
	// Colours are kept as 8 bits without the sRGB curve unless asked for.
	EXPECT_EQ(Section->ProcVertexBuffer[1].Color, FColor(255, 0, 0, 255));
	// 0.5 * 255 = 127.5 rounds to 128; the sRGB curve would have given about 188.
	EXPECT_EQ(Section->ProcVertexBuffer[2].Color.R, 128);

	// A second section widens the bounds; its slot is a material slot.
	Mesh->CreateMeshSection_LinearColor(2, {FVector(0, 0, 300)}, {}, {}, {}, {}, {}, false);
	// Section 1 was never made, but the count is the highest index plus one.
	EXPECT_EQ(Mesh->GetNumSections(), 3);
	EXPECT_EQ(Mesh->GetNumMaterials(), 3);
	// Heights now run from 0 to 300. The new section's lone vertex counts although no triangle
	// uses it.
	ExpectNear(FVector(50, 50, 150), Mesh->Bounds.BoxExtent);

	Mesh->ClearMeshSection(2);
	ExpectNear(FVector(50, 50, 2.5), Mesh->Bounds.BoxExtent);
	Mesh->ClearAllMeshSections();
	EXPECT_EQ(Mesh->GetNumSections(), 0);
	ExpectNear(FVector(1000, 0, 0), Mesh->Bounds.Origin);
	ExpectNear(FVector::ZeroVector, Mesh->Bounds.BoxExtent);
}

TEST_F(MeshComponentTest, AProceduralSectionWithTrianglesOutsideItsVerticesStaysEmpty)
{
	UProceduralMeshComponent* Mesh = Add<UProceduralMeshComponent>();
	const TArray<FVector> Triangle = {FVector(0, 0, 0), FVector(100, 0, 0), FVector(0, 100, 0)};
	Mesh->CreateMeshSection_LinearColor(0, Triangle, {0, 1, 3}, {}, {}, {}, {}, false);
	ASSERT_NE(Mesh->GetProcMeshSection(0), nullptr);
	// Index 3 is past the three vertices 0 to 2. The whole section is refused, vertices included,
	// yet its slot exists and can be filled again.
	EXPECT_TRUE(Mesh->GetProcMeshSection(0)->ProcVertexBuffer.IsEmpty());
	EXPECT_TRUE(Mesh->GetProcMeshSection(0)->ProcIndexBuffer.IsEmpty());
	// Indices past the last whole triangle are dropped.
	Mesh->CreateMeshSection_LinearColor(0, Triangle, {0, 1, 2, 0, 1}, {}, {}, {}, {}, false);
	// Of five indices, three form a whole triangle and two are left over.
	EXPECT_EQ(Mesh->GetProcMeshSection(0)->ProcIndexBuffer.Num(), 3);
	EXPECT_EQ(Mesh->GetProcMeshSection(-1), nullptr);
}

TEST_F(MeshComponentTest, InstancedMeshBoundsEncloseEveryInstance)
{
	UHierarchicalInstancedStaticMeshComponent* Pillars = Add<UHierarchicalInstancedStaticMeshComponent>();
	Pillars->SetStaticMesh(Cube());
	Actor->SetActorLocation(FVector(0, 0, 10));
	EXPECT_EQ(Pillars->AddInstance(FTransform(FRotator::ZeroRotator, FVector(0, 0, 250), FVector(2.7, 2.7, 5.0))), 0);
	EXPECT_EQ(Pillars->AddInstance(FTransform(FRotator::ZeroRotator, FVector(300, 0, 30), FVector(3.0, 3.0, 0.6))), 1);
	EXPECT_EQ(Pillars->GetInstanceCount(), 2);
	const FBox Box = Pillars->Bounds.GetBox();
	// With the actor 10 up, the first pillar spans -135 to 135 across and 10 to 510 in height. The
	// second spans 150 to 450 in X, -150 to 150 in Y and 10 to 70 in height. The box takes the
	// outermost of both.
	ExpectNear(FVector(-135, -150, 10), Box.Min);
	ExpectNear(FVector(450, 150, 510), Box.Max);

	FTransform Placed;
	// The true asks for world space: the instance's own 30 plus the actor's 10 gives 40.
	ASSERT_TRUE(Pillars->GetInstanceTransform(1, Placed, true));
	ExpectNear(FVector(300, 0, 40), Placed.GetLocation());
	// Two instances have indices 0 and 1, so 2 is the first that must fail.
	EXPECT_FALSE(Pillars->GetInstanceTransform(2, Placed));

	Pillars->ClearInstances();
	EXPECT_EQ(Pillars->GetInstanceCount(), 0);
	ExpectNear(FVector::ZeroVector, Pillars->Bounds.BoxExtent);
}
