/*
 * Flattens the world into plain lists that a renderer can draw: shape instances by shape and
 * opacity, procedural sections, and lights. Gather starts from an empty scene, passes the
 * components of visible actors to FGatherer, which sorts them by class, and trims the point lights
 * last. The two count methods only read the finished lists. Sections keep pointers into their
 * components, so the lists hold only while those components stay as they were.
 */
#include "Render/RenderScene.h"

#include "Engine/Assets/StaticMesh.h"
#include "Engine/Components/DirectionalLightComponent.h"
#include "Engine/Components/HierarchicalInstancedStaticMeshComponent.h"
#include "Engine/Components/PointLightComponent.h"
#include "Engine/Components/ProceduralMeshComponent.h"
#include "Engine/Components/SkeletalMeshComponent.h"
#include "Engine/Components/SkyLightComponent.h"
#include "Engine/World.h"

#include <algorithm>

namespace
{
const FName ColorParameter(TEXT("Color"));

// Starts from white, so a slot without a material is drawn white and opaque.
FLinearColor MaterialColor(const UMeshComponent& Mesh, int32 Slot)
{
	FLinearColor Color = FLinearColor::White;
	if (const UMaterialInterface* Material = Mesh.GetMaterial(Slot))
	{
		Material->GetVectorParameterValue(ColorParameter, Color);
	}
	return Color;
}

bool IsTranslucent(const FLinearColor& Color)
{
	// Alpha alone decides: exactly 1 is opaque, and 0.99 already goes to the translucent list.
	return Color.A < 1.f;
}

// The basic shape a static mesh is, or the cube of its bounds.
ERenderShape ShapeOf(const UStaticMesh& Mesh)
{
	// The outer object's name tells an engine shape from another mesh that merely happens to be
	// called Cube.
	const UObject* Package = Mesh.GetOuter();
	if (!Package || !Package->GetName().StartsWith(TEXT("/Engine/BasicShapes/"))) return ERenderShape::Cube;
	const FString Name = Mesh.GetName();
	// Must stay in the order of ERenderShape, since the index found is cast to it.
	const TCHAR* const Names[] = {TEXT("Cube"), TEXT("Sphere"), TEXT("Cylinder"), TEXT("Cone"), TEXT("Torus")};
	for (int32 Index = 0; Index < int32(ERenderShape::Count); ++Index)
	{
		if (Name.Equals(Names[Index], ESearchCase::CaseSensitive)) return ERenderShape(Index);
	}
	return ERenderShape::Cube;
}

// Holds references to the scene and the view location, so it must not outlive the Gather call that
// made it. Methods marked const still write to the scene through the reference.
struct FGatherer
{
	FRenderScene& Scene;
	const FVector& ViewLocation;
	// The strongest directional light is the sun, whatever order the world
	// keeps its lights in; a fill light does not replace it.
	float SunIntensity = -1.f;

	void AddShape(ERenderShape Shape, const FRenderMatrix& Model, const FLinearColor& Color) const
	{
		// One list per shape and opacity lets all its instances share a draw call.
		TArray<FShapeInstance>& List = IsTranslucent(Color) ? Scene.Translucent[int32(Shape)] : Scene.Opaque[int32(Shape)];
		List.Add({Model, Color});
	}

	void AddProcedural(const UProceduralMeshComponent& Mesh) const
	{
		// Section vertices are in component space already, so the component's transform is enough
		// and no bounds box is involved.
		const FRenderMatrix Model = FRenderMatrix::FromTransform(Mesh.GetComponentTransform());
		for (int32 Index = 0; Index < Mesh.GetNumSections(); ++Index)
		{
			const FProcMeshSection* Section = Mesh.GetProcMeshSection(Index);
			if (!Section->bSectionVisible || Section->ProcIndexBuffer.IsEmpty()) continue;
			// The section's index is also its material slot.
			const FLinearColor Tint = MaterialColor(Mesh, Index);
			Scene.Sections.Add({&Mesh, Index, Section, Model, Tint, IsTranslucent(Tint)});
		}
	}

