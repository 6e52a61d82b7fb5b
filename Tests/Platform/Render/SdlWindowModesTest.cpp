/*
 * Drives a real but hidden SDL window through the window mode helpers on a private X display of
 * 1024 by 600. It checks the work area, a resize with a zero side, and the switch to fullscreen
 * and back, reading the results from SDL.
 */
#include "Render/SdlWindowModes.h"

#include "Render/DriverAllocations.h"
#include "XvfbDisplay.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
TEST(SdlWindowModes, ModesSizesAndTheWorkAreaOnAPrivateDisplay)
{
	FXvfbDisplay Display(1024, 600);
	if (Display.Name().empty()) GTEST_SKIP() << "no X server for the window: " << Display.Failure();
	setenv("DISPLAY", Display.Name().c_str(), 1);
	const FDriverAllocations DriverAllocations;
	ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
	SDL_Window* Window = SDL_CreateWindow("modes", 0, 0, 320, 200, SDL_WINDOW_HIDDEN);
	ASSERT_NE(Window, nullptr);

	// Nothing on the private display reserves an edge, so the work area is the whole screen.
	const FSlateRect Area = FSdlWindowModes::WorkArea(Window);
	EXPECT_DOUBLE_EQ(Area.Right - Area.Left, 1024);
	EXPECT_DOUBLE_EQ(Area.Bottom - Area.Top, 600);
	// A side of 0 is raised to 1, while the valid 150 stays as it is.
	FSdlWindowModes::Resize(Window, FIntPoint(0, 150));
	int Width = 0;
	int Height = 0;
	SDL_GetWindowSize(Window, &Width, &Height);
	EXPECT_EQ(Width, 1);
	EXPECT_EQ(Height, 150);
	EXPECT_TRUE(FSdlWindowModes::Apply(Window, ESdlWindowMode::WindowedFullscreen));
	EXPECT_TRUE(SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
	EXPECT_TRUE(FSdlWindowModes::Apply(Window, ESdlWindowMode::Windowed));
	// The desktop fullscreen flag contains this bit too, so a cleared bit rules out both kinds of
	// fullscreen.
	EXPECT_FALSE(SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN);

	SDL_DestroyWindow(Window);
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
} // namespace
