// The pointer monitor on the headless native layer: installed only when
// asked, logging and carrying native positions to the cursor, coalescing
// bursts, refusing applies off the game thread, and its self test; and the
// input diagnostics' counters.

#include "Core/Async/TaskGraph.h"
#include "Core/HAL/PlatformMisc.h"
#include "Core/Log.h"
#include "Core/Misc/CommandLine.h"
#include "Native/HeadlessNative.h"
#include "Native/NativeMouseMonitor.h"
#include "SkarvelMacPointer.h"
#include "Slate/Application/SlateApplication.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
constexpr int64 Window = 7;

// Puts each test on a newly made application and an emptied native layer with one active window.
// Events enter through Move in window coordinates and reach the cursor only when the test runs the
// pending game thread tasks.
class PointerMonitor : public ::testing::Test
{
protected:
	FTestEnvironment Environment;
	FLogCapture Log;

	void SetUp() override
	{
		// Makes the test's thread the game thread, so that RunPending may run the queued work
		// here.
		FGameThreadTasks::BindCurrentThread();
		FSlateApplication::Shutdown();
		FSlateApplication::Get();
		FHeadlessNative::Reset();
		// A window whose bottom-left corner sits at native (100, 50) on a display 720 high.
		FHeadlessNative::AddWindow(Window, FVector2D(100, 50));
		FHeadlessNative::SetApplicationActive(true);
	}
	void TearDown() override
	{
		// The monitor stops before the queue is drained, so no new event can add work and nothing
		// queued is left for the next test.
		StopSkarvelMacPointer();
		FGameThreadTasks::RunPending();
		FHeadlessNative::Reset();
		FSlateApplication::Shutdown();
	}

	static void Move(double X, double Y)
	{
		FNativeMouseEvent Event;
		Event.Type = ENativeMouseEventType::MouseMoved;
		Event.WindowNumber = Window;
		// Relative to the window's bottom-left corner: (10, 20) in the window at (100, 50) is
		// native (110, 70).
		Event.LocationInWindow = FVector2D(X, Y);
		FHeadlessNative::DispatchMouseEvent(Event);
	}
};
} // namespace

TEST_F(PointerMonitor, NothingIsInstalledUnlessDiagnosticsOrTheSwitchAskForIt)
{
	StartSkarvelMacPointer();
	EXPECT_EQ(FNativeMouseMonitor::NumInstalled(), 0);
	// Stopping without an installed monitor must also work, and TearDown relies on that after
	// every test.
	StopSkarvelMacPointer();
	EXPECT_EQ(FNativeMouseMonitor::NumInstalled(), 0);
}

TEST_F(PointerMonitor, DiagnosticsAloneLogEveryNativeEventAndNeverMoveTheCursor)
{
	// Set before the start, because that call decides whether a monitor is installed.
	FPlatformMisc::SetEnvironmentVar(TEXT("SKARVEL_INPUT_DIAGNOSTICS"), TEXT("1"));
	StartSkarvelMacPointer();
	EXPECT_EQ(FNativeMouseMonitor::NumInstalled(), 1);
	// A known position that differs from the event's, so that any move of the cursor would show.
	FSlateApplication::Get().SetCursorPos(FVector2D(5, 5));
	Move(10, 20);
	FGameThreadTasks::RunPending();
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_MAC_POINTER_NATIVE type=5 window=7 event=110.0,70.0 global=110.0,70.0")));
	EXPECT_EQ(FSlateApplication::Get().GetCursorPos(), FVector2D(5, 5));
	// Left at its defaults, without a window number; the count of 1 below is the line from the
	// earlier Move.
	FNativeMouseEvent Stray;
	FHeadlessNative::DispatchMouseEvent(Stray);
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_MAC_POINTER_NATIVE")), 1) << "an event without a window passes untouched";
}