	void AddStatic(const UStaticMeshComponent& Mesh) const
	{
		const UStaticMesh* Asset = Mesh.GetStaticMesh();
		if (!Asset) return;
		const ERenderShape Shape = ShapeOf(*Asset);
		const FBoxSphereBounds Bounds = Asset->GetBounds();
		const FLinearColor Color = MaterialColor(Mesh, 0);
		const FTransform& World = Mesh.GetComponentTransform();
		// Tested inside the static path because an instanced component is a static mesh component
		// too; it adds its instances in place of the single shape.
		if (const auto* Instanced = Cast<UHierarchicalInstancedStaticMeshComponent>(&Mesh))
		{
			FTransform Instance;
			for (int32 Index = 0; Index < Instanced->GetInstanceCount(); ++Index)
			{
				Instanced->GetInstanceTransform(Index, Instance);
				// Read from right to left: the cube is fitted to the mesh's bounds, placed by the
				// instance, then by the component.
				const FRenderMatrix Model = FRenderMatrix::FromTransform(World)
					* FRenderMatrix::BoxInTransform(Instance, Bounds.Origin, Bounds.BoxExtent);
				AddShape(Shape, Model, Color);
			}
			return;
		}
		AddShape(Shape, FRenderMatrix::BoxInTransform(World, Bounds.Origin, Bounds.BoxExtent), Color);
	}

	// The reference pose as one box per bone from its parent; the bounds box without bones.
	void AddSkeletal(const USkeletalMeshComponent& Mesh) const
	{
		const USkeletalMesh* Asset = Mesh.GetSkeletalMeshAsset();
		if (!Asset) return;
		const FLinearColor Color = MaterialColor(Mesh, 0);
		const FTransform& World = Mesh.GetComponentTransform();
		const FReferenceSkeleton& Skeleton = Asset->GetRefSkeleton();
		int32 Limbs = 0;
		// Starts at 1 because bone 0 is the root and has no parent to draw a limb from.
		for (int32 Bone = 1; Bone < Skeleton.GetNum(); ++Bone)
		{
			const FVector Start
				= World.TransformPosition(Skeleton.GetComponentSpaceTransform(Skeleton.GetParentIndex(Bone)).GetLocation());
			const FVector End = World.TransformPosition(Skeleton.GetComponentSpaceTransform(Bone).GetLocation());
			const FVector Along = End - Start;
			const double Length = Along.Size();
			// Joints closer than one unit give no visible limb, and a zero length would break the
			// division below.
			if (Length < 1.0) continue;
			const FVector Axis = Along / Length;
			// The helper must not be parallel to the bone, or the cross product vanishes; nearly
			// vertical bones therefore use X instead of Z.
			const FVector Helper = std::abs(Axis.Z) < 0.9 ? FVector(0, 0, 1) : FVector(1, 0, 0);
			const FVector Side = FVector::CrossProduct(Axis, Helper).GetSafeNormal();
			const FVector Third = FVector::CrossProduct(Side, Axis);
			// A limb of length 40 is 14 thick; one of length 5 is raised from 1.75 to 3, and one
			// of length 100 is cut from 35 to 25.
			const double Thickness = std::clamp(Length * 0.35, 3.0, 25.0);
			// The first column is the full bone vector and the cube is centred on the midpoint, so
			// its ends lie on the two joints.
			AddShape(ERenderShape::Cube,
				FRenderMatrix::FromColumns(Along, Side * Thickness, Third * Thickness, (Start + End) * 0.5), Color);
			++Limbs;
		}
		// A skeleton with only a root, or with all joints together, still shows as its bounds.
		if (Limbs > 0) return;
		const FBoxSphereBounds Bounds = Asset->GetBounds();
		AddShape(ERenderShape::Cube, FRenderMatrix::BoxInTransform(World, Bounds.Origin, Bounds.BoxExtent), Color);
	}

