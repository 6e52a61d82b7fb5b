/*
 * Turns caller arrays into mesh sections and keeps the component's bounds around their vertices.
 * CreateMeshSection_LinearColor fills a new section on the side and stores it only when it is
 * complete, while the clear methods empty or drop stored ones. Each of these methods that changes
 * Sections then calls UpdateBounds, which uses CalcBounds here to merge the boxes gathered while
 * the sections were built.
 */
#include "Engine/Components/ProceduralMeshComponent.h"

#include "Core/Log.h"

IMPLEMENT_VELMORA_CLASS(UProceduralMeshComponent, "/Script/ProceduralMeshComponent") {}

namespace
{
// An array of the wrong length is ignored as a whole: with 4 vertices and 3 normals, all 4 get
// Default. The result may refer to Default itself, so Default must outlive its use.
template <typename T>
const T& PerVertex(const TArray<T>& Values, int32 VertexCount, int32 Index, const T& Default)
{
	return Values.Num() == VertexCount ? Values[Index] : Default;
}

bool NamesOnlyVertices(const TArray<int32>& Triangles, int32 IndexCount, int32 VertexCount)
{
	for (int32 Index = 0; Index < IndexCount; ++Index)
	{
		if (Triangles[Index] < 0 || Triangles[Index] >= VertexCount) return false;
	}
	return true;
}
} // namespace

void UProceduralMeshComponent::CreateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices,
	const TArray<int32>& Triangles, const TArray<FVector>& Normals, const TArray<FVector2D>& UV0,
	const TArray<FLinearColor>& VertexColors, const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision,
	bool bSRGBConversion)
{
	if (SectionIndex < 0 || SectionIndex >= MaxSections) return;
	if (SectionIndex >= Sections.Num()) Sections.SetNum(SectionIndex + 1);
	FProcMeshSection Section;
	Section.bEnableCollision = bCreateCollision;
	const int32 VertexCount = Vertices.Num();
	// Rounds down to whole triangles: 8 indices leave 8 - 2 = 6, and the last two are not even
	// checked.
	const int32 IndexCount = Triangles.Num() - Triangles.Num() % 3;
	if (!NamesOnlyVertices(Triangles, IndexCount, VertexCount))
	{
		UE_LOG(LogTemp, Warning, TEXT("VELMORA_MESH_SECTION_REFUSED section=%d vertices=%d reason=index"), SectionIndex,
			VertexCount);
		// A refused call still replaces the old section, leaving one with no geometry that carries
		// only the new collision flag.
		Sections[SectionIndex] = Section;
		UpdateBounds();
		return;
	}
	const FProcMeshVertex Default;
	Section.ProcVertexBuffer.Reserve(VertexCount);
	for (int32 Index = 0; Index < VertexCount; ++Index)
	{
		FProcMeshVertex& Vertex = Section.ProcVertexBuffer.AddDefaulted_GetRef();
		Vertex.Position = Vertices[Index];
		Vertex.Normal = PerVertex(Normals, VertexCount, Index, Default.Normal);
		Vertex.Tangent = PerVertex(Tangents, VertexCount, Index, Default.Tangent);
		Vertex.UV0 = PerVertex(UV0, VertexCount, Index, Default.UV0);
		Vertex.Color = VertexColors.Num() == VertexCount ? VertexColors[Index].ToFColor(bSRGBConversion) : Default.Color;
		Section.SectionLocalBox += Vertex.Position;
	}
	Section.ProcIndexBuffer.Reserve(IndexCount);
	for (int32 Index = 0; Index < IndexCount; ++Index) Section.ProcIndexBuffer.Add(uint32(Triangles[Index]));
	Sections[SectionIndex] = std::move(Section);
	UpdateBounds();
}

void UProceduralMeshComponent::ClearMeshSection(int32 SectionIndex)
{
	if (!Sections.IsValidIndex(SectionIndex)) return;
	// The slot is emptied, not removed, so the sections after it keep their indices and material
	// slots.
	Sections[SectionIndex] = FProcMeshSection();
	UpdateBounds();
}

void UProceduralMeshComponent::ClearAllMeshSections()
{
	Sections.Reset();
	UpdateBounds();
}

FProcMeshSection* UProceduralMeshComponent::GetProcMeshSection(int32 SectionIndex)
{
	return Sections.IsValidIndex(SectionIndex) ? &Sections[SectionIndex] : nullptr;
}

const FProcMeshSection* UProceduralMeshComponent::GetProcMeshSection(int32 SectionIndex) const
{
	return Sections.IsValidIndex(SectionIndex) ? &Sections[SectionIndex] : nullptr;
}

FBoxSphereBounds UProceduralMeshComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	// Stays invalid when no section has a vertex; the base class then supplies the bounds.
	FBox Box;
	for (const FProcMeshSection& Section : Sections) Box += Section.SectionLocalBox;
	return Box.IsValid() ? FBoxSphereBounds(Box.TransformBy(LocalToWorld)) : Super::CalcBounds(LocalToWorld);
}
