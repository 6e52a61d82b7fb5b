#pragma once
// Stand-in for the engine's player input object: the key state of one
// player controller as the game sees it, and the mouse sensitivity. It is
// fed with the input the widget layer leaves to the game (GameInputEvent.h)
// and ends each frame after the world has ticked, which forgets that
// frame's presses, releases and mouse movement.

#include "Core/Map.h"
#include "CoreUObject/Object.h"
#include "Slate/Application/GameInputEvent.h"

// Keys are the engine's keys; an invalid key is never down and reads 0.
// The wheel's MouseScrollUp and MouseScrollDown are pressed and released
// within their frame, never held. Mouse axes (MouseX right, MouseY up,
// MouseWheelAxis) sum the frame's movement in pixels and wheel steps;
// gamepad axes keep the last value reported.
class UPlayerInput : public UObject
{
	DECLARE_VELMORA_CLASS(UPlayerInput, UObject)
public:
	void InputEvent(const FGameInputEvent& Event);
	void EndFrame();

	bool IsPressed(const FKey& Key) const { return HeldKeys.Contains(Key); }
	bool WasJustPressed(const FKey& Key) const { return JustPressed.Contains(Key); }
	bool WasJustReleased(const FKey& Key) const { return JustReleased.Contains(Key); }
	// An axis's value (MouseX and MouseY times the sensitivity); 1 or 0 for
	// a key or button, held or not.
	float GetKeyValue(const FKey& Key) const;

	// For both mouse axes.
	void SetMouseSensitivity(float Sensitivity) { SetMouseSensitivity(Sensitivity, Sensitivity); }
	void SetMouseSensitivity(float SensitivityX, float SensitivityY);
	float GetMouseSensitivityX() const { return MouseSensitivityX; }
	float GetMouseSensitivityY() const { return MouseSensitivityY; }

private:
	TSet<FKey> HeldKeys;
	TSet<FKey> JustPressed;
	TSet<FKey> JustReleased;
	// Gamepad axes, kept across frames.
	TMap<FKey, float> AxisValues;
	// Mouse axes, summed over the frame.
	TMap<FKey, float> FrameAxisValues;
	float MouseSensitivityX = 1.f;
	float MouseSensitivityY = 1.f;

	void Press(const FKey& Key);
	void Release(const FKey& Key);
	void AddFrameAxis(const FKey& Axis, float Value) { FrameAxisValues.FindOrAdd(Axis) += Value; }
};
