/*
 * Drives the native mouse, window and main-thread layer through its headless backend, with no real
 * window or device. A test sets up windows, activation and display height, dispatches made-up
 * mouse events, and then reads the result through monitors or input queries. The final test covers
 * running work on the main thread from that thread itself and from another one.
 */
#include "Native/HeadlessNative.h"
#include "Native/NativeInput.h"
#include "Native/NativeMainThread.h"
#include "Native/NativeMouseMonitor.h"

#include "Core/Array.h"
#include "Core/Async/TaskGraph.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
// The headless state is shared by all tests, so it is reset on both sides of each one. This also
// clears monitors a test leaves installed.
class FNativeTest : public ::testing::Test
{
protected:
	void SetUp() override { FHeadlessNative::Reset(); }
	void TearDown() override { FHeadlessNative::Reset(); }

	// The default window 7 matches the number the tests pass to AddWindow; window 0 makes an event
	// that belongs to no window.
	static FNativeMouseEvent Event(ENativeMouseEventType Type, int32 Button = 0, int64 Window = 7)
	{
		FNativeMouseEvent Result;
		Result.Type = Type;
		Result.Button = Button;
		Result.WindowNumber = Window;
		Result.LocationInWindow = FVector2D(10, 20);
		return Result;
	}
};
} // namespace

TEST_F(FNativeTest, MonitorsGetTheirEventTypesUntilRemoved)
{
	EXPECT_EQ(FNativeMouseMonitor::NumInstalled(), 0);
	TArray<ENativeMouseEventType> Seen;
	// The callback writes to Seen by reference, so the monitor must be removed before Seen goes
	// out of scope.
	const FNativeMonitorHandle Handle = FNativeMouseMonitor::Add(
		NativeMouseEventMask(ENativeMouseEventType::LeftMouseDown) | NativeMouseEventMask(ENativeMouseEventType::MouseMoved),
		[&Seen](const FNativeMouseEvent& Native) { Seen.Add(Native.Type); });
	EXPECT_NE(Handle, 0u);
	EXPECT_EQ(FNativeMouseMonitor::NumInstalled(), 1);

	FHeadlessNative::DispatchMouseEvent(Event(ENativeMouseEventType::LeftMouseDown));
	FHeadlessNative::DispatchMouseEvent(Event(ENativeMouseEventType::RightMouseDown, 1));
	FHeadlessNative::DispatchMouseEvent(Event(ENativeMouseEventType::MouseMoved, 0, 0));
	// The right press is outside the mask and is dropped, while the move is delivered although its
	// window number is 0.
	EXPECT_EQ(Seen, (TArray<ENativeMouseEventType>{ENativeMouseEventType::LeftMouseDown, ENativeMouseEventType::MouseMoved}));

	EXPECT_TRUE(FNativeMouseMonitor::Remove(Handle));
	EXPECT_FALSE(FNativeMouseMonitor::Remove(Handle));
	FHeadlessNative::DispatchMouseEvent(Event(ENativeMouseEventType::LeftMouseDown));
	EXPECT_EQ(Seen.Num(), 2);
	EXPECT_EQ(FNativeMouseMonitor::NumInstalled(), 0);
}

TEST_F(FNativeTest, AMonitorRemovedDuringAnEventGetsNoCall)
{
	int32 SecondCalls = 0;
	FNativeMonitorHandle Second = 0;
	// The handle is captured by reference because it is only known after the second Add. The first
	// monitor runs first and removes the second in the middle of the dispatch, so the second must
	// be skipped even though it was installed when the event began.
	FNativeMouseMonitor::Add(AllNativeMouseEvents, [&Second](const FNativeMouseEvent&) { FNativeMouseMonitor::Remove(Second); });
	Second = FNativeMouseMonitor::Add(AllNativeMouseEvents, [&SecondCalls](const FNativeMouseEvent&) { ++SecondCalls; });
	FHeadlessNative::DispatchMouseEvent(Event(ENativeMouseEventType::OtherMouseDragged, 2));
	EXPECT_EQ(SecondCalls, 0);
	EXPECT_EQ(FNativeMouseMonitor::NumInstalled(), 1);
}

