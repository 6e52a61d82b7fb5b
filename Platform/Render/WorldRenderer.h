#pragma once
// Draws a gathered world (RenderScene.h) with OpenGL: procedural sections
// from vertex buffers kept per section, basic shapes instanced, lit by the
// sun, the sky's ambient light and the nearest point lights; translucent
// parts last, blended, without writing depth. Needs a current GL 3.3 context.

#include "Core/Map.h"
#include "Engine/Camera/SceneView.h"
#include "Render/GlProgram.h"
#include "Render/RenderScene.h"

class FWorldRenderer
{
public:
	FWorldRenderer();
	~FWorldRenderer();
	FWorldRenderer(const FWorldRenderer&) = delete;
	FWorldRenderer& operator=(const FWorldRenderer&) = delete;

	bool IsValid() const { return Program.IsValid(); }
	// Returns the number of draw calls made.
	int32 Draw(const FRenderScene& Scene, const FSceneView& View);

private:
	struct FSectionBuffers
	{
		GLuint Array = 0;
		GLuint Vertices = 0;
		GLuint Indices = 0;
		// What was uploaded, to notice a section made anew.
		const void* VertexData = nullptr;
		int32 NumVertices = 0;
		int32 NumIndices = 0;
		bool bSeen = false;
	};
	struct FShapeBuffers
	{
		GLuint Array = 0;
		GLuint Vertices = 0;
		int32 NumVertices = 0;
	};

	FGlProgram Program;
	TMap<uint64, FSectionBuffers> Sections;
	FShapeBuffers Shapes[int32(ERenderShape::Count)];
	GLuint InstanceBuffer = 0;
	// The instance data of one draw, kept between frames.
	TArray<float> InstanceScratch;

	void SetFrameUniforms(const FRenderScene& Scene, const FSceneView& View) const;
	FSectionBuffers& BuffersFor(const FRenderSection& Section);
	void DrawSection(const FRenderSection& Section);
	void DrawShapes(ERenderShape Shape, const TArray<FShapeInstance>& Instances);
	void DropUnseenSections();
	static void FreeSection(FSectionBuffers& Buffers);
};
