#pragma once
// Stand-in for the engine's scene view as the HUD and the player controller
// use it: a view point with a horizontal field of view over a viewport of a
// size in pixels, and the projection between world points and those pixels.

#include "Core/Math/Rotator.h"
#include "Core/Math/Vector.h"
#include "Core/Math/Vector2D.h"

// The engine's frame: the view looks along its rotation's +X, its +Y is
// screen right and its +Z screen up; pixels grow right and down from the
// top-left corner. Pixels are square, so the vertical angle follows from the
// viewport's aspect.
struct FSceneView
{
	FVector ViewLocation = FVector::ZeroVector;
	FRotator ViewRotation = FRotator::ZeroRotator;
	// Horizontal, in degrees.
	float FOV = 90.f;
	FVector2D ViewSize = FVector2D::ZeroVector;

	// A view has a size of at least one pixel and a field of view inside (0, 180).
	bool IsValid() const;
	// X and Y in pixels, Z the depth along the view direction in cm. A point
	// at or behind the camera (depth 0 or less) keeps its depth with the
	// pixels (0, 0); an invalid view gives zero throughout.
	FVector Project(const FVector& WorldLocation) const;
	// The pixels of Project; false for a point at or behind the camera and
	// for an invalid view. A point in front but beside the viewport projects
	// outside it and is still true.
	bool ProjectWorldToScreen(const FVector& WorldLocation, FVector2D& OutScreenPosition) const;
	// The ray through a pixel: it starts at the view point, its direction is
	// a unit vector. False, and zero vectors, for an invalid view.
	bool DeprojectScreenToWorld(const FVector2D& ScreenPosition, FVector& OutWorldOrigin, FVector& OutWorldDirection) const;

private:
	// Pixels per unit of the view plane at depth 1.
	double FocalLength() const;
};
