/*
 * Checks the text record of drawn frames, first from a canvas and element list built by hand, then
 * from a file written during a real loop run. The first test fixes the wording of the header,
 * canvas and widget lines. The second passes switches through FLaunchSettings into FEngineLoop,
 * runs to the frame limit and reads the file after Exit.
 */
#include "ExactText.h"
#include "TempFolder.h"
#include "TestGame.h"

#include "Core/Misc/FileHelper.h"
#include "Engine/Canvas.h"
#include "Engine/GameViewportClient.h"
#include "Launch/DrawLog.h"
#include "Launch/EngineLoop.h"
#include "Slate/Application/SlateApplication.h"
#include "Slate/Styling/CoreStyle.h"
#include "Slate/Widgets/Border.h"

#include <gtest/gtest.h>

TEST(DrawLog, AFrameIsTheCanvasItemsThenTheWidgetElementsOneLineEach)
{
	UCanvas* Canvas = NewObject<UCanvas>();
	Canvas->BeginFrame(1280, 720);
	Canvas->DrawTile(FLinearColor(0.02f, 0.03f, 0.04f, 0.85f), 0, 0, 1280, 64);
	Canvas->DrawLine(FVector2D(1, 2), FVector2D(3, 4), FLinearColor::White, 2);
	FSlateWindowElementList Elements(FSlateRect(0, 0, 1280, 720));
	// The text holds a real line break. The expected line shows it as a backslash and an n, which
	// keeps one element on one line.
	FSlateDrawElement::MakeText(Elements, 3, FPaintGeometry(FVector2D(5, 6), FVector2D(40, 18), 1), TEXT("Zeile\neins"),
		FSlateFontInfo(TEXT("Bold"), 14));

	const TArray<FString> Lines = FDrawLog::DescribeFrame(7, *Canvas, Elements);
	const TArray<FString> Expected{
		TEXT("frame=7 canvas=2 widgets=1"),
		TEXT("canvas tile rect=(0,0 1280x64) color=(0.020,0.030,0.040,0.850)"),
		TEXT("canvas line from=(1,2) to=(3,4) color=(1.000,1.000,1.000,1.000) thickness=2"),
		TEXT("widget text layer=3 rect=(5,6 40x18) color=(1.000,1.000,1.000,1.000) font=Bold 14 clip=(0,0 1280x720) "
			 "text=\"Zeile\\neins\""),
	};
	ASSERT_EQ(Lines.Num(), Expected.Num());
	for (int32 Index = 0; Index < Lines.Num(); ++Index) EXPECT_TEXT_EQ(Lines[Index], Expected[Index]);
}

TEST(DrawLog, TheLauncherWritesTheFirstFrameAndEveryNthAfterIt)
{
	FTempFolder Folder;
	ASSERT_FALSE(Folder.Path().empty());
	const FString Path = FString(Folder.Path()) / TEXT("draw.log");
	// Five frames are numbered 0 to 4, and an interval of 2 picks 0, 2 and 4, hence the three
	// headers expected below.
	const FLaunchSettings Settings = FLaunchSettings::FromCommandLine(
		*(TEXT("-VelmoraFixedStep=0.1 -VelmoraFrames=5 -VelmoraDrawLogEvery=2 -VelmoraDrawLog=") + Path));
	EXPECT_EQ(Settings.DrawLogEvery, 2);
	// An interval of 0 is not taken over; the setting stays at 60.
	EXPECT_EQ(FLaunchSettings::FromCommandLine(TEXT("-VelmoraDrawLogEvery=0")).DrawLogEvery, 60);

	FTestGame::Reset();
	FEngineLoop Loop(Settings, MakeUnique<FNullPresenter>());
	Loop.Init(ATestGameMode::StaticClass());
	// A single border filling the viewport gives each logged frame exactly one widget element and
	// no canvas item.
	Loop.GetViewport()->AddViewportWidgetContent(SNew(SBorder).BorderImage(FCoreStyle::Get().GetBrush(TEXT("WhiteBrush"))));
	while (!Loop.ShouldExit()) Loop.Tick();
	Loop.Exit();

	FString Written;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Written, *Path));
	TArray<FString> Frames;
	TArray<FString> Lines;
	Written.ParseIntoArray(Lines, TEXT("\n"));
	for (const FString& Line : Lines)
	{
		if (Line.StartsWith(TEXT("frame="))) Frames.Add(Line);
	}
	ASSERT_EQ(Frames.Num(), 3);
	EXPECT_TEXT_EQ(Frames[0], TEXT("frame=0 canvas=0 widgets=1"));
	EXPECT_TEXT_EQ(Frames[2], TEXT("frame=4 canvas=0 widgets=1"));
	// Lines[1] directly follows the header of frame 0, so this is that frame's only element.
	EXPECT_TEXT_EQ(Lines[1], TEXT("widget box layer=0 rect=(0,0 1280x720) color=(1.000,1.000,1.000,1.000) brush=WhiteBrush"));
}