TEST_F(FNativeTest, PressedButtonsAreMinusOneWhileInactiveOrWithoutWindow)
{
	// The pressed state is stored at once but reported only when the application is active and has
	// a window; until then the answer is -1, which differs from 0 for no button.
	FHeadlessNative::SetPressedMouseButtons(1);
	EXPECT_EQ(FNativeInput::GetPressedMouseButtons(), -1);
	FHeadlessNative::SetApplicationActive(true);
	EXPECT_EQ(FNativeInput::GetPressedMouseButtons(), -1);
	FHeadlessNative::AddWindow(7, FVector2D(100, 50));
	EXPECT_EQ(FNativeInput::GetPressedMouseButtons(), 1);

	FHeadlessNative::DispatchMouseEvent(Event(ENativeMouseEventType::RightMouseDown, 1));
	FHeadlessNative::DispatchMouseEvent(Event(ENativeMouseEventType::OtherMouseDown, 3));
	FHeadlessNative::DispatchMouseEvent(Event(ENativeMouseEventType::LeftMouseUp, 0));
	// Bit n stands for button n. Starting from 0b0001, the right press adds bit 1, button 3 adds
	// bit 3 and the left release clears bit 0.
	EXPECT_EQ(FNativeInput::GetPressedMouseButtons(), 0b1010);

	FHeadlessNative::SetApplicationActive(false);
	EXPECT_EQ(FNativeInput::GetPressedMouseButtons(), -1);
	// Active again, so the -1 that follows comes from the missing window alone.
	FHeadlessNative::SetApplicationActive(true);
	FHeadlessNative::RemoveWindow(7);
	EXPECT_EQ(FNativeInput::GetPressedMouseButtons(), -1);
}

TEST_F(FNativeTest, PositionsConvertBetweenWindowScreenAndDesktop)
{
	FHeadlessNative::AddWindow(7, FVector2D(100, 50));
	FVector2D Screen;
	ASSERT_TRUE(FNativeInput::ConvertWindowToScreen(7, FVector2D(10, 20), Screen));
	// The window's origin is added to the position: 100 + 10 and 50 + 20.
	EXPECT_EQ(Screen, FVector2D(110, 70));
	EXPECT_FALSE(FNativeInput::ConvertWindowToScreen(8, FVector2D(10, 20), Screen));

	FHeadlessNative::DispatchMouseEvent(Event(ENativeMouseEventType::MouseMoved));
	EXPECT_EQ(FNativeInput::GetMouseLocation(), FVector2D(110, 70));
	// An event of no window leaves the location where it was.
	FHeadlessNative::DispatchMouseEvent(Event(ENativeMouseEventType::MouseMoved, 0, 0));
	EXPECT_EQ(FNativeInput::GetMouseLocation(), FVector2D(110, 70));

	FHeadlessNative::SetMainDisplayHeight(800);
	// The two systems count Y from opposite edges, so Y becomes 800 - 70 = 730 and X stays. The
	// same subtraction leads back.
	EXPECT_EQ(FNativeInput::ScreenToDesktop(FVector2D(110, 70)), FVector2D(110, 730));
	EXPECT_EQ(FNativeInput::DesktopToScreen(FVector2D(110, 730)), FVector2D(110, 70));
}

TEST_F(FNativeTest, MainThreadWorkRunsInlineOrWaitsForTheGameThread)
{
	bool bRan = false;
	// On the main thread the work must run inside the call, since nobody else would run a queued
	// task while this thread waits.
	FNativeMainThread::RunAndWait([&bRan]() { bRan = FNativeMainThread::IsMainThread(); });
	EXPECT_TRUE(bRan);

	std::atomic<bool> bWorkRanOnMain{false};
	std::atomic<bool> bCallerDone{false};
	// The caller blocks until the main thread has run its work, so this thread keeps running
	// pending tasks until the flag is set. Joining first would leave both threads waiting for each
	// other.
	std::thread Caller([&]() {
		FNativeMainThread::RunAndWait([&]() { bWorkRanOnMain = FNativeMainThread::IsMainThread(); });
		bCallerDone = true;
	});
	while (!bCallerDone) FGameThreadTasks::RunPending();
	Caller.join();
	EXPECT_TRUE(bWorkRanOnMain);
}
