/*
 * Checks the screenshot switches and what a windowed launch does when no display can be reached.
 * The launch test takes the display variables out of the environment, runs the real entry point
 * for two frames and reads the outcome from the captured log.
 */
#include "Core/Log.h"
#include "Launch/Launch.h"
#include "Launch/LaunchSettings.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
TEST(LaunchSettings, ReadsTheScreenshotSwitches)
{
	const FLaunchSettings Given
		= FLaunchSettings::FromCommandLine(TEXT("-VelmoraScreenshot=/tmp/frame.png -VelmoraScreenshotFrame=0"));
	EXPECT_TRUE(Given.ScreenshotPath.Equals(TEXT("/tmp/frame.png")));
	EXPECT_EQ(Given.ScreenshotFrame, 0);
	EXPECT_EQ(FLaunchSettings::FromCommandLine(TEXT("-VelmoraScreenshotFrame=42")).ScreenshotFrame, 42);
	EXPECT_EQ(Given.ScreenshotEvery, 0);
	EXPECT_EQ(FLaunchSettings::FromCommandLine(TEXT("-VelmoraScreenshotEvery=60")).ScreenshotEvery, 60);

	FLogCapture Log;
	// A negative frame number is refused: the setting stays 0, and the log names the switch and
	// its value.
	const FLaunchSettings Bad = FLaunchSettings::FromCommandLine(TEXT("-VelmoraScreenshotFrame=-1"));
	EXPECT_EQ(Bad.ScreenshotFrame, 0);
	EXPECT_TRUE(Log.Contains(TEXT("VELMORA_SWITCH_IGNORED switch=VelmoraScreenshotFrame= value=-1")));
}

// Without a display the windowed run says why and plays headless to its end.
TEST(WindowedLaunch, WithoutADisplayFallsBackToHeadless)
{
	FTempFolder Folder;
	std::filesystem::create_directories(Folder.Path() + "/Config");
	const char* Display = std::getenv("DISPLAY");
	// Copied before unsetenv, because the pointer from getenv may no longer be valid after the
	// environment changes.
	const std::string Kept = Display ? Display : "";
	unsetenv("DISPLAY");
	// Both variables have to go, since an X11 or a Wayland display would each allow a window.
	unsetenv("WAYLAND_DISPLAY");
	std::vector<std::string> Switches = {"Velmora", "-VelmoraProject=" + Folder.Path(), "-VelmoraFixedStep=0.1",
		"-VelmoraFrames=2", "-VelmoraWindowed", "-VelmoraScreenshot=" + Folder.Path() + "/frame.png"};
	std::vector<char*> ArgV;
	// The pointers refer to the strings in Switches, which must not change until VelmoraMain
	// returns.
	for (std::string& Switch : Switches) ArgV.push_back(Switch.data());

	FLogCapture Log;
	// The missing display is not an error: the run plays its two frames and returns 0.
	EXPECT_EQ(VelmoraMain(int32(ArgV.size()), ArgV.data()), 0);
	if (!Kept.empty()) setenv("DISPLAY", Kept.c_str(), 1);

	EXPECT_TRUE(Log.Contains(TEXT("VELMORA_WINDOWED_UNAVAILABLE reason=no_display mode=headless")));
	EXPECT_TRUE(Log.Contains(TEXT("VELMORA_SCREENSHOT_UNAVAILABLE reason=headless")));
	EXPECT_TRUE(Log.Contains(TEXT("mode=headless content=")));
	EXPECT_TRUE(Log.Contains(TEXT("VELMORA_LOOP_ENDED frames=2 exit_status=0")));
	// Headless runs draw no picture, so the requested screenshot is reported as unavailable and no
	// file appears.
	EXPECT_FALSE(std::filesystem::exists(Folder.Path() + "/frame.png"));
}
} // namespace
