#pragma once
// Stand-in for the engine's input pre-processor: registered with the widget
// application, it sees every input event before any widget or the game does.
// Returning true swallows the event; pressed mouse buttons are still tracked.

#include "Core/SharedPointer.h"
#include "Slate/Input/Events.h"

class FSlateApplication;
class ICursor;

class IInputProcessor
{
public:
	virtual ~IInputProcessor() = default;

	// Once per widget tick, before the widgets.
	virtual void Tick(const float /*DeltaTime*/, FSlateApplication& /*SlateApp*/, TSharedRef<ICursor> /*Cursor*/) {}

	virtual bool HandleKeyDownEvent(FSlateApplication&, const FKeyEvent&) { return false; }
	virtual bool HandleKeyUpEvent(FSlateApplication&, const FKeyEvent&) { return false; }
	virtual bool HandleAnalogInputEvent(FSlateApplication&, const FAnalogInputEvent&) { return false; }
	virtual bool HandleMouseMoveEvent(FSlateApplication&, const FPointerEvent&) { return false; }
	virtual bool HandleMouseButtonDownEvent(FSlateApplication&, const FPointerEvent&) { return false; }
	virtual bool HandleMouseButtonUpEvent(FSlateApplication&, const FPointerEvent&) { return false; }
	virtual bool HandleMouseButtonDoubleClickEvent(FSlateApplication&, const FPointerEvent&) { return false; }
	// There are no gestures here; the gesture event is always null.
	virtual bool HandleMouseWheelOrGestureEvent(
		FSlateApplication&, const FPointerEvent& /*WheelEvent*/, const FPointerEvent* /*GestureEvent*/)
	{
		return false;
	}

	virtual const TCHAR* GetDebugName() const { return TEXT("Unnamed"); }
};
