#pragma once
// Triangle meshes of the engine's basic shapes, each inside the unit cube
// [-0.5, 0.5]^3 so that one matrix places it over a mesh's bounds. Manifest
// meshes and skeletal meshes are drawn as the cube of their bounds.

#include "Core/Array.h"

enum class ERenderShape : uint8
{
	Cube,
	Sphere,
	Cylinder,
	Cone,
	Torus,
	Count,
};

// Position and normal, six floats per vertex, three vertices per triangle.
struct FShapeGeometry
{
	TArray<float> Vertices;
	int32 NumVertices() const { return Vertices.Num() / 6; }
};

FShapeGeometry MakeShapeGeometry(ERenderShape Shape);
