#pragma once
// The visible ground of a region's scene: hex tiles over the walkable cells,
// the ground around them, set pieces and scenery, all procedural geometry
// with vertex colours on one container actor. The same input always gives
// the same geometry.

#include "Core/CoreMinimal.h"
#include "Core/Map.h"
#include "Core/Math/Color.h"
#include "Core/Math/IntPoint.h"

class AActor;
class UMaterialInterface;

// Adds the landscape's components to Container, whose root component must be
// registered. False only when the hex tiles do not cover the cells exactly;
// then nothing has been added.
bool BuildSkarvelLandscape(AActor* Container, const TSet<FIntPoint>& Cells, const FString& Region, const FLinearColor& Floor,
	UMaterialInterface* Material);

// Hides every tagged scenery piece of Container that stands between Camera
// and the hero at Focus (feet, middle or head) and shows it again once the
// view is clear; a hidden piece needs a wider gap before it shows. Returns
// the number of pieces that block the view. Only visibility changes.
int32 UpdateSkarvelLandscapeOcclusion(AActor* Container, const FVector& Camera, const FVector& Focus);
