/*
 * Covers scripted input from parsing to its effect in a running game. Parse turns lines into timed
 * events and logs those it refuses, while Load and QueueDue hand events to the Slate application
 * as frame and time advance. The last test puts these together: a script types into two fields and
 * clicks a button, and the result is read from the widgets and from the draw log.
 */
#include "ExactText.h"
#include "TempFolder.h"
#include "TestGame.h"

#include "Core/Log.h"
#include "Core/Misc/FileHelper.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameViewportClient.h"
#include "Engine/Input/InputMode.h"
#include "Engine/World.h"
#include "Launch/EngineLoop.h"
#include "Launch/ScriptedInput.h"
#include "Slate/Application/SlateApplication.h"
#include "Slate/Widgets/BoxPanel.h"
#include "Slate/Widgets/Button.h"
#include "Slate/Widgets/EditableTextBox.h"
#include "Slate/Widgets/TextBlock.h"

#include <gtest/gtest.h>

using EKind = FScriptedInputEvent::EKind;

TEST(ScriptedInput, EachLineIsOneTimedEvent)
{
	// Nine lines give seven events, since the comment and the empty line count for nothing. The
	// key name is matched regardless of case, and the fourth line shows that a CRLF ending is
	// accepted.
	const TArray<FScriptedInputEvent> Events = FScriptedInput::Parse(TEXT("# Anmeldung\n"
																		  "\n"
																		  "frame 3 keydown enter\n"
																		  "frame 3 keyup Enter\r\n"
																		  "seconds 2.5 text Anna und \\\\Bert\\n\n"
																		  "frame 4 move 640 360.5\n"
																		  "frame 5 buttondown LeftMouseButton 10 20\n"
																		  "frame 5 buttonup RightMouseButton 10 20\n"
																		  "frame 6 wheel -1 10 20\n"),
		TEXT("test"));
	ASSERT_EQ(Events.Num(), 7);
	EXPECT_EQ(Events[0].Kind, EKind::KeyDown);
	EXPECT_EQ(Events[0].Key, EKeys::Enter);
	EXPECT_EQ(Events[0].Frame, 3);
	EXPECT_EQ(Events[1].Kind, EKind::KeyUp);
	EXPECT_EQ(Events[2].Kind, EKind::Text);
	EXPECT_FALSE(Events[2].bAtFrame);
	EXPECT_DOUBLE_EQ(Events[2].Seconds, 2.5);
	// The script holds two backslashes before Bert and a backslash with n after it. They are read
	// as one backslash and one line break.
	EXPECT_TEXT_EQ(Events[2].Text, TEXT("Anna und \\Bert\n"));
	EXPECT_EQ(Events[3].Kind, EKind::Move);
	EXPECT_EQ(Events[3].Position, FVector2D(640, 360.5));
	EXPECT_EQ(Events[4].Kind, EKind::ButtonDown);
	EXPECT_EQ(Events[5].Key, EKeys::RightMouseButton);
	EXPECT_EQ(Events[6].Kind, EKind::Wheel);
	EXPECT_FLOAT_EQ(Events[6].WheelDelta, -1.0f);
}

