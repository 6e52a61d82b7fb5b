/*
 * Renders a small scene through the SDL presenter on a private X display and checks the pixels of
 * the PNG it writes. The test fills a world and a viewport canvas, lets the widget application
 * build its draw elements, then presents twice, because the screenshot is asked for on the second
 * frame. Sample points are chosen inside the area of each drawn thing, so a failing colour tells
 * which layer is wrong. A separate table test covers the pointer grab rule, which needs no window.
 */
#include "Render/SdlPresenter.h"

#include "Engine/Assets/Texture2D.h"
#include "Engine/Components/StaticMeshComponent.h"
#include "Engine/GameViewportClient.h"
#include "Render/PngFile.h"
#include "RenderTestWorld.h"
#include "Slate/Application/Cursor.h"
#include "Slate/Application/SlateApplication.h"
#include "Slate/Widgets/TextBlock.h"
#include "TempFolder.h"
#include "XvfbDisplay.h"

#include <SDL.h>

#include <cstdlib>

namespace
{
struct FPixel
{
	int R, G, B;
};

// Pixels lie row after row without padding, four bytes each, and the fourth byte is dropped. In an
// image 320 wide, (10, 210) starts at byte (210 * 320 + 10) * 4 = 268840. X and Y must lie inside
// the image, since nothing checks them here.
FPixel PixelAt(const FPngImage& Image, int32 X, int32 Y)
{
	const uint8* P = Image.Pixels.GetData() + (size_t(Y) * Image.Width + X) * 4;
	return {P[0], P[1], P[2]};
}

// A red cube before the camera, a green canvas tile at the left, a blue
// texture at the right, a white widget text in the top-left corner, the
// sky elsewhere: the screenshot
// shows each where it belongs.
class SdlPresenterTest : public FRenderWorldTest
{
protected:
	// As a member of the fixture the server outlives the test body and TearDown, so a presenter
	// local to the test closes its window while the display still exists.
	FXvfbDisplay Display;
	FTempFolder Folder;

