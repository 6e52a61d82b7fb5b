/*
 * Carries native mouse positions to the Slate cursor and logs input for diagnosis. The monitor's
 * callback converts an event to screen coordinates and, if asked, publishes it.
 * PublishSkarvelMacPointer stores the position in atomics and queues ApplySkarvelMacPointer, which
 * takes the pending flag on the game thread and sets the cursor. The self-test sends one position
 * down this same path and judges it by the shared counters. FSkarvelPointerDiagnostics stands
 * apart from the hand-over: it watches the events arriving in Slate and lets them pass.
 */
#include "SkarvelMacPointer.h"

#include "Core/Async/TaskGraph.h"
#include "Core/HAL/PlatformMisc.h"
#include "Core/HAL/PlatformTime.h"
#include "Core/Log.h"
#include "Core/Misc/CommandLine.h"
#include "Core/Misc/Parse.h"
#include "Native/NativeInput.h"
#include "Native/NativeMainThread.h"
#include "Native/NativeMouseMonitor.h"
#include "Slate/Application/SlateApplication.h"
#include "Slate/Widgets/Widget.h"

#include <atomic>
#include <cmath>
#include <thread>

// The hand-over from the native side to the game thread: the position is
// stored before the pending flag is raised, and read after it is taken.
std::atomic<double> GSkarvelPointerScreenX{0.0};
std::atomic<double> GSkarvelPointerScreenY{0.0};
std::atomic<bool> GSkarvelPointerPending{false};
std::atomic<uint64> GSkarvelPointerApplied{0};
std::atomic<uint64> GSkarvelPointerCoalesced{0};
std::atomic<uint64> GSkarvelPointerWrongThreadCalls{0};
// Set by the first refused call, so that the warning is logged once per process while the counter
// goes on counting.
std::atomic<bool> GSkarvelPointerWrongThreadReported{false};

namespace
{
// Touched on the native main thread only.
FNativeMonitorHandle SkarvelPointerMonitor = 0;
// The last desktop position that got an applied line; game thread only.
int32 LastLoggedX = -1;
int32 LastLoggedY = -1;

bool WantsEventLog()
{
	return FPlatformMisc::GetEnvironmentVariable(TEXT("SKARVEL_INPUT_DIAGNOSTICS")).Equals(TEXT("1"), ESearchCase::IgnoreCase);
}

bool WantsCursorMove()
{
	return FParse::Param(FCommandLine::Get(), TEXT("SkarvelMacEventCursor"));
}

void OnNativeMouseEvent(const FNativeMouseEvent& Event, bool bMoveCursor, bool bLogEvents)
{
	// The event always goes on to the engine unchanged.
	FVector2D Screen;
	// Without a window there is no frame to convert the location from, so such an event is neither
	// published nor logged.
	if (!Event.HasWindow() || !FNativeInput::ConvertWindowToScreen(Event.WindowNumber, Event.LocationInWindow, Screen))
	{
		return;
	}
	// Logged next to the converted event position, so that differences between the two show up in
	// one line.
	const FVector2D Global = FNativeInput::GetMouseLocation();
	if (bMoveCursor)
	{
		PublishSkarvelMacPointer(Screen.X, Screen.Y);
	}
	if (bLogEvents)
	{
		UE_LOG(LogTemp, Display, TEXT("SKARVEL_MAC_POINTER_NATIVE type=%ld window=%ld event=%.1f,%.1f global=%.1f,%.1f"),
			long(Event.Type), long(Event.WindowNumber), Screen.X, Screen.Y, Global.X, Global.Y);
	}
}
} // namespace

// Both switches are read here once and copied into the callback. A later start while a monitor is
// installed keeps that monitor and its settings.
void StartSkarvelMacPointer()
{
	const bool bLogEvents = WantsEventLog();
	const bool bMoveCursor = WantsCursorMove();
	if (!bLogEvents && !bMoveCursor)
	{
		return;
	}
	FNativeMainThread::RunAndWait([bLogEvents, bMoveCursor] {
		// A second start must not leave the first monitor behind unreachable.
		if (SkarvelPointerMonitor == 0)
		{
			SkarvelPointerMonitor
				= FNativeMouseMonitor::Add(AllNativeMouseEvents, [bLogEvents, bMoveCursor](const FNativeMouseEvent& Event) {
					  OnNativeMouseEvent(Event, bMoveCursor, bLogEvents);
				  });
		}
	});
}

