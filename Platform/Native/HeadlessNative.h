#pragma once
// The native layer of a run without a desktop: tests (and later the window)
// set what it reports and feed native mouse events to the installed monitors.

#include "Native/NativeMouseEvent.h"

// It starts inactive, without windows, with a main display 720 pixels high.
// Main thread only.
class FHeadlessNative
{
public:
	static void SetApplicationActive(bool bActive);
	// Origin: the window's bottom-left corner in native screen coordinates.
	static void AddWindow(int64 WindowNumber, const FVector2D& Origin);
	static void RemoveWindow(int64 WindowNumber);
	// The main display's height, which turns native screen into desktop coordinates.
	static void SetMainDisplayHeight(double Height);
	static void SetPressedMouseButtons(int32 Mask);
	static void SetMouseLocation(const FVector2D& Screen);

	// As the native layer does: presses and releases update the pressed
	// buttons, an event in a known window moves the mouse location, and every
	// monitor whose mask has the type gets the event.
	static void DispatchMouseEvent(const FNativeMouseEvent& Event);

	// Back to the start state; monitors are removed.
	static void Reset();
};
