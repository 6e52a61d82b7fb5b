/*
 * Turns input events into key state that the game can poll during a frame. InputEvent sorts each
 * event by type into held keys, per-frame press and release sets, last reported axis values or
 * per-frame sums, and GetKeyValue reads them back. EndFrame has to run after the game has read the
 * state.
 */
#include "Engine/Input/PlayerInput.h"

IMPLEMENT_VELMORA_CLASS(UPlayerInput, "/Script/Engine") {}

namespace
{
bool IsMouseAxis(const FKey& Key)
{
	return Key == EKeys::MouseX || Key == EKeys::MouseY || Key == EKeys::MouseWheelAxis;
}
} // namespace

void UPlayerInput::InputEvent(const FGameInputEvent& Event)
{
	switch (Event.Type)
	{
	case EGameInputEventType::KeyDown:
		// A repeat is the key still held.
		if (!Event.bIsRepeat) Press(Event.Key);
		break;
	case EGameInputEventType::KeyUp: Release(Event.Key); break;
	case EGameInputEventType::Analog:
		if (IsMouseAxis(Event.Key))
			AddFrameAxis(Event.Key, Event.AnalogValue);
		else if (Event.Key.IsAxis())
			AxisValues.Add(Event.Key, Event.AnalogValue);
		break;
	case EGameInputEventType::MouseMove:
		// Screen y grows downwards, the mouse axis upwards.
		AddFrameAxis(EKeys::MouseX, float(Event.CursorDelta.X));
		AddFrameAxis(EKeys::MouseY, float(-Event.CursorDelta.Y));
		break;
	case EGameInputEventType::MouseWheel:
		AddFrameAxis(EKeys::MouseWheelAxis, Event.AnalogValue);
		// Pressing and releasing at once leaves the key in both JustPressed and JustReleased but
		// out of HeldKeys.
		Press(Event.Key);
		Release(Event.Key);
		break;
	}
}

void UPlayerInput::Press(const FKey& Key)
{
	if (!Key.IsValid() || Key.IsAxis()) return;
	if (HeldKeys.Contains(Key)) return;
	HeldKeys.Add(Key);
	JustPressed.Add(Key);
}

void UPlayerInput::Release(const FKey& Key)
{
	// Only a key that was held counts, so a stray key-up reports no release.
	if (HeldKeys.Remove(Key) > 0) JustReleased.Add(Key);
}

void UPlayerInput::EndFrame()
{
	JustPressed.Reset();
	JustReleased.Reset();
	FrameAxisValues.Reset();
}

float UPlayerInput::GetKeyValue(const FKey& Key) const
{
	if (!Key.IsAxis()) return IsPressed(Key) ? 1.f : 0.f;
	if (!IsMouseAxis(Key)) return AxisValues.FindRef(Key);
	// Moves of 3 and 4 pixels sum to 7, which a sensitivity of 0.5 turns into 3.5; the wheel stays
	// unscaled.
	const float Value = FrameAxisValues.FindRef(Key);
	if (Key == EKeys::MouseX) return Value * MouseSensitivityX;
	if (Key == EKeys::MouseY) return Value * MouseSensitivityY;
	return Value;
}

void UPlayerInput::SetMouseSensitivity(float SensitivityX, float SensitivityY)
{
	MouseSensitivityX = SensitivityX;
	MouseSensitivityY = SensitivityY;
}
