/*
 * Converts between world points and viewport pixels with a pinhole model in which one focal length
 * scales both axes. Project and DeprojectScreenToWorld are opposite mappings, and both give up on
 * an invalid view before they call FocalLength, whose tangent would be zero at an angle of 0.
 * ProjectWorldToScreen repackages Project's result and reads success from its depth.
 */
#include "Engine/Camera/SceneView.h"

#include <cmath>

bool FSceneView::IsValid() const
{
	return ViewSize.X >= 1 && ViewSize.Y >= 1 && FOV > 0.f && FOV < 180.f;
}

double FSceneView::FocalLength() const
{
	// Half the width over the tangent of half the angle: 1920 pixels at 90 degrees give 960 /
	// tan(45) = 960.
	return 0.5 * ViewSize.X / std::tan(FMath::DegreesToRadians(double(FOV)) * 0.5);
}

FVector FSceneView::Project(const FVector& WorldLocation) const
{
	if (!IsValid()) return FVector::ZeroVector;
	const FVector Relative = ViewRotation.UnrotateVector(WorldLocation - ViewLocation);
	// Relative is now in the view's frame: X depth, Y right, Z up.
	if (!(Relative.X > 0)) return FVector(0, 0, Relative.X);
	const double Scale = FocalLength() / Relative.X;
	// Up in the view is towards smaller y on screen, hence the minus. In a 1920 by 1080 view at 90
	// degrees, a point 200 deep, 100 right and 50 up has Scale 960 / 200 = 4.8 and lands at (1440,
	// 300).
	return FVector(0.5 * ViewSize.X + Relative.Y * Scale, 0.5 * ViewSize.Y - Relative.Z * Scale, Relative.X);
}

bool FSceneView::ProjectWorldToScreen(const FVector& WorldLocation, FVector2D& OutScreenPosition) const
{
	const FVector Projected = Project(WorldLocation);
	OutScreenPosition = FVector2D(Projected.X, Projected.Y);
	return Projected.Z > 0;
}

bool FSceneView::DeprojectScreenToWorld(
	const FVector2D& ScreenPosition, FVector& OutWorldOrigin, FVector& OutWorldDirection) const
{
	OutWorldOrigin = FVector::ZeroVector;
	OutWorldDirection = FVector::ZeroVector;
	if (!IsValid()) return false;
	const double Focal = FocalLength();
	const FVector ViewDirection(1, (ScreenPosition.X - 0.5 * ViewSize.X) / Focal, (0.5 * ViewSize.Y - ScreenPosition.Y) / Focal);
	OutWorldOrigin = ViewLocation;
	OutWorldDirection = ViewRotation.RotateVector(ViewDirection).GetSafeNormal();
	return true;
}