TEST(ScriptedInput, ALineThatDoesNotReadIsLeftOutWithItsReason)
{
	struct FCase
	{
		const TCHAR* Line;
		const TCHAR* Reason;
	};
	// The reason names the first part that does not read. A is a known key but not a mouse button,
	// and LeftMouseButton is refused for keydown, so the two kinds cannot stand in for each other.
	const FCase Cases[] = {
		{TEXT("frame x keydown A"), TEXT("time")},
		{TEXT("frame -1 keydown A"), TEXT("time")},
		{TEXT("frame 1.5 keydown A"), TEXT("time")},
		{TEXT("later 1 keydown A"), TEXT("time")},
		{TEXT("seconds nan keydown A"), TEXT("time")},
		{TEXT("frame 1 keydown Mausrad"), TEXT("key")},
		{TEXT("frame 1 keydown LeftMouseButton"), TEXT("key")},
		{TEXT("frame 1 buttondown A 1 2"), TEXT("button")},
		{TEXT("frame 1 buttondown LeftMouseButton 1"), TEXT("position")},
		{TEXT("frame 1 move 1 inf"), TEXT("position")},
		{TEXT("frame 1 wheel 1e9 1 2"), TEXT("wheel")},
		{TEXT("frame 1 text"), TEXT("text")},
		{TEXT("frame 1 text a\\qb"), TEXT("text")},
		{TEXT("frame 1 jump"), TEXT("event")},
		{TEXT("frame 1 keydown A B"), TEXT("trailing")},
	};
	for (const FCase& Case : Cases)
	{
		// A new capture for each case, so that a match cannot come from an earlier one.
		FLogCapture Capture;
		EXPECT_TRUE(FScriptedInput::Parse(Case.Line, TEXT("skript.txt")).IsEmpty()) << FString(Case.Line).ToUtf8();
		const FString Expected = FString::Printf(
			TEXT("VELMORA_INPUT_LINE_REFUSED file=skript.txt line=1 reason=%s text=%s"), Case.Reason, Case.Line);
		EXPECT_TRUE(Capture.Contains(Expected)) << Expected.ToUtf8();
	}
	// A refused line leaves the others; a control character in it cannot start a record of its own.
	FLogCapture Capture;
	// The first line is refused for its unknown event, and only the second is returned. The escape
	// character must not reach the log as it is.
	EXPECT_EQ(FScriptedInput::Parse(TEXT("frame 1 jump\x1B[2J\nframe 2 keydown A"), TEXT("s")).Num(), 1);
	EXPECT_EQ(Capture.Count(TEXT("VELMORA_INPUT_LINE_REFUSED file=s line=1 reason=event")), 1);
	EXPECT_FALSE(Capture.Contains(TEXT("\x1B")));
}

TEST(ScriptedInput, EventsWaitForTheirTimeAndForThoseAboveThem)
{
	FTempFolder Folder;
	ASSERT_FALSE(Folder.Path().empty());
	const FString Path = FString(Folder.Path()) / TEXT("input.txt");
	// The order in the file is deliberately not the order of time: the last line is due at frame
	// 1, before the first.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("frame 2 keydown A\nseconds 0.1 keydown B\nframe 1 keydown C\n"), *Path));
	FSlateApplication::Shutdown();
	FScriptedInput Script;
	ASSERT_TRUE(Script.Load(Path));
	// B's time has passed, but A above it waits for frame 2 and holds back everything below.
	EXPECT_EQ(Script.QueueDue(0, 5.0, FSlateApplication::Get()), 0);
	// Frame 2 releases A. B still waits for 0.1 seconds, and C stays behind B although its frame
	// is over.
	EXPECT_EQ(Script.QueueDue(2, 0.0, FSlateApplication::Get()), 1);
	// B is now due, and C follows in the same call, which makes two.
	EXPECT_EQ(Script.QueueDue(3, 0.1, FSlateApplication::Get()), 2);
	EXPECT_EQ(Script.NumRemaining(), 0);
	EXPECT_EQ(FSlateApplication::Get().PumpEvents(), 3);

	FLogCapture Capture;
	EXPECT_FALSE(Script.Load(FString(Folder.Path()) / TEXT("fehlt.txt")));
	EXPECT_TRUE(Capture.Contains(TEXT("VELMORA_INPUT_FILE_UNREADABLE")));
	FSlateApplication::Shutdown();
}

