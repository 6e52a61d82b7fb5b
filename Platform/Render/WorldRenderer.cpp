/*
 * Draws a gathered scene in two passes, opaque then translucent, with one shader program for both
 * sections and shapes. Each section gets its own vertex array, cached under a key and uploaded
 * again when its source looks different; shapes share one instance buffer that is refilled for
 * every draw. Draw marks the cached sections it meets and frees the rest at the end, so the cache
 * follows the scene. The attribute numbers and float layouts in the shader, the vertex setup and
 * the instance packing have to agree.
 */
#include "Render/WorldRenderer.h"

#include "Engine/Components/ProceduralMeshComponent.h"

#include <cstddef>

namespace
{
// Attributes: 0 position, 1 normal, 2 vertex colour; per instance 3..6 the
// model matrix's columns and 7 the colour.
const char* const VertexSource = R"(#version 330 core
layout(location = 0) in vec3 InPosition;
layout(location = 1) in vec3 InNormal;
layout(location = 2) in vec4 InColor;
layout(location = 3) in vec4 InModel0;
layout(location = 4) in vec4 InModel1;
layout(location = 5) in vec4 InModel2;
layout(location = 6) in vec4 InModel3;
layout(location = 7) in vec4 InInstanceColor;
uniform mat4 ViewProjection;
out vec3 WorldPosition;
out vec3 WorldNormal;
out vec4 Color;
void main()
{
	mat4 Model = mat4(InModel0, InModel1, InModel2, InModel3);
	vec4 World = Model * vec4(InPosition, 1.0);
	WorldPosition = World.xyz;
	WorldNormal = normalize(mat3(Model) * InNormal);
	Color = InColor * InInstanceColor;
	gl_Position = ViewProjection * World;
}
)";

// Point lights fade with the square of the remaining reach: at distance 100 from a light of radius
// 400, Reach is 0.75 and the factor 0.5625; from the radius outwards it is 0. Lighting is summed
// in linear values and clamped before the sRGB curve; alpha skips both. The light arrays hold 8
// entries, so FRenderScene::MaxPointLights must not exceed that.
const char* const FragmentSource = R"(#version 330 core
in vec3 WorldPosition;
in vec3 WorldNormal;
in vec4 Color;
uniform vec3 SunDirection;
uniform vec3 SunColor;
uniform vec3 AmbientColor;
uniform int NumPointLights;
uniform vec4 PointLights[8];
uniform vec3 PointColors[8];
out vec4 FragColor;
vec3 ToSrgb(vec3 Linear)
{
	vec3 Low = Linear * 12.92;
	vec3 High = 1.055 * pow(Linear, vec3(1.0 / 2.4)) - 0.055;
	return mix(Low, High, step(vec3(0.0031308), Linear));
}
void main()
{
	vec3 Normal = normalize(WorldNormal);
	// Both faces take light: sections are drawn without culling.
	float Sun = abs(dot(Normal, -SunDirection));
	vec3 Light = AmbientColor + SunColor * Sun;
	for (int Index = 0; Index < NumPointLights; ++Index)
	{
		vec3 ToLight = PointLights[Index].xyz - WorldPosition;
		float Reach = clamp(1.0 - length(ToLight) / PointLights[Index].w, 0.0, 1.0);
		Light += PointColors[Index] * Reach * Reach * abs(dot(Normal, normalize(ToLight)));
	}
	FragColor = vec4(ToSrgb(clamp(Color.rgb * Light, 0.0, 1.0)), Color.a);
}
)";

constexpr float NearPlane = 10.f;
constexpr float FarPlane = 2000000.f;

// The shift clears the low ten bits for the section index, so indices below 1024 leave the
// component's part untouched: address 0x1000 with section 3 gives 0x400003.
uint64 SectionKey(const FRenderSection& Section)
{
	return (uint64(reinterpret_cast<uintptr_t>(Section.Component)) << 10) ^ uint64(Section.SectionIndex);
}

// Instances are a model matrix and a colour: 20 floats.
void BindInstanceAttributes()
{
	// Works on the vertex array and GL_ARRAY_BUFFER the caller has bound. The stride is 80 bytes:
	// matrix columns start at 0, 16, 32 and 48, the colour at 64. A divisor of 1 advances them
	// once per instance instead of once per vertex.
	constexpr GLsizei Stride = 20 * sizeof(float);
	for (GLuint Column = 0; Column < 4; ++Column)
	{
		glEnableVertexAttribArray(3 + Column);
		glVertexAttribPointer(3 + Column, 4, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(Column * 4 * sizeof(float)));
		glVertexAttribDivisor(3 + Column, 1);
	}
	glEnableVertexAttribArray(7);
	glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(16 * sizeof(float)));
	glVertexAttribDivisor(7, 1);
}