void StopSkarvelMacPointer()
{
	FNativeMainThread::RunAndWait([] {
		if (SkarvelPointerMonitor != 0)
		{
			FNativeMouseMonitor::Remove(SkarvelPointerMonitor);
			// Back to zero, so that a second stop does nothing and a later start can install a
			// monitor again.
			SkarvelPointerMonitor = 0;
		}
	});
}

int32 SkarvelPhysicalMouseButtons()
{
	return FNativeInput::GetPressedMouseButtons();
}

void PublishSkarvelMacPointer(double ScreenX, double ScreenY)
{
	GSkarvelPointerScreenX.store(ScreenX, std::memory_order_relaxed);
	GSkarvelPointerScreenY.store(ScreenY, std::memory_order_relaxed);
	// The release store pairs with the acquire exchange in ApplySkarvelMacPointer: whoever sees
	// the flag also sees the coordinates stored before it. Raising the flag first would allow an
	// old position to be read.
	GSkarvelPointerPending.store(true, std::memory_order_release);
	// Every event queues its own task; the flag lets all but the first of a burst find nothing.
	AsyncTask(ENamedThreads::GameThread, [] { ApplySkarvelMacPointer(); });
}

void ApplySkarvelMacPointer()
{
	// Tested before the pending flag is touched. A refused call must not take the flag, or the
	// position would be lost to the game thread's own task.
	if (!IsInGameThread())
	{
		GSkarvelPointerWrongThreadCalls.fetch_add(1);
		if (!GSkarvelPointerWrongThreadReported.exchange(true))
		{
			UE_LOG(LogTemp, Warning, TEXT("SKARVEL_POINTER_SKIPPED reason=not_game_thread"));
		}
		return;
	}
	// Taking and clearing the flag is one atomic step. If three positions are published before the
	// first task runs, that task applies the third, and the other two tasks end here and count as
	// coalesced.
	if (!GSkarvelPointerPending.exchange(false, std::memory_order_acquire))
	{
		GSkarvelPointerCoalesced.fetch_add(1);
		return;
	}
	if (!FSlateApplication::IsInitialized())
	{
		return;
	}
	const FVector2D Screen(
		GSkarvelPointerScreenX.load(std::memory_order_relaxed), GSkarvelPointerScreenY.load(std::memory_order_relaxed));
	const FVector2D Desktop = FNativeInput::ScreenToDesktop(Screen);
	// Cuts toward zero to whole pixels: 812.9 becomes 812 and -3.7 becomes -3.
	const int32 X = int32(std::trunc(Desktop.X));
	const int32 Y = int32(std::trunc(Desktop.Y));
	FSlateApplication::Get().SetCursorPos(FVector2D(X, Y));
	const uint64 Applied = GSkarvelPointerApplied.fetch_add(1) + 1;
	// Applied counts every cursor move, but a line is written just when the whole pixel changes,
	// so the applied number can jump between two lines.
	if (X != LastLoggedX || Y != LastLoggedY)
	{
		LastLoggedX = X;
		LastLoggedY = Y;
		UE_LOG(LogTemp, Display, TEXT("SKARVEL_POINTER_APPLIED screen=%.1f,%.1f slate=%d,%d applied=%llu coalesced=%llu"),
			Screen.X, Screen.Y, X, Y, (unsigned long long)Applied, (unsigned long long)GSkarvelPointerCoalesced.load());
	}
}

