#pragma once
// What the stages of one landscape build share, and the mesh builder they
// draw with. Private to the SkarvelLandscape files.

#include "Core/Array.h"
#include "Core/Math/Color.h"
#include "Core/Math/RandomStream.h"
#include "Core/Math/Vector.h"
#include "Core/Math/Vector2D.h"
#include "Core/String.h"

#include <limits>

class AActor;
class UMaterialInterface;

// Flat-shaded, vertex-coloured triangles for one mesh section; no vertex is
// shared between triangles. Shade factors scale whole colours, alpha too.
class FSceneryMesh
{
public:
	TArray<FVector> Vertices;
	TArray<FVector> Normals;
	TArray<int32> Triangles;
	TArray<FVector2D> UV0;
	TArray<FLinearColor> Colors;

	// Nothing for a degenerate triangle.
	void Triangle(const FVector& A, const FVector& B, const FVector& C, const FLinearColor& Color);
	// A tapered seven-sided tube, capped at End only: 21 triangles.
	void Branch(const FVector& Start, const FVector& End, double StartRadius, double EndRadius, const FLinearColor& Color);
	// A jittered ellipsoid of up to 90 triangles; always takes 81 draws of Stream.
	void Crown(const FVector& Center, const FVector& Radii, const FLinearColor& Color, FRandomStream& Stream);
	// The component of the triangles, or nothing while there are none.
	void Finish(AActor* Actor, UMaterialInterface* Material, bool bCastShadow, bool bCameraOccluder) const;
};

// The tag of the components the camera hides when they stand in its way.
inline const TCHAR* const SkarvelCameraOccluderTag = TEXT("SkarvelCameraOccluder");

struct FSkarvelLandscapeBuild
{
	AActor* Container = nullptr;
	FString Region;
	// The landscape material once the terrain has loaded it, else the fallback.
	UMaterialInterface* Material = nullptr;

	bool bFrost = false;
	bool bGreen = false;
	bool bAsh = false;
	bool bRivendell = false;
	bool bMordor = false;
	bool bSpore = false;
	// Tints the hex terrain and the surrounding ground.
	FLinearColor Ground;

	// Of the walkable cells.
	int32 MinX = std::numeric_limits<int32>::max();
	int32 MaxX = std::numeric_limits<int32>::min();
	int32 MinY = std::numeric_limits<int32>::max();
	int32 MaxY = std::numeric_limits<int32>::min();

	FSceneryMesh Solid;
	FSceneryMesh Grass;
	FSceneryMesh Water;
	int32 Trees = 0;
	int32 TreeTriangles = 0;
	int32 Houses = 0;
	int32 Crystals = 0;
	int32 GrassBlades = 0;
};