// The order, matrix first and colour after it, is the one BindInstanceAttributes reads.
void AppendInstance(TArray<float>& Out, const FRenderMatrix& Model, const FLinearColor& Color)
{
	for (float Value : Model.M) Out.Add(Value);
	for (float Value : {Color.R, Color.G, Color.B, Color.A}) Out.Add(Value);
}
} // namespace

FWorldRenderer::FWorldRenderer()
{
	// After a failed build no buffers are made and IsValid stays false, which makes Draw return 0.
	if (!Program.Build("world", VertexSource, FragmentSource)) return;
	// Made before the loop because every shape's vertex array records this buffer's name;
	// DrawShapes can then refill it without setting the attributes again.
	glGenBuffers(1, &InstanceBuffer);
	for (int32 Index = 0; Index < int32(ERenderShape::Count); ++Index)
	{
		const FShapeGeometry Geometry = MakeShapeGeometry(ERenderShape(Index));
		FShapeBuffers& Shape = Shapes[Index];
		glGenVertexArrays(1, &Shape.Array);
		glBindVertexArray(Shape.Array);
		glGenBuffers(1, &Shape.Vertices);
		glBindBuffer(GL_ARRAY_BUFFER, Shape.Vertices);
		glBufferData(GL_ARRAY_BUFFER, Geometry.Vertices.Num() * sizeof(float), Geometry.Vertices.GetData(), GL_STATIC_DRAW);
		glEnableVertexAttribArray(0);
		// Shape vertices are 6 floats, position then normal. Attribute 2 stays disabled, so
		// DrawShapes supplies its constant value.
		glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
		glEnableVertexAttribArray(1);
		glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
		glBindBuffer(GL_ARRAY_BUFFER, InstanceBuffer);
		BindInstanceAttributes();
		Shape.NumVertices = Geometry.NumVertices();
	}
	glBindVertexArray(0);
}

// The GL context must still be current here. Names left at 0 by a failed build are harmless, since
// GL ignores zero in its delete calls.
FWorldRenderer::~FWorldRenderer()
{
	for (auto& Pair : Sections) FreeSection(Pair.Value);
	for (FShapeBuffers& Shape : Shapes)
	{
		glDeleteBuffers(1, &Shape.Vertices);
		glDeleteVertexArrays(1, &Shape.Array);
	}
	if (InstanceBuffer) glDeleteBuffers(1, &InstanceBuffer);
}

int32 FWorldRenderer::Draw(const FRenderScene& Scene, const FSceneView& View)
{
	if (!IsValid() || !View.IsValid()) return 0;
	// The glUniform calls in SetFrameUniforms act on the program in use, so this comes first.
	Program.Use();
	SetFrameUniforms(Scene, View);
	glEnable(GL_DEPTH_TEST);
	glDisable(GL_CULL_FACE);
	glDisable(GL_BLEND);
	glDepthMask(GL_TRUE);
	// BuffersFor sets the mark again for each section drawn in either pass; what is still unmarked
	// after both is freed.
	for (auto& Pair : Sections) Pair.Value.bSeen = false;
	int32 Calls = 0;
	for (const FRenderSection& Section : Scene.Sections)
	{
		if (Section.bTranslucent) continue;
		DrawSection(Section);
		++Calls;
	}
	for (int32 Shape = 0; Shape < int32(ERenderShape::Count); ++Shape)
	{
		if (Scene.Opaque[Shape].IsEmpty()) continue;
		DrawShapes(ERenderShape(Shape), Scene.Opaque[Shape]);
		++Calls;
	}
	// Translucent parts test against the finished opaque depth but write none, so they do not hide
	// one another. They blend in list order, sections before shapes; nothing is sorted here.
	glEnable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	glDepthMask(GL_FALSE);
	for (const FRenderSection& Section : Scene.Sections)
	{
		if (!Section.bTranslucent) continue;
		DrawSection(Section);
		++Calls;
	}
	for (int32 Shape = 0; Shape < int32(ERenderShape::Count); ++Shape)
	{
		if (Scene.Translucent[Shape].IsEmpty()) continue;
		DrawShapes(ERenderShape(Shape), Scene.Translucent[Shape]);
		++Calls;
	}
	// Depth writes must be back on before the next depth clear, because glClear obeys this mask.
	// Blending stays enabled on return.
	glDepthMask(GL_TRUE);
	glBindVertexArray(0);
	DropUnseenSections();
	return Calls;
}

