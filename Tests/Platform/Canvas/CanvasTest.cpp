/*
 * Checks that a canvas records draw calls as items instead of showing them, and that it converts
 * between world points and pixels. BeginFrame sets the size and view and drops the previous
 * frame's items, so it comes before drawing or projecting. Text measuring is compared with the
 * font service, which the canvas has to agree with.
 */
#include "Engine/Canvas.h"
#include "Engine/Canvas/Font.h"
#include "Slate/Fonts/SlateFontService.h"

#include "ExactText.h"

#include <gtest/gtest.h>

namespace
{
// A camera at the origin looking along +X over a 1000 x 600 canvas, 90 degrees across.
FSceneView LookingNorth()
{
	FSceneView View;
	View.ViewSize = FVector2D(1000, 600);
	return View;
}

UCanvas* NewCanvas()
{
	UCanvas* Canvas = NewObject<UCanvas>();
	Canvas->BeginFrame(1000, 600, LookingNorth());
	return Canvas;
}
} // namespace

TEST(Canvas, ATextIsRecordedWithItsMeasuredSizeAtItsScale)
{
	UCanvas* Canvas = NewCanvas();
	const FString Text = TEXT("Zuletzt gesichert: 14.11. 22:13");
	const FVector2D Unscaled = FSlateFontService::Get().Measure(Text, FSlateFontService::GetMediumFont());
	// Without this, a service that measured nothing would let the size comparisons below pass as 0
	// equals 0.
	ASSERT_GT(Unscaled.X, 100) << "the medium font measures through the font service";

	// A null font stands for the medium font, as the font checks below confirm.
	const FVector2D Drawn = Canvas->DrawText(Text, FLinearColor(0.55f, 0.65f, 0.75f, 1.f), 24, 4, nullptr, 0.85f);
	ASSERT_EQ(Canvas->GetDrawItems().Num(), 1);
	const FCanvasDrawItem& Item = Canvas->GetDrawItems()[0];
	EXPECT_EQ(Item.Kind, ECanvasDrawItemKind::Text);
	EXPECT_TEXT_EQ(Item.Text, Text);
	EXPECT_EQ(Item.Position, FVector2D(24, 4));
	EXPECT_FLOAT_EQ(Item.Scale, 0.85f);
	// The recorded size already includes the scale, while TextSize below gives the unscaled one.
	EXPECT_TRUE(Item.Size.Equals(Unscaled * 0.85f, 1e-4));
	EXPECT_EQ(Drawn, Item.Size);
	EXPECT_EQ(Item.Color, FLinearColor(0.55f, 0.65f, 0.75f, 1.f)) << "colours go through as given";
	EXPECT_FALSE(Item.Font.IsBold());
	EXPECT_FLOAT_EQ(Item.Font.Size, FSlateFontService::GetMediumFont().Size);

	float Width = 0;
	float Height = 0;
	Canvas->TextSize(nullptr, Text, Width, Height);
	EXPECT_FLOAT_EQ(Width, float(Unscaled.X));
	EXPECT_FLOAT_EQ(Height, float(Unscaled.Y));

	UFont* Bold = NewObject<UFont>();
	Bold->FontInfo = FSlateFontInfo(TEXT("Bold"), 12.f);
	float BoldWidth = 0;
	Canvas->TextSize(Bold, Text, BoldWidth, Height);
	EXPECT_GT(BoldWidth, Width);
}

TEST(Canvas, EveryDrawIsAnItemInOrderAndANewFrameStartsEmpty)
{
	UCanvas* Canvas = NewCanvas();
	Canvas->DrawTile(FLinearColor(0.02f, 0.03f, 0.04f, 0.85f), 0, 0, 1000, 64);
	Canvas->DrawLine(FVector2D(10, 20), FVector2D(30, 40), FLinearColor::Yellow, 2.5f);
	// A null texture is still recorded as an item.
	Canvas->DrawTexture(
		nullptr, FVector2D(700, 142), FVector2D(220, 110), FVector2D(0, 0), FVector2D(1, 1), FLinearColor::White, BLEND_Opaque);
	const TArray<FCanvasDrawItem>& Items = Canvas->GetDrawItems();
	ASSERT_EQ(Items.Num(), 3);
	EXPECT_EQ(Items[0].Kind, ECanvasDrawItemKind::Tile);
	EXPECT_EQ(Items[0].Size, FVector2D(1000, 64));
	EXPECT_FLOAT_EQ(Items[0].Color.A, 0.85f);
	EXPECT_EQ(Items[1].Kind, ECanvasDrawItemKind::Line);
	EXPECT_EQ(Items[1].End, FVector2D(30, 40));
	EXPECT_FLOAT_EQ(Items[1].Thickness, 2.5f);
	EXPECT_EQ(Items[2].Kind, ECanvasDrawItemKind::Texture);
	EXPECT_EQ(Items[2].BlendMode, BLEND_Opaque);
	EXPECT_EQ(Items[2].UVSize, FVector2D(1, 1));

	// Called without a view this time: the size changes and the three items are gone.
	Canvas->BeginFrame(640, 360);
	EXPECT_TRUE(Canvas->GetDrawItems().IsEmpty());
	EXPECT_EQ(Canvas->SizeX, 640);
	EXPECT_EQ(Canvas->SizeY, 360);
}

TEST(Canvas, ProjectionPutsWorldRightOnScreenRightAndClampsWhatIsBehind)
{
	// Expected holds the pixel in X and Y and the depth along the view in Z. For (1000, 400, 0)
	// the pixel is 500 + 500 * 400 / 1000 = 700 across. Height counts upwards in the world but
	// downwards on screen, so (500, 0, 100) gives 300 - 500 * 100 / 500 = 200. Points level with
	// the camera or behind it become zero.
	struct FCase
	{
		FVector World;
		FVector Expected;
	};
	// The focal length is 500 px: half the width over tan(45 degrees).
	const FCase Cases[] = {
		{{1000, 0, 0}, {500, 300, 1000}},
		{{1000, 400, 0}, {700, 300, 1000}},
		{{1000, -400, 0}, {300, 300, 1000}},
		{{500, 0, 100}, {500, 200, 500}},
		{{0, 100, 0}, {0, 0, 0}},
		{{-1000, 400, 0}, {0, 0, 0}},
	};
	const UCanvas* Canvas = NewCanvas();
	for (const FCase& Case : Cases)
	{
		const FVector Projected = Canvas->Project(Case.World);
		EXPECT_TRUE(Projected.Equals(Case.Expected, 1e-9)) << Case.World.X << "," << Case.World.Y << "," << Case.World.Z
														   << " gave " << Projected.X << "," << Projected.Y << "," << Projected.Z;
	}
	EXPECT_DOUBLE_EQ(Canvas->Project(FVector(-1000, 400, 0), false).Z, -1000) << "unclamped the depth stays";

	FVector Origin;
	FVector Direction;
	Canvas->Deproject(FVector2D(700, 300), Origin, Direction);
	EXPECT_TRUE(Origin.IsZero());
	// The direction is stretched until X is 1000 to make it comparable: pixel 700 lies 200 right
	// of the centre, and 200 / 500 * 1000 = 400.
	EXPECT_TRUE((Direction * 1000 / Direction.X).Equals(FVector(1000, 400, 0), 1e-9)) << "back through the same pixel";

	// This canvas never began a frame, so it has no view, and even a point straight ahead projects
	// to zero.
	const UCanvas* Unseen = NewObject<UCanvas>();
	EXPECT_TRUE(Unseen->Project(FVector(1000, 0, 0)).IsZero()) << "without a view nothing is in front";
}
