#include "Render/RenderMatrix.h"

#include <gtest/gtest.h>

namespace
{
// The GPU's projection and the HUD's (FSceneView::Project) put a world point
// on the same pixel, so markers drawn on the canvas sit on what they mark.
TEST(RenderMatrix, ViewProjectionAgreesWithTheSceneViewPixels)
{
	FSceneView View;
	View.ViewLocation = FVector(-500, 120, 800);
	View.ViewRotation = FRotator(-35, 20, 0);
	View.FOV = 75;
	View.ViewSize = FVector2D(1280, 720);
	const FRenderMatrix Matrix = FRenderMatrix::ViewProjection(View, 10, 100000);
	const FVector Points[] = {FVector(0, 0, 0), FVector(300, -200, 50), FVector(800, 400, -20), FVector(-100, 150, 500)};
	for (const FVector& Point : Points)
	{
		const FVector Expected = View.Project(Point);
		ASSERT_GT(Expected.Z, 0);
		const auto Clip = Matrix.TransformPoint(Point);
		const double PixelX = (Clip[0] / Clip[3] * 0.5 + 0.5) * View.ViewSize.X;
		const double PixelY = (0.5 - Clip[1] / Clip[3] * 0.5) * View.ViewSize.Y;
		EXPECT_NEAR(PixelX, Expected.X, 0.05) << Point.X;
		EXPECT_NEAR(PixelY, Expected.Y, 0.05) << Point.X;
		EXPECT_NEAR(Clip[3], Expected.Z, 1e-2);
		EXPECT_GT(Clip[2] / Clip[3], -1.0);
		EXPECT_LT(Clip[2] / Clip[3], 1.0);
	}
}
} // namespace
