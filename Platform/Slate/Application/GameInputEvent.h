#pragma once
// What the widget application hands to the game: the input no widget
// handled, in order, to the sink the player controller side installs.

#include "Core/Function.h"
#include "Core/Math/Vector2D.h"
#include "Slate/Input/Key.h"

enum class EGameInputEventType : uint8
{
	// A key or mouse button went down (Key), or repeats (bIsRepeat).
	KeyDown,
	KeyUp,
	// A stick, trigger or mouse axis (Key) has the value AnalogValue.
	Analog,
	// The pointer moved to ScreenPosition by CursorDelta.
	MouseMove,
	// One wheel step or more: Key is MouseScrollUp or MouseScrollDown, AnalogValue the signed steps.
	MouseWheel,
};

struct FGameInputEvent
{
	EGameInputEventType Type = EGameInputEventType::KeyDown;
	FKey Key;
	float AnalogValue = 0;
	// Desktop pixels, the pointer's position when the event happened.
	FVector2D ScreenPosition;
	FVector2D CursorDelta;
	bool bIsRepeat = false;
};

using FGameInputSink = TFunction<void(const FGameInputEvent&)>;