TEST_F(PointerMonitor, TheSwitchCarriesTheNewestPositionOfABurstToTheCursorOnce)
{
	FCommandLine::Set(TEXT("-SkarvelMacEventCursor"));
	StartSkarvelMacPointer();
	// The counters are global to the process and may hold values from earlier tests, so only the
	// differences are checked.
	const uint64 Applied = GSkarvelPointerApplied.load();
	const uint64 Coalesced = GSkarvelPointerCoalesced.load();
	// All ten moves are queued before any task runs. The last one, at 19 in the window and so at
	// native 119, replaces the nine before it, which gives one applied and nine coalesced.
	for (int32 Index = 0; Index < 10; ++Index)
	{
		Move(10 + Index, 20);
	}
	FGameThreadTasks::RunPending();
	EXPECT_EQ(GSkarvelPointerApplied.load() - Applied, 1u);
	EXPECT_EQ(GSkarvelPointerCoalesced.load() - Coalesced, 9u);
	// Native (119, 70) on a display 720 high is desktop (119, 650).
	EXPECT_EQ(FSlateApplication::Get().GetCursorPos(), FVector2D(119, 650));
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_POINTER_APPLIED screen=119.0,70.0 slate=119,650")));
	// The switch alone installs the monitor but does not turn on the line for each native event.
	EXPECT_FALSE(Log.Contains(TEXT("SKARVEL_MAC_POINTER_NATIVE")));
}

TEST_F(PointerMonitor, TheSelfTestReachesThePointAndTheSecondThreadIsRefusedOnce)
{
	StartSkarvelMacPointerSelfTest(FVector2D(537, 418));
	FGameThreadTasks::RunPending();
	// The second round picks up any work that was queued during the first.
	FGameThreadTasks::RunPending();
	// The screen value is the same point measured from the bottom of the 720 high display: 720 -
	// 418 = 302.
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_POINTER_SELFTEST game_thread=1 main_thread_dispatch=1 expected=537,418 actual=537,418 "
								  "screen=537.0,302.0 reached=1 applied=1 wrong_thread_blocked=1 passed=1")));
	StartSkarvelMacPointerSelfTest(FVector2D(20, 30));
	FGameThreadTasks::RunPending();
	FGameThreadTasks::RunPending();
	// The log keeps the line of the first self test, so two runs make two.
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_POINTER_SELFTEST game_thread=1")), 2);
	// At most one, not exactly one: if an earlier test in this process already used up the
	// warning, none appears here.
	EXPECT_LE(Log.Count(TEXT("SKARVEL_POINTER_SKIPPED reason=not_game_thread")), 1) << "warned once per process";
}

TEST_F(PointerMonitor, ThePhysicalMaskIsUnknownWhileTheProgramIsInactive)
{
	FHeadlessNative::SetPressedMouseButtons(1);
	EXPECT_EQ(SkarvelPhysicalMouseButtons(), 1);
	FHeadlessNative::SetApplicationActive(false);
	// -1 keeps "unknown" apart from 0, which would mean that no button is pressed.
	EXPECT_EQ(SkarvelPhysicalMouseButtons(), -1);
}

TEST_F(PointerMonitor, TheDiagnosticsCountKeysAndButtonsAndPassEveryEventOn)
{
	const TSharedRef<FSkarvelPointerDiagnostics> Diagnostics = MakeShared<FSkarvelPointerDiagnostics>();
	FSlateApplication& App = FSlateApplication::Get();
	App.RegisterInputPreProcessor(Diagnostics);
	App.QueueKeyEvent(EKeys::W, ESlateInputEvent::Pressed);
	App.QueueKeyEvent(EKeys::W, ESlateInputEvent::Released);
	App.QueueMouseButtonEvent(EKeys::LeftMouseButton, ESlateInputEvent::Pressed, FVector2D(40, 50));
	App.QueueMouseButtonEvent(EKeys::LeftMouseButton, ESlateInputEvent::Released, FVector2D(40, 50));
	// The queued events reach the diagnostics only here, so the object must be registered before
	// this call.
	App.PumpEvents();
	App.Tick(0.016f);
	App.UnregisterInputPreProcessor(Diagnostics);
	EXPECT_EQ(Diagnostics->KeyDowns, 1u);
	EXPECT_EQ(Diagnostics->KeyUps, 1u);
	EXPECT_EQ(Diagnostics->MouseDowns, 1u);
	EXPECT_EQ(Diagnostics->MouseUps, 1u);
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_POINTER_EVENT phase=down event=40.0,50.0")));
	// The text is matched only as far as "active=", so the test does not depend on the value that
	// follows.
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_INPUT_COUNTS key_down=1 key_up=1 mouse_down=1 mouse_up=1 active=")));
}
