#pragma once
// The launcher's own switches (the game reads its own switches itself):
//   -VelmoraFrames=N      end after N frames
//   -VelmoraSeconds=S     end after S seconds of frame time
//   -VelmoraFixedStep=S   every frame advances exactly S seconds (tests);
//                         frame time is real otherwise
//   -VelmoraMaxFPS=N      caps real-time frames at N per second (t.MaxFPS)
//   -VelmoraHeadless      no window (the default)
//   -VelmoraWindowed      a window, when there is a display and a windowed
//                         presenter; headless otherwise
//   -VelmoraViewport=WxH  viewport size in pixels (1280x720)
//   -VelmoraProject=Dir   project folder (Config/, and Content/ by default)
//   -VelmoraContent=Dir   content folder
//   -VelmoraVerbose       Verbose log records are written too
//   -VelmoraDrawLog=FILE  writes the canvas items and the widget draw list
//                         of every N-th frame to FILE (Launch/DrawLog.h)
//   -VelmoraDrawLogEvery=N  that N (60)
//   -VelmoraInput=FILE    replays the timed input events of FILE through the
//                         widget application (Launch/ScriptedInput.h)
//   -VelmoraScreenshot=FILE  a windowed run writes frame N as a PNG file
//   -VelmoraScreenshotFrame=N  that N, counted from 0 (0)
//   -VelmoraScreenshotEvery=K  and every K-th frame after it, each to FILE
//                         with "-" and its frame number before the extension
//                         (0: frame N alone, to FILE)
// A value that does not read is ignored with a warning.

#include "Core/Math/IntPoint.h"
#include "Core/String.h"

struct FLaunchSettings
{
	int32 MaxFrames = 0;
	double MaxSeconds = 0;
	double FixedStep = 0;
	float MaxFPS = 0;
	bool bWindowed = false;
	FIntPoint ViewportSize{1280, 720};
	FString ProjectDir;
	FString ContentDir;
	bool bVerbose = false;
	FString DrawLogPath;
	int32 DrawLogEvery = 60;
	FString InputScriptPath;
	FString ScreenshotPath;
	int32 ScreenshotFrame = 0;
	int32 ScreenshotEvery = 0;

	static FLaunchSettings FromCommandLine(const TCHAR* CommandLine);
	bool HasLimit() const { return MaxFrames > 0 || MaxSeconds > 0; }
};
