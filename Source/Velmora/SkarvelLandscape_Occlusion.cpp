/*
 * Hides tagged components that block the camera's view of the hero and shows them again later.
 * Each call tests three sight lines against every tagged component's enlarged bounding box. The
 * component's own visibility is the only memory between calls, and it selects the margin for the
 * next test.
 */
#include "Engine/Components/PrimitiveComponent.h"
#include "Engine/GameFramework/Actor.h"
#include "SkarvelLandscape.h"
#include "SkarvelLandscape_Local.h"

#include <cmath>

namespace
{
// Hidden pieces wait for a wider gap, so a tree at the edge does not flicker.
constexpr double HideMargin = 35.0;
constexpr double ShowMargin = 65.0;
// Feet, middle and head of the hero.
constexpr double SightHeights[] = {25.0, 90.0, 155.0};

bool IsFinite(const FVector& Point)
{
	return std::isfinite(Point.X) && std::isfinite(Point.Y) && std::isfinite(Point.Z);
}
} // namespace

int32 UpdateSkarvelLandscapeOcclusion(AActor* Container, const FVector& Camera, const FVector& Focus)
{
	if (!Container || !IsFinite(Camera) || !IsFinite(Focus))
	{
		return 0;
	}
	const FName Tag(SkarvelCameraOccluderTag);
	TArray<UPrimitiveComponent*> Components;
	Container->GetComponents(Components);
	int32 Blocking = 0;
	for (UPrimitiveComponent* Component : Components)
	{
		if (!Component || !Component->ComponentHasTag(Tag))
		{
			continue;
		}
		const bool bVisible = Component->IsVisible();
		// With a box 50 cm beside the sight line, a visible piece stays visible (35 does not
		// reach) and a hidden one stays hidden (65 does).
		const FVector Grow(bVisible ? HideMargin : ShowMargin);
		const FVector Origin = Component->Bounds.Origin;
		const FVector Extent = Component->Bounds.BoxExtent + Grow;
		const FBox Box(Origin - Extent, Origin + Extent);
		bool bBlocked = false;
		for (const double Height : SightHeights)
		{
			bBlocked = bBlocked || FMath::LineBoxIntersection(Box, Camera, Focus + FVector(0.0, 0.0, Height));
		}
		if (bBlocked && bVisible)
		{
			Component->SetVisibility(false, false);
		}
		else if (!bBlocked && !bVisible)
		{
			Component->SetVisibility(true, false);
		}
		// Counts pieces that were already hidden too, not just changes.
		Blocking += bBlocked ? 1 : 0;
	}
	return Blocking;
}
