/*
 * Runs a HUD inside a launcher session and checks what its helpers leave on the viewport's canvas.
 * SetUp installs ADrawingHUD before play begins; Viewport->Draw then calls DrawHUD, which stores
 * its projections and measurements in fields and records its drawings as canvas items. The tests
 * read both after the frame, or call the helpers with no frame running.
 */
#include "LauncherSessionTest.h"

#include "Engine/Camera/CameraActor.h"

namespace
{
// Draws one of each helper and remembers what the projection and measuring gave.
class ADrawingHUD : public AHUD
{
	DECLARE_VELMORA_CLASS(ADrawingHUD, AHUD)
public:
	using AHUD::AHUD;

	FVector Ahead;
	FVector Behind;
	float TextWidth = 0;
	float TextHeight = 0;

	void DrawHUD() override
	{
		// From the test's camera at height 500 this point is level, 1000 ahead and 250 to the
		// right: 500 + 500 * 250 / 1000 = 625 across, 300 down.
		Ahead = Project(FVector(1000, 250, 500));
		Behind = Project(FVector(-100, 0, 500));
		GetTextSize(TEXT("Heiltrank bereit"), TextWidth, TextHeight);
		DrawRect(FLinearColor(0.02f, 0.03f, 0.04f, 0.9f), 0, float(Canvas->SizeY - 80), float(Canvas->SizeX), 80);
		// The final true scales the position as well as the text: (24, 10) at scale 2 lands on
		// (48, 20).
		DrawText(TEXT("Heiltrank bereit"), FLinearColor::White, 24, 10, nullptr, 2.f, true);
		DrawLine(1, 2, 3, 4, FLinearColor::Red, 3.f);
		DrawTexture(nullptr, 10, 20, 30, 40, 0, 0, 1, 1, FLinearColor::White, BLEND_Opaque, 2.f);
	}
};

class FHudDrawingTest : public FLauncherSessionTest
{
protected:
	void SetUp() override
	{
		BuildSession();
		Viewport->SetViewportSize(FIntPoint(1000, 600));
		Controller->ClientSetHUD(ADrawingHUD::StaticClass());
		World->BeginPlay();
	}
};
} // namespace

IMPLEMENT_VELMORA_CLASS(ADrawingHUD, "/Script/VelmoraTests") {}

TEST_F(FHudDrawingTest, TheHudDrawsThroughItsCanvasSeenFromTheViewCamera)
{
	ACameraActor* Camera = World->SpawnActor<ACameraActor>(FVector(0, 0, 500), FRotator::ZeroRotator);
	Controller->SetViewTarget(Camera);
	Viewport->Draw();

	const ADrawingHUD* HUD = Controller->GetHUD<ADrawingHUD>();
	EXPECT_TRUE(HUD->Ahead.Equals(FVector(625, 300, 1000), 1e-9));
	EXPECT_EQ(HUD->Behind.Z, 0) << "clamped to the zero plane";
	EXPECT_GT(HUD->TextWidth, 0);

	const TArray<FCanvasDrawItem>& Items = Viewport->GetCanvas()->GetDrawItems();
	// Projecting and measuring record nothing, so only the four draw calls count.
	ASSERT_EQ(Items.Num(), 4);
	EXPECT_EQ(Items[0].Kind, ECanvasDrawItemKind::Tile);
	// The bar sits at the lower edge: 600 - 80 = 520.
	EXPECT_EQ(Items[0].Position, FVector2D(0, 520)) << "the canvas has the viewport's size";
	EXPECT_EQ(Items[0].Size, FVector2D(1000, 80));
	EXPECT_EQ(Items[1].Position, FVector2D(48, 20)) << "a scaled position when asked";
	// GetTextSize measured at scale 1, the text was drawn at 2.
	EXPECT_NEAR(Items[1].Size.X, 2 * HUD->TextWidth, 1e-3);
	EXPECT_EQ(Items[2].Position, FVector2D(1, 2));
	EXPECT_FLOAT_EQ(Items[2].Thickness, 3.f);
	EXPECT_EQ(Items[3].Position, FVector2D(10, 20)) << "the texture's scale scales its size only";
	EXPECT_EQ(Items[3].Size, FVector2D(60, 80));

	// A frame without a HUD still starts the canvas afresh.
	Controller->ClientSetHUD(nullptr);
	Viewport->Draw();
	EXPECT_TRUE(Viewport->GetCanvas()->GetDrawItems().IsEmpty());
}

TEST_F(FHudDrawingTest, OutsideDrawHudTheHelpersDrawAndMeasureNothing)
{
	AHUD* HUD = Controller->GetHUD();
	HUD->DrawRect(FLinearColor::White, 0, 0, 10, 10);
	// Starting at -1 shows that the helper really writes zeros and does not just leave the values
	// alone.
	float Width = -1;
	float Height = -1;
	HUD->GetTextSize(TEXT("Karte 300 px"), Width, Height);
	EXPECT_EQ(Width, 0);
	EXPECT_EQ(Height, 0);
	// The point is straight ahead, so the zero comes from there being no frame, not from its
	// position.
	EXPECT_TRUE(HUD->Project(FVector(1000, 0, 0)).IsZero());
	EXPECT_TRUE(Viewport->GetCanvas()->GetDrawItems().IsEmpty());
}
