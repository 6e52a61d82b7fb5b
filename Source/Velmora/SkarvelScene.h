#pragma once
// Reading a region's scene object: its walkable floor cells, its cover cells
// and its floor colour. Cells are 100 cm squares; an entry [x, y, z] in
// centimetres names the cell (x / 100, y / 100).

#include "Core/CoreMinimal.h"
#include "Core/Map.h"
#include "Core/Math/Color.h"
#include "Core/Math/IntPoint.h"
#include "Json/JsonObject.h"

struct FSkarvelScene
{
	static constexpr int32 MaxFloorEntries = 300000;
	static constexpr int32 MaxIdLength = 32;

	// A region id that may name a scene file: 1 to 32 letters, digits or '_'.
	static bool IsRegionId(const FString& Id);
	// The floor cells of "floor_cm"; false (Out unchanged) unless it holds 1 to
	// 300,000 entries of three finite numbers each, x and y whole multiples of
	// 100 within 25600 of the origin, z exactly 0. Duplicates count once.
	static bool FloorCells(const FJsonObject& Scene, TSet<FIntPoint>& OutCells);
	// The cells of the "cover_cm" entries of exactly three elements.
	static TSet<FIntPoint> CoverCells(const FJsonObject& Scene);
	// The cells whose whole 3x3 neighbourhood is covered: one pillar each.
	static TArray<FIntPoint> PillarCells(const TSet<FIntPoint>& Cover);
	// "palette"."floor" as a linear colour, else the default floor colour.
	static FLinearColor FloorColor(const FJsonObject& Scene);
	static const FLinearColor DefaultFloor;
};