TEST(ScriptedInput, AClientRunTypesIntoAFieldWhoseTextShowsInTheDrawLog)
{
	FTempFolder Folder;
	ASSERT_FALSE(Folder.Path().empty());
	const FString Script = FString(Folder.Path()) / TEXT("input.txt");
	const FString DrawLog = FString(Folder.Path()) / TEXT("draw.log");
	// "Al" loses its last letter to BackSpace and "nna" completes "Anna". Tab then moves the
	// focus, so "geheim" lands in the password field. Events keep their order in the file, so Tab
	// cannot overtake the text above it.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("frame 1 text Al\n"
												   "frame 2 keydown BackSpace\n"
												   "frame 2 keyup BackSpace\n"
												   "seconds 0.25 text nna\n"
												   "frame 4 keydown Tab\n"
												   "frame 4 keyup Tab\n"
												   "frame 4 text geheim\n"
												   "frame 5 buttondown LeftMouseButton 5 305\n"
												   "frame 5 buttonup LeftMouseButton 5 305\n"),
		*Script));
	FSlateApplication::Shutdown();
	FTestGame::Reset();
	FLogCapture Capture;
	// Six frames with an interval of 5 log frames 0 and 5, and by frame 5 all typing is done.
	FEngineLoop Loop(FLaunchSettings::FromCommandLine(*(TEXT("-VelmoraFixedStep=0.1 -VelmoraFrames=6 -VelmoraDrawLogEvery=5 "
															 "-VelmoraInput=")
						 + Script + TEXT(" -VelmoraDrawLog=") + DrawLog)),
		MakeUnique<FNullPresenter>());
	Loop.Init(ATestGameMode::StaticClass());
	TSharedPtr<SEditableTextBox> Name;
	TSharedPtr<SEditableTextBox> Password;
	Loop.GetViewport()->AddViewportWidgetContent(SNew(SVerticalBox)
		+ SVerticalBox::Slot().AutoHeight()[SAssignNew(Name, SEditableTextBox).HintText(TEXT("Kontoname"))]
		+ SVerticalBox::Slot().AutoHeight()[SAssignNew(Password, SEditableTextBox).IsPassword(true)]);
	int32 Clicks = 0;
	// The padding of 300 puts the button's top edge at y = 300 on the left side, so the scripted
	// click at (5, 305) hits it.
	Loop.GetViewport()->AddViewportWidgetContent(SNew(SVerticalBox)
		+ SVerticalBox::Slot().AutoHeight().Padding(
			0, 300, 0, 0)[SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth()[SNew(SButton).OnClicked_Lambda([&Clicks] {
			  ++Clicks;
			  return FReply::Handled();
		  })[SNew(STextBlock).Text(TEXT("Anmelden"))]]]);
	// Must come after SAssignNew has filled Name and before the first tick, or the text of frame 1
	// would have no field to go to.
	Loop.GetWorld()->GetFirstPlayerController()->SetInputMode(FInputModeUIOnly().SetWidgetToFocus(Name));
	while (!Loop.ShouldExit()) Loop.Tick();
	Loop.Exit();

	EXPECT_TRUE(Capture.Contains(TEXT("VELMORA_INPUT_SCRIPT file=") + Script + TEXT(" events=9")));
	EXPECT_EQ(Clicks, 1);
	EXPECT_TEXT_EQ(Name->GetText(), TEXT("Anna"));
	EXPECT_TEXT_EQ(Password->GetText(), TEXT("geheim"));
	FString Written;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Written, *DrawLog));
	TArray<FString> Lines;
	Written.ParseIntoArray(Lines, TEXT("\n"));
	int32 Frame = -1;
	bool bAnnaShown = false;
	for (const FString& Line : Lines)
	{
		// Skips the six characters of "frame=" and reads up to the first blank: in "frame=5
		// canvas=0" the blank is at 7, so 7 - 6 = 1 character is read. Frame keeps its value for
		// the element lines that follow.
		if (Line.StartsWith(TEXT("frame="))) LexTryParseString(Frame, *Line.Mid(6, Line.Find(TEXT(" ")) - 6));
		if (Frame == 5 && Line.EndsWith(TEXT(" text=\"Anna\""), ESearchCase::CaseSensitive)) bAnnaShown = true;
		// Checked on all lines, whatever their frame: the password must not show in the log,
		// though the widget itself returns it.
		EXPECT_FALSE(Line.Contains(TEXT("geheim"))) << Line.ToUtf8();
	}
	EXPECT_TRUE(bAnnaShown) << Written.ToUtf8();
	FSlateApplication::Shutdown();
}
