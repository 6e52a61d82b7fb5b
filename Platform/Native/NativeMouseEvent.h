#pragma once
// Stand-in for a native mouse event of the desktop's own event system, as a
// native event monitor sees it before the engine does. The type numbers are
// the native system's, so diagnostic lines can print them as they are.

#include "Core/Math/Vector2D.h"

enum class ENativeMouseEventType : int32
{
	LeftMouseDown = 1,
	LeftMouseUp = 2,
	RightMouseDown = 3,
	RightMouseUp = 4,
	MouseMoved = 5,
	LeftMouseDragged = 6,
	RightMouseDragged = 7,
	OtherMouseDown = 25,
	OtherMouseUp = 26,
	OtherMouseDragged = 27,
};

// The bit of a type in a monitor's event mask.
constexpr uint64 NativeMouseEventMask(ENativeMouseEventType Type)
{
	return uint64(1) << uint32(Type);
}

// Every type above.
inline constexpr uint64 AllNativeMouseEvents = NativeMouseEventMask(ENativeMouseEventType::LeftMouseDown)
	| NativeMouseEventMask(ENativeMouseEventType::LeftMouseUp) | NativeMouseEventMask(ENativeMouseEventType::RightMouseDown)
	| NativeMouseEventMask(ENativeMouseEventType::RightMouseUp) | NativeMouseEventMask(ENativeMouseEventType::MouseMoved)
	| NativeMouseEventMask(ENativeMouseEventType::LeftMouseDragged)
	| NativeMouseEventMask(ENativeMouseEventType::RightMouseDragged) | NativeMouseEventMask(ENativeMouseEventType::OtherMouseDown)
	| NativeMouseEventMask(ENativeMouseEventType::OtherMouseUp) | NativeMouseEventMask(ENativeMouseEventType::OtherMouseDragged);

struct FNativeMouseEvent
{
	ENativeMouseEventType Type = ENativeMouseEventType::MouseMoved;
	// 0 when the event belongs to no window of the program.
	int64 WindowNumber = 0;
	// In the window's own coordinates: origin at its bottom left, y up.
	FVector2D LocationInWindow;
	// 0 left, 1 right, 2 and up the further buttons.
	int32 Button = 0;

	bool HasWindow() const { return WindowNumber != 0; }
};