void FWorldRenderer::SetFrameUniforms(const FRenderScene& Scene, const FSceneView& View) const
{
	const FRenderMatrix ViewProjection = FRenderMatrix::ViewProjection(View, NearPlane, FarPlane);
	glUniformMatrix4fv(Program.Uniform("ViewProjection"), 1, GL_FALSE, ViewProjection.M.data());
	const FVector& Sun = Scene.SunDirection;
	glUniform3f(Program.Uniform("SunDirection"), float(Sun.X), float(Sun.Y), float(Sun.Z));
	glUniform3f(Program.Uniform("SunColor"), Scene.SunColor.R, Scene.SunColor.G, Scene.SunColor.B);
	glUniform3f(Program.Uniform("AmbientColor"), Scene.AmbientColor.R, Scene.AmbientColor.G, Scene.AmbientColor.B);
	float Positions[4 * FRenderScene::MaxPointLights] = {};
	float Colors[3 * FRenderScene::MaxPointLights] = {};
	// Lights beyond the maximum are left out. The arrays are uploaded at full length, zeros
	// included, but the shader loop stops at Count.
	const int32 Count = std::min(Scene.PointLights.Num(), FRenderScene::MaxPointLights);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const FPointLightInfo& Light = Scene.PointLights[Index];
		Positions[Index * 4 + 0] = float(Light.Location.X);
		Positions[Index * 4 + 1] = float(Light.Location.Y);
		Positions[Index * 4 + 2] = float(Light.Location.Z);
		// The shader divides by this value, so a radius of 0 must not reach it.
		Positions[Index * 4 + 3] = std::max(Light.Radius, 1.f);
		Colors[Index * 3 + 0] = Light.Color.R;
		Colors[Index * 3 + 1] = Light.Color.G;
		Colors[Index * 3 + 2] = Light.Color.B;
	}
	glUniform1i(Program.Uniform("NumPointLights"), Count);
	glUniform4fv(Program.Uniform("PointLights"), FRenderScene::MaxPointLights, Positions);
	glUniform3fv(Program.Uniform("PointColors"), FRenderScene::MaxPointLights, Colors);
}

// Finds or creates the cached buffers of a section and marks them seen. The returned reference
// points into the map, so use it before another section is added.
FWorldRenderer::FSectionBuffers& FWorldRenderer::BuffersFor(const FRenderSection& Section)
{
	FSectionBuffers& Buffers = Sections.FindOrAdd(SectionKey(Section));
	Buffers.bSeen = true;
	const FProcMeshSection& Data = *Section.Section;
	// The comparison covers the vertex array's address and both counts, not the contents. A new
	// entry has Array 0 and is therefore uploaded, even for an empty section whose pointer and
	// counts would match the defaults.
	const bool bCurrent = Buffers.Array && Buffers.VertexData == Data.ProcVertexBuffer.GetData()
		&& Buffers.NumVertices == Data.ProcVertexBuffer.Num() && Buffers.NumIndices == Data.ProcIndexBuffer.Num();
	if (bCurrent) return Buffers;
	FreeSection(Buffers);
	// Position, normal and colour as floats: 10 per vertex.
	TArray<float> Vertices;
	Vertices.Reserve(Data.ProcVertexBuffer.Num() * 10);
	for (const FProcMeshVertex& Vertex : Data.ProcVertexBuffer)
	{
		for (double Value :
			{Vertex.Position.X, Vertex.Position.Y, Vertex.Position.Z, Vertex.Normal.X, Vertex.Normal.Y, Vertex.Normal.Z})
		{
			Vertices.Add(float(Value));
		}
		// Bytes become the 0 to 1 range the shader multiplies with: 255 gives 1.0, 51 gives 0.2.
		for (uint8 Channel : {Vertex.Color.R, Vertex.Color.G, Vertex.Color.B, Vertex.Color.A}) Vertices.Add(Channel / 255.f);
	}
	glGenVertexArrays(1, &Buffers.Array);
	glBindVertexArray(Buffers.Array);
	glGenBuffers(1, &Buffers.Vertices);
	glBindBuffer(GL_ARRAY_BUFFER, Buffers.Vertices);
	glBufferData(GL_ARRAY_BUFFER, Vertices.Num() * sizeof(float), Vertices.GetData(), GL_STATIC_DRAW);
	// 40 bytes per vertex: position at 0, normal at 12, colour at 24.
	constexpr GLsizei Stride = 10 * sizeof(float);
	glEnableVertexAttribArray(0);
	glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, Stride, nullptr);
	glEnableVertexAttribArray(1);
	glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(3 * sizeof(float)));
	glEnableVertexAttribArray(2);
	glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(6 * sizeof(float)));
	glGenBuffers(1, &Buffers.Indices);
	// The index buffer binding is stored in the bound vertex array, so binding that array is
	// enough for DrawSection.
	glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, Buffers.Indices);
	glBufferData(
		GL_ELEMENT_ARRAY_BUFFER, Data.ProcIndexBuffer.Num() * sizeof(uint32), Data.ProcIndexBuffer.GetData(), GL_STATIC_DRAW);
	Buffers.VertexData = Data.ProcVertexBuffer.GetData();
	Buffers.NumVertices = Data.ProcVertexBuffer.Num();
	Buffers.NumIndices = Data.ProcIndexBuffer.Num();
	return Buffers;
}