	// Scales each kind of light from its own intensity range to a shader strength and caps it, so
	// one very bright light does not drown the picture.
	void AddLight(const ULightComponent& Light)
	{
		const FLinearColor Color = Light.GetLightColor();
		if (Cast<UDirectionalLightComponent>(&Light))
		{
			// Starting from -1, even a sun of intensity 0 is taken; among equals the first one
			// stays.
			if (Light.Intensity <= SunIntensity) return;
			SunIntensity = Light.Intensity;
			// Intensity 10 gives 0.8, and from 20 upward it stays at 1.6.
			const float Strength = std::clamp(Light.Intensity / 10.f, 0.f, 2.f) * 0.8f;
			Scene.SunDirection = Light.GetForwardVector();
			Scene.SunColor = FLinearColor(Color.R * Strength, Color.G * Strength, Color.B * Strength, 1);
		}
		else if (Cast<USkyLightComponent>(&Light))
		{
			// Intensity 1 gives 0.35. Sky lights are not compared, so the last one gathered sets
			// the ambient colour.
			const float Strength = std::clamp(Light.Intensity, 0.f, 2.f) * 0.35f;
			Scene.AmbientColor = FLinearColor(Color.R * Strength, Color.G * Strength, Color.B * Strength, 1);
		}
		else if (const auto* Point = Cast<UPointLightComponent>(&Light))
		{
			// Intensity 5000 gives 1, and the cap of 4 is reached at 20000.
			const float Strength = std::clamp(Light.Intensity / 5000.f, 0.f, 4.f);
			Scene.PointLights.Add({Point->GetComponentLocation(),
				FLinearColor(Color.R * Strength, Color.G * Strength, Color.B * Strength, 1), Point->AttenuationRadius});
		}
	}

	void AddComponent(UActorComponent* Component)
	{
		const auto* Scenic = Cast<USceneComponent>(Component);
		// Components without a place in the world fail the cast, and unregistered, dying or
		// invisible ones are left out before their class matters.
		if (!Scenic || !Scenic->IsRegistered() || Scenic->IsBeingDestroyed() || !Scenic->IsVisible()) return;
		if (const auto* Procedural = Cast<UProceduralMeshComponent>(Component))
			AddProcedural(*Procedural);
		else if (const auto* Static = Cast<UStaticMeshComponent>(Component))
			AddStatic(*Static);
		else if (const auto* Skeletal = Cast<USkeletalMeshComponent>(Component))
			AddSkeletal(*Skeletal);
		else if (const auto* Light = Cast<ULightComponent>(Component))
			AddLight(*Light);
	}

	// Runs after all actors are gathered, since a nearer light may come late. Squared distances
	// give the same order without roots, and lights at equal distance keep their gathering order.
	void KeepNearestPointLights() const
	{
		TArray<FPointLightInfo>& Lights = Scene.PointLights;
		std::stable_sort(Lights.begin(), Lights.end(), [this](const FPointLightInfo& A, const FPointLightInfo& B) {
			return FVector::DistSquared(A.Location, ViewLocation) < FVector::DistSquared(B.Location, ViewLocation);
		});
		if (Lights.Num() > FRenderScene::MaxPointLights) Lights.SetNum(FRenderScene::MaxPointLights);
	}
};
} // namespace

void FRenderScene::Gather(const UWorld& World, const FVector& ViewLocation)
{
	*this = FRenderScene();
	FGatherer Gatherer{*this, ViewLocation};
	TArray<UActorComponent*> Components;
	for (AActor* Actor : World.GetActors())
	{
		// A hidden actor takes all its components with it, lights included.
		if (!IsValid(Actor) || Actor->IsHidden()) continue;
		Actor->GetComponents(Components);
		for (UActorComponent* Component : Components) Gatherer.AddComponent(Component);
	}
	Gatherer.KeepNearestPointLights();
}

// Counts one call for each section and one for each list that is not empty, however many instances
// it holds: 3 sections and 500 opaque cubes make 4.
int32 FRenderScene::CountDrawCalls() const
{
	int32 Calls = Sections.Num();
	for (int32 Shape = 0; Shape < int32(ERenderShape::Count); ++Shape)
	{
		Calls += Opaque[Shape].IsEmpty() ? 0 : 1;
		Calls += Translucent[Shape].IsEmpty() ? 0 : 1;
	}
	return Calls;
}

// Procedural sections are not instances and are left out.
int32 FRenderScene::CountInstances() const
{
	int32 Instances = 0;
	for (int32 Shape = 0; Shape < int32(ERenderShape::Count); ++Shape)
	{
		Instances += Opaque[Shape].Num() + Translucent[Shape].Num();
	}
	return Instances;
}
