/*
 * Feeds the shared FNativeState that FNativeInput reads and in which FNativeMouseMonitor keeps its
 * handlers. The setters write single values, while DispatchMouseEvent plays a whole event: it
 * updates the buttons and the pointer first and calls the monitors afterwards, so a handler that
 * asks FNativeInput sees the state after the event.
 */
#include "Native/HeadlessNative.h"

#include "Native/NativeInput.h"
#include "Native/NativeState_Local.h"

namespace
{
// The button an event presses (+1) or releases (-1), 0 for moves and drags.
int32 PressDirection(ENativeMouseEventType Type)
{
	switch (Type)
	{
	case ENativeMouseEventType::LeftMouseDown:
	case ENativeMouseEventType::RightMouseDown:
	case ENativeMouseEventType::OtherMouseDown: return 1;
	case ENativeMouseEventType::LeftMouseUp:
	case ENativeMouseEventType::RightMouseUp:
	case ENativeMouseEventType::OtherMouseUp: return -1;
	default: return 0;
	}
}
} // namespace

void FHeadlessNative::SetApplicationActive(bool bActive)
{
	FNativeState::Get().bApplicationActive = bActive;
}

void FHeadlessNative::AddWindow(int64 WindowNumber, const FVector2D& Origin)
{
	FNativeState::Get().WindowOrigins.Add(WindowNumber, Origin);
}

void FHeadlessNative::RemoveWindow(int64 WindowNumber)
{
	FNativeState::Get().WindowOrigins.Remove(WindowNumber);
}

void FHeadlessNative::SetMainDisplayHeight(double Height)
{
	FNativeState::Get().MainDisplayHeight = Height;
}

void FHeadlessNative::SetPressedMouseButtons(int32 Mask)
{
	FNativeState::Get().PressedButtons = Mask;
}

void FHeadlessNative::SetMouseLocation(const FVector2D& Screen)
{
	FNativeState::Get().MouseLocation = Screen;
}

void FHeadlessNative::DispatchMouseEvent(const FNativeMouseEvent& Event)
{
	FNativeState& State = FNativeState::Get();
	const int32 Direction = PressDirection(Event.Type);
	// Stopping at button 30 keeps the shift out of the sign bit, so a press cannot make the mask
	// negative. An event with a button outside the range still reaches the monitors.
	if (Direction != 0 && Event.Button >= 0 && Event.Button < 31)
	{
		const int32 Bit = 1 << Event.Button;
		// With left held (mask 1), pressing button 1 sets bit 2 and gives 3; releasing left then
		// leaves 2.
		State.PressedButtons = Direction > 0 ? (State.PressedButtons | Bit) : (State.PressedButtons & ~Bit);
	}
	FVector2D Screen;
	if (FNativeInput::ConvertWindowToScreen(Event.WindowNumber, Event.LocationInWindow, Screen)) State.MouseLocation = Screen;

	// A copy: handlers may add or remove monitors.
	const TArray<FNativeState::FMonitor> Monitors = State.Monitors;
	for (const FNativeState::FMonitor& Monitor : Monitors)
	{
		if ((Monitor.EventMask & NativeMouseEventMask(Event.Type)) == 0) continue;
		// The copy still holds monitors that an earlier handler removed, so the live list is asked
		// by handle. A monitor added during this event is not in the copy and first sees the next
		// one.
		const bool bStillInstalled = State.Monitors.ContainsByPredicate(
			[&Monitor](const FNativeState::FMonitor& Other) { return Other.Handle == Monitor.Handle; });
		if (bStillInstalled && Monitor.Handler) Monitor.Handler(Event);
	}
}

void FHeadlessNative::Reset()
{
	// Handles keep counting, so a stale one never removes a later monitor.
	FNativeState& State = FNativeState::Get();
	const FNativeMonitorHandle LastHandle = State.LastHandle;
	// Assigns into the one shared object, so references obtained from Get stay valid.
	State = FNativeState();
	State.LastHandle = LastHandle;
}
