// The scenery mesh builder's primitives and the component it finishes.

#include "Engine/Components/ProceduralMeshComponent.h"
#include "Engine/World.h"
#include "SkarvelLandscape_Local.h"

#include <gtest/gtest.h>

namespace
{
const FLinearColor Bark(0.4f, 0.3f, 0.2f, 1.0f);
}

TEST(SceneryMesh, ATriangleAppendsItsCornersInReverseIndexOrder)
{
	FSceneryMesh Mesh;
	// The first triangle repeats a corner and the second has all three on one line. Neither has an
	// area, so no normal could be derived from them.
	Mesh.Triangle(FVector(0, 0, 0), FVector(0, 0, 0), FVector(0, 100, 0), Bark);
	Mesh.Triangle(FVector(0, 0, 0), FVector(50, 0, 0), FVector(100, 0, 0), Bark);
	EXPECT_TRUE(Mesh.Vertices.IsEmpty()) << "degenerate triangles append nothing";

	// The normal follows the corner order, here +Z, while the indices run the other way round as
	// 0, 2, 1. Changing only one of the two would turn the lit side away from the visible one.
	Mesh.Triangle(FVector(0, 0, 0), FVector(100, 0, 0), FVector(0, 100, 0), Bark);
	ASSERT_EQ(Mesh.Vertices.Num(), 3);
	for (const FVector& Normal : Mesh.Normals) EXPECT_TRUE(Normal.Equals(FVector(0, 0, 1)));
	EXPECT_EQ(Mesh.UV0[0], FVector2D(0, 0));
	EXPECT_EQ(Mesh.UV0[1], FVector2D(1, 0));
	EXPECT_EQ(Mesh.UV0[2], FVector2D(0, 1));
	EXPECT_EQ(Mesh.Triangles, (TArray<int32>{0, 2, 1}));
	for (const FLinearColor& Colour : Mesh.Colors) EXPECT_EQ(Colour, Bark);
}

TEST(SceneryMesh, ABranchIsASevenSidedTubeCappedAtItsEnd)
{
	FSceneryMesh Mesh;
	Mesh.Branch(FVector(0, 0, 0), FVector(0, 0, 100), 10.0, 6.0, Bark);
	// Each of the seven sides adds two wall triangles and one cap triangle, 21 in all, with three
	// indices each.
	ASSERT_EQ(Mesh.Triangles.Num(), 21 * 3);
	float Darkest = 10.0f;
	float Brightest = 0.0f;
	for (int32 Side = 0; Side < 7; ++Side)
	{
		// A side owns nine vertices, six for the wall and then three for the cap. For side 2 the
		// cap starts at 2 * 9 + 6 = 24.
		const int32 Cap = Side * 9 + 6;
		for (int32 Corner = 0; Corner < 3; ++Corner) EXPECT_DOUBLE_EQ(Mesh.Vertices[Cap + Corner].Z, 100.0);
		EXPECT_EQ(Mesh.Colors[Cap], Bark);
		// Dividing by the bark's red leaves the bare shade factor of the wall; the cap keeps the
		// plain colour.
		const float Shade = Mesh.Colors[Side * 9].R / Bark.R;
		Darkest = FMath::Min(Darkest, Shade);
		Brightest = FMath::Max(Brightest, Shade);
	}
	EXPECT_NEAR(Darkest, 0.85f, 1e-5);
	EXPECT_NEAR(Brightest, 1.06f, 1e-5);
}

TEST(SceneryMesh, ACrownIsTheSameForTheSameSeedAndTakes81Draws)
{
	FRandomStream First(1234);
	FRandomStream Second(1234);
	FSceneryMesh A;
	FSceneryMesh B;
	// Two streams with one seed have to give exactly equal crowns, so nothing but the arguments
	// and the stream may influence the shape.
	A.Crown(FVector(0, 0, 300), FVector(120, 100, 90), Bark, First);
	B.Crown(FVector(0, 0, 300), FVector(120, 100, 90), Bark, Second);
	EXPECT_EQ(A.Vertices, B.Vertices);
	EXPECT_EQ(A.Colors, B.Colors);
	EXPECT_LE(A.Triangles.Num(), 90 * 3);
	EXPECT_GT(A.Triangles.Num(), 80 * 3);

	// Advances a fresh stream by 81 draws and compares the seeds. One draw more or less in Crown
	// would shift everything drawn later from the same stream.
	FRandomStream Counted(1234);
	for (int32 Draw = 0; Draw < 81; ++Draw) Counted.GetFraction();
	EXPECT_EQ(First.GetCurrentSeed(), Counted.GetCurrentSeed());
}

TEST(SceneryMesh, FinishMakesOneComponentOnlyForTriangles)
{
	UWorld* World = UWorld::CreateWorld();
	AActor* Actor = World->SpawnActor<AActor>();
	USceneComponent* Root = NewObject<USceneComponent>(Actor);
	Actor->SetRootComponent(Root);
	Root->RegisterComponent();

	FSceneryMesh Empty;
	Empty.Finish(Actor, nullptr, true, true);
	TArray<UProceduralMeshComponent*> Meshes;
	Actor->GetComponents(Meshes);
	EXPECT_TRUE(Meshes.IsEmpty());

	FSceneryMesh Tree;
	Tree.Branch(FVector(0, 0, 0), FVector(0, 0, 200), 12.0, 8.0, Bark);
	Tree.Finish(Actor, nullptr, false, true);
	// With false and true as the last two arguments, the component casts no shadow and carries the
	// occluder tag.
	Actor->GetComponents(Meshes);
	ASSERT_EQ(Meshes.Num(), 1);
	UProceduralMeshComponent* Mesh = Meshes[0];
	EXPECT_TRUE(Mesh->ComponentHasTag(FName(TEXT("SkarvelCameraOccluder"))));
	EXPECT_EQ(Mesh->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
	EXPECT_FALSE(Mesh->CastShadow);
	EXPECT_TRUE(Mesh->IsRegistered());
	EXPECT_EQ(Mesh->GetAttachParent(), Root);
	EXPECT_TRUE(Actor->GetInstanceComponents().Contains(Mesh));
	// One branch again: 7 sides with 3 triangles of 3 indices are 63, whatever its length and
	// radii.
	EXPECT_EQ(Mesh->GetProcMeshSection(0)->ProcIndexBuffer.Num(), 63);
	World->DestroyWorld();
}
