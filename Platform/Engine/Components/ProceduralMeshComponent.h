#pragma once
// Stand-in for the engine's procedural mesh component: geometry made at run
// time in sections, each with its vertices (position, normal, UV, colour)
// and triangles. Each section has its own material slot. Its world bounds
// enclose the vertices of every section. There is no collision geometry here:
// the collision flag is only recorded.

#include "Core/Math/Box.h"
#include "Core/Math/Color.h"
#include "Core/Math/Vector2D.h"
#include "Engine/Components/MeshComponent.h"

struct FProcMeshTangent
{
	FVector TangentX = FVector(1, 0, 0);
	bool bFlipTangentY = false;
};

struct FProcMeshVertex
{
	FVector Position = FVector::ZeroVector;
	FVector Normal = FVector(0, 0, 1);
	FProcMeshTangent Tangent;
	FColor Color = FColor::White;
	FVector2D UV0 = FVector2D::ZeroVector;
};

struct FProcMeshSection
{
	TArray<FProcMeshVertex> ProcVertexBuffer;
	// Three per triangle, each a vertex of this section.
	TArray<uint32> ProcIndexBuffer;
	// Around the vertices; invalid while the section is empty.
	FBox SectionLocalBox;
	bool bEnableCollision = false;
	bool bSectionVisible = true;
};

class UProceduralMeshComponent : public UMeshComponent
{
	DECLARE_VELMORA_CLASS(UProceduralMeshComponent, UMeshComponent)
public:
	static constexpr int32 MaxSections = 1024;

	// Replaces the section at SectionIndex (sections below it that do not exist
	// yet stay empty). Normals, UVs, colours and tangents are taken only when
	// there is one per vertex, otherwise every vertex gets the default (normal
	// up, UV 0, white). The colours become 8-bit, through the sRGB curve only
	// with bSRGBConversion. Indices beyond the last whole triangle are dropped;
	// triangles that name a missing vertex leave the section empty (logged).
	void CreateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<int32>& Triangles,
		const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FLinearColor>& VertexColors,
		const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision, bool bSRGBConversion = false);
	void ClearMeshSection(int32 SectionIndex);
	void ClearAllMeshSections();

	int32 GetNumSections() const { return Sections.Num(); }
	// Null for a section that does not exist.
	FProcMeshSection* GetProcMeshSection(int32 SectionIndex);
	const FProcMeshSection* GetProcMeshSection(int32 SectionIndex) const;

	// One slot per section.
	int32 GetNumMaterials() const override { return Sections.Num(); }
	FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;

private:
	TArray<FProcMeshSection> Sections;
};
