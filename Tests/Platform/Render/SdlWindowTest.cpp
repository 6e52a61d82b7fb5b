// The widgets' top-level window on the windowed presenter's SDL window, on a
// private display: its calls move, resize and switch the SDL window, and a
// window resized from outside makes the game's viewport, and so the next
// screenshot, take its size.

#include "Engine/GameViewportClient.h"
#include "Launch/EngineLoop.h"
#include "Render/DriverAllocations.h"
#include "Render/PngFile.h"
#include "Render/SdlPresenter.h"
#include "Slate/Application/SlateApplication.h"
#include "Slate/Widgets/Window.h"
#include "TempFolder.h"
#include "XvfbDisplay.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Gives each test its own X server and leaves making the presenter to the test body, since the
// tests need different settings and one hands its presenter to an engine loop.
class SdlWindowTest : public ::testing::Test
{
protected:
	// A screen size unlike the window sizes used below, so a work area taken from the wrong source
	// cannot pass by chance.
	FXvfbDisplay Display{1024, 600};
	FTempFolder Folder;

	void SetUp() override
	{
		if (Display.Name().empty()) GTEST_SKIP() << "no X server for the window: " << Display.Failure();
		setenv("DISPLAY", Display.Name().c_str(), 1);
		setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
	}
	// The application is shared by the whole process; shutting it down keeps one test's windows
	// and cursor out of the next.
	void TearDown() override { FSlateApplication::Shutdown(); }

	// Asks SDL for the size of the window whose GL context is current, so it bypasses the widgets'
	// own idea of the size. It needs a living presenter.
	static FIntPoint SdlSize()
	{
		int Width = 0;
		int Height = 0;
		SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &Width, &Height);
		return FIntPoint(Width, Height);
	}
};

TEST_F(SdlWindowTest, TheWidgetWindowMovesResizesAndSwitchesTheSdlWindow)
{
	FSdlPresenterSettings Settings;
	Settings.Size = FIntPoint(320, 240);
	TUniquePtr<FSdlPresenter> Presenter = FSdlPresenter::Create(Settings);
	ASSERT_TRUE(Presenter);
	// The rectangle passed in is empty, so 1024 by 600 can only come from the display.
	const FSlateRect WorkArea = FSlateApplication::Get().GetWorkArea(FSlateRect());
	EXPECT_EQ(WorkArea.GetSize(), FVector2D(1024, 600)) << "the display's, not the viewport's";
	// The widget window wraps the presenter's existing window and takes over its size of 320 by
	// 240 instead of setting one.
	const TSharedRef<SWindow> Window = SNew(SWindow, Presenter->GetNativeWindow().ToSharedRef());
	EXPECT_EQ(Window->GetSizeInScreen(), FVector2D(320, 240));

	Window->Resize(FVector2D(400, 300));
	// Pumping lets the size change come back as window events before both sides are compared:
	// SDL's own size and the widget's cached geometry.
	Presenter->PumpEvents();
	EXPECT_EQ(SdlSize(), FIntPoint(400, 300));
	EXPECT_EQ(Window->GetCachedGeometry().GetLocalSize(), FVector2D(400, 300));
	Window->MoveWindowTo(FVector2D(30, 40));
	Presenter->PumpEvents();
	EXPECT_EQ(Window->GetPositionInScreen(), FVector2D(30, 40));
	Window->SetWindowMode(EWindowMode::WindowedFullscreen);
	EXPECT_EQ(Window->GetWindowMode(), EWindowMode::WindowedFullscreen);
	Window->SetWindowMode(EWindowMode::Windowed);
	EXPECT_EQ(Window->GetWindowMode(), EWindowMode::Windowed);

	// The widget window outlives the presenter: it keeps its last area and its calls do nothing.
	const FVector2D Size = Window->GetSizeInScreen();
	// From here the SDL window is gone while the widget window still holds its native window. The
	// resize to 800 by 500 must leave the size saved above unchanged.
	Presenter.reset();
	Window->Resize(FVector2D(800, 500));
	EXPECT_EQ(Window->GetSizeInScreen(), Size);
	EXPECT_EQ(Window->GetWindowMode(), EWindowMode::Windowed);
}

TEST_F(SdlWindowTest, AResizedWindowResizesTheViewportAndTheScreenshot)
{
	FSdlPresenterSettings Window;
	Window.Size = FIntPoint(320, 240);
	Window.ScreenshotPath = FString(Folder.Path() + "/frame.png");
	// Late enough for the size change to travel through the X server and the event queue before
	// the picture is taken.
	Window.ScreenshotFrame = 60;
	TUniquePtr<FSdlPresenter> Presenter = FSdlPresenter::Create(Window);
	ASSERT_TRUE(Presenter);
	FLaunchSettings Settings;
	Settings.FixedStep = 0.02;
	Settings.ViewportSize = Window.Size;
	// The loop takes over the presenter, so the test reaches the viewport and the frames through
	// the loop from here on.
	FEngineLoop Loop(Settings, std::move(Presenter));
	Loop.Init(nullptr);
	Loop.Tick();
	// Fixes the starting size, so that the later 400 by 300 is known to come from the resize.
	ASSERT_EQ(Loop.GetViewport()->GetViewportSizeXY(), FIntPoint(320, 240));
	const TSharedPtr<SWindow> TopWindow = FSlateApplication::Get().GetActiveTopLevelWindow();
	ASSERT_TRUE(TopWindow);

	// As the user drags the window's border: SDL alone is told.
	{
		const FDriverAllocations DriverAllocations;
		SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 400, 300);
	}
	while (Loop.GetFrameCount() < 60 && Loop.GetViewport()->GetViewportSizeXY() != FIntPoint(400, 300)) Loop.Tick();
	// The wait above also ends at frame 60, so a resize that never arrives fails here instead of
	// hanging the test.
	EXPECT_EQ(Loop.GetViewport()->GetViewportSizeXY(), FIntPoint(400, 300));
	EXPECT_EQ(TopWindow->GetCachedGeometry().GetLocalSize(), FVector2D(400, 300));
	while (Loop.GetFrameCount() <= 60) Loop.Tick();
	// The loop above runs until the count has passed 60, so the frame with the screenshot has been
	// presented before the file is read.
	FPngImage Image;
	ASSERT_TRUE(FPngFile::Read(Window.ScreenshotPath, Image));
	EXPECT_EQ(Image.Width, 400);
	EXPECT_EQ(Image.Height, 300);
	Loop.Exit();
}
} // namespace
