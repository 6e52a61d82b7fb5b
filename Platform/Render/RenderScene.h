#pragma once
// What one frame of the world draws, gathered from the world's actors and
// their components without touching OpenGL: procedural mesh sections one by
// one, and every other mesh as instances of a basic shape (manifest and
// skeletal meshes as the box of their bounds), so that all instances of a
// shape share one draw call per pass. Hidden actors, invisible components
// and sections are left out; a colour with alpha below one is translucent
// and drawn after everything opaque. The lights are read as they stand.

#include "Core/Array.h"
#include "Core/Math/Color.h"
#include "Core/Math/Vector.h"
#include "Render/BasicShapeGeometry.h"
#include "Render/RenderMatrix.h"

class UWorld;
class UProceduralMeshComponent;
struct FProcMeshSection;

struct FRenderSection
{
	const UProceduralMeshComponent* Component = nullptr;
	int32 SectionIndex = 0;
	const FProcMeshSection* Section = nullptr;
	FRenderMatrix Model;
	// The material's "Color" times the vertex colours (white without one).
	FLinearColor Tint = FLinearColor::White;
	bool bTranslucent = false;
};

struct FShapeInstance
{
	FRenderMatrix Model;
	FLinearColor Color = FLinearColor::White;
};

struct FPointLightInfo
{
	FVector Location = FVector::ZeroVector;
	FLinearColor Color = FLinearColor::White;
	float Radius = 1000;
};

struct FRenderScene
{
	TArray<FRenderSection> Sections;
	// By shape, opaque and translucent apart.
	TArray<FShapeInstance> Opaque[int32(ERenderShape::Count)];
	TArray<FShapeInstance> Translucent[int32(ERenderShape::Count)];

	// The sun shines along SunDirection (unit); without a directional light a
	// soft light from above.
	FVector SunDirection = FVector(0.3, 0.2, -0.93);
	FLinearColor SunColor = FLinearColor(0.75f, 0.75f, 0.72f, 1);
	FLinearColor AmbientColor = FLinearColor(0.35f, 0.37f, 0.42f, 1);
	// The point lights nearest the view, at most MaxPointLights.
	static constexpr int32 MaxPointLights = 8;
	TArray<FPointLightInfo> PointLights;

	void Gather(const UWorld& World, const FVector& ViewLocation);
	// One per section, one per shape and pass that has instances.
	int32 CountDrawCalls() const;
	int32 CountInstances() const;
};