void StartSkarvelMacPointerSelfTest(const FVector2D& Expected)
{
	if (!FSlateApplication::IsInitialized())
	{
		return;
	}
	const FVector2D Screen = FNativeInput::DesktopToScreen(Expected);
	// The counters are process-wide and may already be above zero, so the test compares against
	// these starting values instead of fixed numbers.
	const uint64 AppliedBefore = GSkarvelPointerApplied.load();
	const uint64 WrongBefore = GSkarvelPointerWrongThreadCalls.load();
	// Waiting here puts the apply task in the game thread's queue before the checking task further
	// down, which needs the cursor already moved.
	FNativeMainThread::RunAndWait([Screen] { PublishSkarvelMacPointer(Screen.X, Screen.Y); });
	// Must be refused: only the game thread moves the cursor.
	std::thread([] { ApplySkarvelMacPointer(); }).join();
	AsyncTask(ENamedThreads::GameThread, [Expected, Screen, AppliedBefore, WrongBefore] {
		const FVector2D Actual
			= FSlateApplication::IsInitialized() ? FSlateApplication::Get().GetCursorPos() : FVector2D::ZeroVector;
		// Two units of tolerance absorb the truncation to whole pixels and rounding in the
		// coordinate conversion.
		const bool bReached = std::fabs(Actual.X - Expected.X) <= 2.0 && std::fabs(Actual.Y - Expected.Y) <= 2.0;
		const bool bApplied = GSkarvelPointerApplied.load() > AppliedBefore;
		const bool bBlocked = GSkarvelPointerWrongThreadCalls.load() > WrongBefore;
		UE_LOG(LogTemp, Display,
			TEXT("SKARVEL_POINTER_SELFTEST game_thread=%d main_thread_dispatch=1 expected=%.0f,%.0f actual=%.0f,%.0f "
				 "screen=%.1f,%.1f reached=%d applied=%d wrong_thread_blocked=%d passed=%d"),
			IsInGameThread() ? 1 : 0, Expected.X, Expected.Y, Actual.X, Actual.Y, Screen.X, Screen.Y, bReached ? 1 : 0,
			bApplied ? 1 : 0, bBlocked ? 1 : 0, bReached && bApplied && bBlocked ? 1 : 0);
	});
}

namespace
{
FString FocusTypeName(const FSlateApplication& SlateApp)
{
	const TSharedPtr<SWidget> Focused = SlateApp.GetKeyboardFocusedWidget();
	return Focused ? Focused->GetTypeAsString() : FString(TEXT("none"));
}
} // namespace

// Writes the running totals at most every two seconds. NextCountsLogAt starts at 0, so the first
// call normally logs at once. The totals are not reset, so the activity in an interval is the
// difference between two lines.
void FSkarvelPointerDiagnostics::Tick(const float /*DeltaTime*/, FSlateApplication& SlateApp, TSharedRef<ICursor> /*Cursor*/)
{
	const double Now = FPlatformTime::Seconds();
	if (Now < NextCountsLogAt)
	{
		return;
	}
	NextCountsLogAt = Now + 2.0;
	UE_LOG(LogTemp, Display, TEXT("SKARVEL_INPUT_COUNTS key_down=%u key_up=%u mouse_down=%u mouse_up=%u active=%d focus_type=%s"),
		KeyDowns, KeyUps, MouseDowns, MouseUps, SlateApp.IsActive() ? 1 : 0, *FocusTypeName(SlateApp));
}

bool FSkarvelPointerDiagnostics::HandleKeyDownEvent(FSlateApplication& /*SlateApp*/, const FKeyEvent& /*InKeyEvent*/)
{
	// Key events are counted but get no line of their own. Returning false here, as in the other
	// handlers, leaves the event to the rest of Slate.
	++KeyDowns;
	return false;
}

bool FSkarvelPointerDiagnostics::HandleKeyUpEvent(FSlateApplication& /*SlateApp*/, const FKeyEvent& /*InKeyEvent*/)
{
	++KeyUps;
	return false;
}

bool FSkarvelPointerDiagnostics::HandleMouseButtonDownEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent)
{
	++MouseDowns;
	LogEvent(TEXT("down"), SlateApp, MouseEvent);
	return false;
}

bool FSkarvelPointerDiagnostics::HandleMouseButtonUpEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent)
{
	++MouseUps;
	LogEvent(TEXT("up"), SlateApp, MouseEvent);
	return false;
}

bool FSkarvelPointerDiagnostics::HandleMouseButtonDoubleClickEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent)
{
	// Slate reports the second press of a double click through this handler instead of the normal
	// down handler. Counting it as a press keeps downs and ups comparable.
	++MouseDowns;
	LogEvent(TEXT("double"), SlateApp, MouseEvent);
	return false;
}

// Shows the event's position beside Slate's cursor position, so a cursor that lags behind or sits
// elsewhere is visible in a single line.
void FSkarvelPointerDiagnostics::LogEvent(const TCHAR* Phase, FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) const
{
	const FVector2D Event = MouseEvent.GetScreenSpacePosition();
	const FVector2D Cursor = SlateApp.GetCursorPos();
	UE_LOG(LogTemp, Display, TEXT("SKARVEL_POINTER_EVENT phase=%s event=%.1f,%.1f cursor=%.1f,%.1f focus_type=%s active=%d"),
		Phase, Event.X, Event.Y, Cursor.X, Cursor.Y, *FocusTypeName(SlateApp), SlateApp.IsActive() ? 1 : 0);
}
