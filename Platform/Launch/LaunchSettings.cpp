/*
 * Turns the launcher's command line into an FLaunchSettings. Numbers and the viewport size go
 * through readers that write a field only after its value has passed the checks, so a refused
 * value leaves the struct's default in place and is logged through Refuse. Folders, file paths and
 * flags are taken straight from FParse without a check here.
 */
#include "Launch/LaunchSettings.h"

#include "Core/Log.h"
#include "Core/Misc/Parse.h"

#include <cmath>

namespace
{
void Refuse(const TCHAR* Key, const FString& Value)
{
	UE_LOG(LogTemp, Warning, TEXT("VELMORA_SWITCH_IGNORED switch=%s value=%s"), Key, SafeLogText(Value));
}

// True when the switch is given; a value that is not a positive number leaves Out alone.
template <typename T>
void ReadPositive(const TCHAR* CommandLine, const TCHAR* Key, T& Out)
{
	FString Text;
	// A switch that is not given returns silently. The text is read first so that a refusal can
	// quote what was written.
	if (!FParse::Value(CommandLine, Key, Text)) return;
	T Value = 0;
	// Value > 0 also turns NaN away, and isfinite stops infinity. The cast lets the one template
	// serve int32, float and double fields.
	if (FParse::Value(CommandLine, Key, Value) && Value > 0 && std::isfinite(double(Value)))
	{
		Out = Value;
		return;
	}
	Refuse(Key, Text);
}

// Frame numbers start at 0, so 0 reads too.
void ReadFrameNumber(const TCHAR* CommandLine, const TCHAR* Key, int32& Out)
{
	FString Text;
	if (!FParse::Value(CommandLine, Key, Text)) return;
	int32 Value = 0;
	// -1 is refused and leaves Out at its default.
	if (LexTryParseString(Value, *Text) && Value >= 0)
	{
		Out = Value;
		return;
	}
	Refuse(Key, Text);
}

void ReadViewport(const TCHAR* CommandLine, FIntPoint& Out)
{
	FString Text;
	if (!FParse::Value(CommandLine, TEXT("VelmoraViewport="), Text)) return;
	FString Width;
	FString Height;
	const bool bSplit = Text.Split(TEXT("x"), &Width, &Height);
	int32 X = 0;
	int32 Y = 0;
	const bool bRead = bSplit && LexTryParseString(X, *Width) && LexTryParseString(Y, *Height);
	// "1920x1080" gives X 1920 and Y 1080. "20000x720" is refused as a whole, so a good side is
	// never paired with a default one.
	if (bRead && X > 0 && Y > 0 && X <= 16384 && Y <= 16384)
	{
		Out = FIntPoint(X, Y);
		return;
	}
	Refuse(TEXT("VelmoraViewport="), Text);
}
} // namespace

FLaunchSettings FLaunchSettings::FromCommandLine(const TCHAR* CommandLine)
{
	FLaunchSettings Settings;
	ReadPositive(CommandLine, TEXT("VelmoraFrames="), Settings.MaxFrames);
	ReadPositive(CommandLine, TEXT("VelmoraSeconds="), Settings.MaxSeconds);
	ReadPositive(CommandLine, TEXT("VelmoraFixedStep="), Settings.FixedStep);
	ReadPositive(CommandLine, TEXT("VelmoraMaxFPS="), Settings.MaxFPS);
	ReadViewport(CommandLine, Settings.ViewportSize);
	// Headless wins when both switches are given.
	Settings.bWindowed
		= FParse::Param(CommandLine, TEXT("VelmoraWindowed")) && !FParse::Param(CommandLine, TEXT("VelmoraHeadless"));
	FParse::Value(CommandLine, TEXT("VelmoraProject="), Settings.ProjectDir);
	FParse::Value(CommandLine, TEXT("VelmoraContent="), Settings.ContentDir);
	Settings.bVerbose = FParse::Param(CommandLine, TEXT("VelmoraVerbose"));
	FParse::Value(CommandLine, TEXT("VelmoraDrawLog="), Settings.DrawLogPath);
	ReadPositive(CommandLine, TEXT("VelmoraDrawLogEvery="), Settings.DrawLogEvery);
	FParse::Value(CommandLine, TEXT("VelmoraInput="), Settings.InputScriptPath);
	FParse::Value(CommandLine, TEXT("VelmoraScreenshot="), Settings.ScreenshotPath);
	ReadFrameNumber(CommandLine, TEXT("VelmoraScreenshotFrame="), Settings.ScreenshotFrame);
	ReadFrameNumber(CommandLine, TEXT("VelmoraScreenshotEvery="), Settings.ScreenshotEvery);
	return Settings;
}
