#pragma once
// The renderer's own 4x4 float matrix, column-major as OpenGL reads it, and
// the camera of the engine's frame (X forward, Y right, Z up, horizontal
// field of view) turned into OpenGL's clip space.

#include "Core/Math/Transform.h"
#include "Engine/Camera/SceneView.h"

#include <array>

struct FRenderMatrix
{
	// M[Column * 4 + Row]; the identity by default.
	std::array<float, 16> M{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

	// The affine matrix with these columns: the images of the three unit axes and of the origin.
	static FRenderMatrix FromColumns(const FVector& X, const FVector& Y, const FVector& Z, const FVector& Origin);
	static FRenderMatrix FromTransform(const FTransform& Transform);
	// The unit cube [-0.5, 0.5]^3 placed over a box (origin, half extent) that Transform then places.
	static FRenderMatrix BoxInTransform(const FTransform& Transform, const FVector& Origin, const FVector& Extent);
	// World to clip space for the view; Near and Far in cm.
	static FRenderMatrix ViewProjection(const FSceneView& View, float Near, float Far);

	FRenderMatrix operator*(const FRenderMatrix& Other) const;
	// The point's clip-space coordinates (x, y, z, w).
	std::array<float, 4> TransformPoint(const FVector& Point) const;
};
