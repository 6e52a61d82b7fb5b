/*
 * Places meshes, sections and lights in the fixture's world, gathers them into an FRenderScene and
 * checks the lists it builds. Instances are sorted by shape into an opaque and a translucent list,
 * while procedural sections and lights have lists of their own. Components must be added and set
 * up before Gather is called, as the scene reflects the world at that moment. A later Gather
 * replaces the earlier result.
 */
#include "Render/RenderScene.h"

#include "Engine/Components/DirectionalLightComponent.h"
#include "Engine/Components/HierarchicalInstancedStaticMeshComponent.h"
#include "Engine/Components/PointLightComponent.h"
#include "Engine/Components/ProceduralMeshComponent.h"
#include "Engine/Components/SkeletalMeshComponent.h"
#include "Engine/Components/StaticMeshComponent.h"
#include "RenderTestWorld.h"

namespace
{
class RenderSceneTest : public FRenderWorldTest
{
protected:
	FRenderScene Scene;

	// The zero vector is the point from which the distance to the point lights is measured.
	void Gather() { Scene.Gather(*World, FVector::ZeroVector); }

	UProceduralMeshComponent* Triangle(const FLinearColor& VertexColor)
	{
		auto* Mesh = Add<UProceduralMeshComponent>();
		// Section 0 holds one triangle with the same colour at all three vertices. Normals,
		// texture coordinates and tangents are left empty, and no collision is made.
		Mesh->CreateMeshSection_LinearColor(0, {FVector(0, 0, 0), FVector(100, 0, 0), FVector(0, 100, 0)}, {0, 1, 2}, {}, {},
			{VertexColor, VertexColor, VertexColor}, {}, false);
		return Mesh;
	}
};

// The cells of a large region are instances: the draw calls stay with the
// shapes, not with the count.
TEST_F(RenderSceneTest, InstancedMeshesShareOneDrawCallPerShapeAndPass)
{
	auto* Cells = Add<UHierarchicalInstancedStaticMeshComponent>();
	Cells->SetStaticMesh(Shape(TEXT("Cylinder")));
	for (int32 Index = 0; Index < 1000; ++Index) Cells->AddInstance(FTransform(FVector(Index * 10.0, 0, 0)));
	auto* Glass = Add<UHierarchicalInstancedStaticMeshComponent>();
	Glass->SetStaticMesh(Shape(TEXT("Cylinder")));
	// An alpha of 0.5 moves these instances to the translucent pass, so they need a draw call of
	// their own.
	Glass->SetMaterial(0, Colored(FLinearColor(0.2f, 0.4f, 1.f, 0.5f)));
	for (int32 Index = 0; Index < 300; ++Index) Glass->AddInstance(FTransform(FVector(0, Index * 10.0, 0)));
	// A plain mesh of the same shape joins the opaque instances: 1000 + 1 = 1001, still in one
	// draw call.
	Add<UStaticMeshComponent>()->SetStaticMesh(Shape(TEXT("Cylinder")));

	Gather();

	EXPECT_EQ(Scene.Opaque[int32(ERenderShape::Cylinder)].Num(), 1001);
	EXPECT_EQ(Scene.Translucent[int32(ERenderShape::Cylinder)].Num(), 300);
	EXPECT_EQ(Scene.CountInstances(), 1301);
	EXPECT_EQ(Scene.CountDrawCalls(), 2);
}

TEST_F(RenderSceneTest, InstancesArePlacedByTheComponentAndTheirOwnTransform)
{
	auto* Cells = Add<UHierarchicalInstancedStaticMeshComponent>(FVector(1000, 0, 0));
	Cells->SetStaticMesh(Shape(TEXT("Cube")));
	Cells->AddInstance(FTransform(FRotator::ZeroRotator, FVector(0, 200, 0), FVector(2, 1, 1)));

	Gather();

	ASSERT_EQ(Scene.Opaque[int32(ERenderShape::Cube)].Num(), 1);
	const FRenderMatrix& Model = Scene.Opaque[int32(ERenderShape::Cube)][0].Model;
	// The unit cube's corner (0.5, 0.5, 0.5) lands on the 100 cm cube's corner, scaled twice along X.
	const auto Corner = Model.TransformPoint(FVector(0.5, 0.5, 0.5));
	// X is 0.5 * 100 * 2 + 1000 = 1100, Y is 0.5 * 100 + 200 = 250 and Z is 0.5 * 100 = 50. The
	// instance's scale applies before its offset and the component's.
	EXPECT_NEAR(Corner[0], 1100, 1e-3);
	EXPECT_NEAR(Corner[1], 250, 1e-3);
	EXPECT_NEAR(Corner[2], 50, 1e-3);
}

TEST_F(RenderSceneTest, HiddenActorsComponentsAndSectionsAreLeftOut)
{
	// The one visible mesh; each of the others is hidden in a different way.
	Add<UStaticMeshComponent>()->SetStaticMesh(Shape(TEXT("Sphere")));
	auto* Hidden = Add<UStaticMeshComponent>();
	Hidden->SetStaticMesh(Shape(TEXT("Cone")));
	Hidden->SetHiddenInGame(true);
	auto* Invisible = Add<UStaticMeshComponent>();
	Invisible->SetStaticMesh(Shape(TEXT("Torus")));
	Invisible->SetVisibility(false);
	UProceduralMeshComponent* Section = Triangle(FLinearColor::White);
	Section->GetProcMeshSection(0)->bSectionVisible = false;

	Gather();
	EXPECT_EQ(Scene.Opaque[int32(ERenderShape::Sphere)].Num(), 1);
	EXPECT_EQ(Scene.CountInstances(), 1);
	EXPECT_TRUE(Scene.Sections.IsEmpty());

	// Hiding the actor hides all its components. The count of 0 also shows that the sphere from
	// the first Gather is gone.
	Actor->SetActorHiddenInGame(true);
	Gather();
	EXPECT_EQ(Scene.CountDrawCalls(), 0);
}

TEST_F(RenderSceneTest, SectionsTakeTheMaterialColourAndTranslucencyFromIt)
{
	// Without a material the vertex colours stand alone, so the tint stays 1 and not the 0.5 of
	// the vertices. The second section takes its tint from the material, and the alpha of 0.6
	// makes it translucent.
	UProceduralMeshComponent* Floor = Triangle(FLinearColor(0.1f, 0.5f, 0.1f));
	UProceduralMeshComponent* Water = Triangle(FLinearColor::White);
	Water->SetMaterial(0, Colored(FLinearColor(0.f, 0.3f, 0.8f, 0.6f)));

	Gather();

	ASSERT_EQ(Scene.Sections.Num(), 2);
	EXPECT_EQ(Scene.Sections[0].Component, Floor);
	EXPECT_FALSE(Scene.Sections[0].bTranslucent);
	EXPECT_FLOAT_EQ(Scene.Sections[0].Tint.G, 1.f);
	EXPECT_TRUE(Scene.Sections[1].bTranslucent);
	EXPECT_FLOAT_EQ(Scene.Sections[1].Tint.B, 0.8f);
}

TEST_F(RenderSceneTest, ManifestMeshesAreTheCubeOfTheirBounds)
{
	UStaticMesh* Basic = Shape(TEXT("Torus"));
	ASSERT_NE(Basic, nullptr);
	// It has the same object name as the basic shape but another outer, so a match by name alone
	// would wrongly draw it as a torus.
	UStaticMesh* Manifest = NewObject<UStaticMesh>(Actor, TEXT("Torus"));
	Manifest->SetBounds(FBoxSphereBounds(FVector(0, 0, 40), FVector(20, 30, 40), 50));
	Add<UStaticMeshComponent>()->SetStaticMesh(Basic);
	Add<UStaticMeshComponent>()->SetStaticMesh(Manifest);

	Gather();

	EXPECT_EQ(Scene.Opaque[int32(ERenderShape::Torus)].Num(), 1);
	ASSERT_EQ(Scene.Opaque[int32(ERenderShape::Cube)].Num(), 1);
	const auto Top = Scene.Opaque[int32(ERenderShape::Cube)][0].Model.TransformPoint(FVector(0.5, 0.5, 0.5));
	// The cube is stretched to the bounds, centre plus extent: 0 + 20, 0 + 30 and 40 + 40 = 80.
	EXPECT_NEAR(Top[0], 20, 1e-3);
	EXPECT_NEAR(Top[1], 30, 1e-3);
	EXPECT_NEAR(Top[2], 80, 1e-3);
}

TEST_F(RenderSceneTest, LightsAreReadAndOnlyTheNearestPointLightsKept)
{
	auto* Sun = Add<UDirectionalLightComponent>();
	Sun->SetRelativeRotation(FRotator(-90, 0, 0));
	for (int32 Index = 0; Index < 12; ++Index)
	{
		// The lights are added from far to near, 12000 down to 1000, so keeping the first ones
		// found would fail. The nearest eight remain, sorted by distance, and the last is at 8000.
		Add<UPointLightComponent>(FVector(1000.0 * (12 - Index), 0, 0));
	}

	Gather();

	EXPECT_NEAR(Scene.SunDirection.Z, -1.0, 1e-6);
	ASSERT_EQ(Scene.PointLights.Num(), FRenderScene::MaxPointLights);
	EXPECT_DOUBLE_EQ(Scene.PointLights[0].Location.X, 1000.0);
	EXPECT_DOUBLE_EQ(Scene.PointLights.Last().Location.X, 8000.0);
}

TEST_F(RenderSceneTest, TheStrongestDirectionalLightIsTheSunWhicheverComesLast)
{
	auto* Sun = Add<UDirectionalLightComponent>();
	// A pitch of -90 points the light straight down, giving a direction with Z = -1.
	Sun->SetRelativeRotation(FRotator(-90, 0, 0));
	Sun->Intensity = 3.f;
	// The weaker light is added last and lies level, so a rule that lets the last one win would
	// give a Z near 0.
	auto* Fill = Add<UDirectionalLightComponent>();
	Fill->SetRelativeRotation(FRotator(0, 90, 0));
	Fill->Intensity = 0.8f;

	Gather();

	EXPECT_NEAR(Scene.SunDirection.Z, -1.0, 1e-6);
	EXPECT_NEAR(Scene.SunColor.R, 0.3f * 0.8f, 1e-6);
}
} // namespace