// A section's model matrix and tint go in as constant instance attributes.
void FWorldRenderer::DrawSection(const FRenderSection& Section)
{
	const FSectionBuffers& Buffers = BuffersFor(Section);
	glBindVertexArray(Buffers.Array);
	for (GLuint Column = 0; Column < 4; ++Column)
	{
		// With its array disabled, an attribute takes the current constant value for all vertices.
		// Those values belong to the context, not the vertex array, so they are set again for each
		// section.
		glDisableVertexAttribArray(3 + Column);
		glVertexAttrib4fv(3 + Column, Section.Model.M.data() + Column * 4);
	}
	glDisableVertexAttribArray(7);
	glVertexAttrib4f(7, Section.Tint.R, Section.Tint.G, Section.Tint.B, Section.Tint.A);
	glDrawElements(GL_TRIANGLES, Buffers.NumIndices, GL_UNSIGNED_INT, nullptr);
}

void FWorldRenderer::DrawShapes(ERenderShape Shape, const TArray<FShapeInstance>& Instances)
{
	InstanceScratch.Reset();
	InstanceScratch.Reserve(Instances.Num() * 20);
	for (const FShapeInstance& Instance : Instances) AppendInstance(InstanceScratch, Instance.Model, Instance.Color);
	glBindBuffer(GL_ARRAY_BUFFER, InstanceBuffer);
	// Fresh storage on each call lets the driver keep the previous draw's data alive while the
	// next batch is written.
	glBufferData(GL_ARRAY_BUFFER, InstanceScratch.Num() * sizeof(float), InstanceScratch.GetData(), GL_STREAM_DRAW);
	const FShapeBuffers& Buffers = Shapes[int32(Shape)];
	glBindVertexArray(Buffers.Array);
	// Shapes have no vertex colours: the instance colour alone counts.
	glVertexAttrib4f(2, 1, 1, 1, 1);
	glDrawArraysInstanced(GL_TRIANGLES, 0, Buffers.NumVertices, Instances.Num());
}

void FWorldRenderer::DropUnseenSections()
{
	TArray<uint64> Gone;
	for (auto& Pair : Sections)
	{
		if (Pair.Value.bSeen) continue;
		FreeSection(Pair.Value);
		Gone.Add(Pair.Key);
	}
	// Removal waits until the loop is over, because taking entries out would disturb the iteration
	// over the map.
	for (uint64 Key : Gone) Sections.Remove(Key);
}

void FWorldRenderer::FreeSection(FSectionBuffers& Buffers)
{
	if (Buffers.Vertices) glDeleteBuffers(1, &Buffers.Vertices);
	if (Buffers.Indices) glDeleteBuffers(1, &Buffers.Indices);
	if (Buffers.Array) glDeleteVertexArrays(1, &Buffers.Array);
	// BuffersFor marks the entry before it frees outdated buffers. Without carrying the mark over,
	// the reset would clear it and DropUnseenSections would throw away the new upload in the same
	// frame.
	const bool bSeen = Buffers.bSeen;
	Buffers = FSectionBuffers();
	Buffers.bSeen = bSeen;
}