	void SetUp() override
	{
		// The skip returns before the base SetUp, and the test body does not run, but GoogleTest
		// still calls TearDown.
		if (Display.Name().empty()) GTEST_SKIP() << "no X server for the window: " << Display.Failure();
		// Must be set before SDL opens its video driver, which reads DISPLAY to find the server.
		setenv("DISPLAY", Display.Name().c_str(), 1);
		// Mesa then draws in software, so the checked pixels do not depend on a graphics card.
		setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
		FRenderWorldTest::SetUp();
	}
	void TearDown() override
	{
		// After a skipped SetUp there is no world to take down.
		if (World) FRenderWorldTest::TearDown();
		FSlateApplication::Shutdown();
	}
};

TEST_F(SdlPresenterTest, ScreenshotShowsTheWorldUnderTheCanvas)
{
	auto* Cube = Add<UStaticMeshComponent>();
	Cube->SetStaticMesh(Shape(TEXT("Cube")));
	Cube->SetMaterial(0, Colored(FLinearColor(1.f, 0.f, 0.f, 1.f)));
	UGameViewportClient* Viewport = NewObject<UGameViewportClient>(World);
	Viewport->SetViewportSize(FIntPoint(320, 240));
	FSceneView View;
	View.ViewLocation = FVector(-300, 0, 0);
	View.FOV = 90;
	View.ViewSize = FVector2D(320, 240);
	Viewport->GetCanvas()->BeginFrame(320, 240, View);
	// Covers x 0 to 40 and y 200 to 230, which holds the sample point (10, 210).
	Viewport->GetCanvas()->DrawTile(FLinearColor(0.f, 1.f, 0.f, 1.f), 0, 200, 40, 30);
	UTexture2D* Blue = UTexture2D::CreateTransient(2, 2);
	ASSERT_NE(Blue, nullptr);
	uint8* Pixels = static_cast<uint8*>(Blue->GetPlatformData()->Mips[0].BulkData.Lock(LOCK_READ_WRITE));
	for (int32 Index = 0; Index < 4; ++Index)
	{
		// Blue comes first in the byte order, so this is opaque blue; the check on the screenshot
		// expects it as R 0, B 255. Four such texels fill the 2 by 2 texture.
		const uint8 Bgra[4] = {255, 0, 0, 255};
		std::copy_n(Bgra, 4, Pixels + Index * 4);
	}
	Blue->GetPlatformData()->Mips[0].BulkData.Unlock();
	Blue->UpdateResource();
	// Covers x 280 to 320 and y 200 to 240, so the sample at (300, 220) is its middle.
	Viewport->GetCanvas()->DrawTexture(
		Blue, FVector2D(280, 200), FVector2D(40, 40), FVector2D(0, 0), FVector2D(1, 1), FLinearColor::White, BLEND_Translucent);
	Viewport->AddViewportWidgetContent(
		SNew(STextBlock).Text(FString(TEXT("WWWW"))).Font(FSlateFontInfo(TEXT("Bold"), 30)).ColorAndOpacity(FLinearColor::White));
	FSlateApplication::Get().Tick(0.f);
	// Without draw elements from this tick the presenter would have no text to draw, and the
	// counts below would mislead.
	ASSERT_FALSE(FSlateApplication::Get().GetDrawElements().GetElements().IsEmpty());

	FSdlPresenterSettings Settings;
	Settings.Size = FIntPoint(320, 240);
	Settings.ScreenshotPath = FString(Folder.Path() + "/frame.png");
	// Frames count from 0: the first Present is frame 0 and writes nothing, the second is frame 1
	// and writes the file.
	Settings.ScreenshotFrame = 1;
	TUniquePtr<FSdlPresenter> Presenter = FSdlPresenter::Create(Settings);
	ASSERT_TRUE(Presenter);
	// The window's cursor is the widget application's while the window lives.
	FSlateApplication::Get().GetPlatformCursor()->Show(false);
	// Asks SDL itself, to prove that the call on the widget cursor reached the window system.
	EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
	FSlateApplication::Get().GetPlatformCursor()->Show(true);
	EXPECT_TRUE(FSlateApplication::Get().GetPlatformCursor()->IsShown());
	Presenter->PumpEvents();
	Presenter->Present(*Viewport);
	FPngImage Image;
	EXPECT_FALSE(FPngFile::Read(Settings.ScreenshotPath, Image)) << "frame 0 is not the one asked for";
	Presenter->Present(*Viewport);
	EXPECT_EQ(Presenter->GetLastFrameStats().WorldDrawCalls, 1);
	EXPECT_EQ(Presenter->GetLastFrameStats().OverlayDrawCalls, 3) << "the tile, the texture, the glyphs";
	ASSERT_TRUE(FPngFile::Read(Settings.ScreenshotPath, Image));
	ASSERT_EQ(Image.Width, 320);
	ASSERT_EQ(Image.Height, 240);

	const FPixel Centre = PixelAt(Image, 160, 120);
	// The world colour gets loose bounds that leave room for shading, while the canvas colours
	// further down must be exact.
	EXPECT_GT(Centre.R, 100);
	EXPECT_LT(Centre.G, 20);
	EXPECT_LT(Centre.B, 20);
	const FPixel Tile = PixelAt(Image, 10, 210);
	EXPECT_EQ(Tile.R, 0);
	EXPECT_EQ(Tile.G, 255);
	EXPECT_EQ(Tile.B, 0);
	const FPixel Picture = PixelAt(Image, 300, 220);
	EXPECT_EQ(Picture.R, 0);
	EXPECT_EQ(Picture.G, 0);
	EXPECT_EQ(Picture.B, 255);
	// Where each glyph stroke falls depends on the font, so white pixels are counted in the
	// top-left 160 by 50 area instead of sampled at one point.
	int32 WhitePixels = 0;
	for (int32 Y = 0; Y < 50; ++Y)
	{
		for (int32 X = 0; X < 160; ++X)
		{
			const FPixel Pixel = PixelAt(Image, X, Y);
			WhitePixels += Pixel.R > 220 && Pixel.G > 220 && Pixel.B > 220;
		}
	}
	EXPECT_GT(WhitePixels, 300) << "the glyphs of the text";
	// Right of the cube and above the texture, which begins at y 200, so only the sky shows here.
	const FPixel Sky = PixelAt(Image, 310, 120);
	EXPECT_NEAR(Sky.R, 140, 2);
	EXPECT_NEAR(Sky.G, 168, 2);
	EXPECT_NEAR(Sky.B, 199, 2);
}
} // namespace

namespace
{
TEST(SdlPresenter, GrabsThePointerAsTheMouseLockModeSays)
{
	// DoNotLock wins even over fullscreen with a held button. LockOnCapture follows the button,
	// and LockInFullscreen follows the fullscreen flag, so a held button in a window does not
	// grab.
	const struct
	{
		EMouseLockMode Mode;
		bool bFullscreen;
		bool bButtonHeld;
		bool bGrab;
	} Cases[] = {
		{EMouseLockMode::DoNotLock, true, true, false},
		{EMouseLockMode::LockOnCapture, false, false, false},
		{EMouseLockMode::LockOnCapture, false, true, true},
		{EMouseLockMode::LockAlways, false, false, true},
		{EMouseLockMode::LockInFullscreen, false, true, false},
		{EMouseLockMode::LockInFullscreen, true, false, true},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(FSdlPresenter::ShouldGrabPointer(Case.Mode, Case.bFullscreen, Case.bButtonHeld), Case.bGrab)
			<< int(Case.Mode) << " " << Case.bFullscreen << " " << Case.bButtonHeld;
	}
}
} // namespace
