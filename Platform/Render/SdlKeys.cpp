/*
 * Translates SDL's input codes into engine keys without keeping any state. Keyboard keys are found
 * by arithmetic where SDL numbers them in a row, and by a table search otherwise; mouse and
 * controller controls go through switches. A trigger has two keys, one for its analog value and
 * one for its button form, so a caller asks for both. Whatever is not covered comes back as an
 * invalid key, which callers must test before queueing.
 */
#include "Render/SdlKeys.h"

#include <algorithm>

namespace
{
// One row of the search table. The names are literals, so the pointers stay valid for the whole
// run.
struct FScancodeName
{
	SDL_Scancode Scancode;
	const TCHAR* Name;
};

// Letters and digits follow from their runs in SDL's order; these are the rest.
const FScancodeName ScancodeNames[] = {
	{SDL_SCANCODE_RETURN, TEXT("Enter")},
	{SDL_SCANCODE_ESCAPE, TEXT("Escape")},
	{SDL_SCANCODE_BACKSPACE, TEXT("BackSpace")},
	{SDL_SCANCODE_TAB, TEXT("Tab")},
	{SDL_SCANCODE_SPACE, TEXT("SpaceBar")},
	{SDL_SCANCODE_MINUS, TEXT("Hyphen")},
	{SDL_SCANCODE_EQUALS, TEXT("Equals")},
	{SDL_SCANCODE_LEFTBRACKET, TEXT("LeftBracket")},
	{SDL_SCANCODE_RIGHTBRACKET, TEXT("RightBracket")},
	{SDL_SCANCODE_BACKSLASH, TEXT("Backslash")},
	{SDL_SCANCODE_SEMICOLON, TEXT("Semicolon")},
	{SDL_SCANCODE_APOSTROPHE, TEXT("Apostrophe")},
	{SDL_SCANCODE_GRAVE, TEXT("Tilde")},
	{SDL_SCANCODE_COMMA, TEXT("Comma")},
	{SDL_SCANCODE_PERIOD, TEXT("Period")},
	{SDL_SCANCODE_SLASH, TEXT("Slash")},
	{SDL_SCANCODE_CAPSLOCK, TEXT("CapsLock")},
	{SDL_SCANCODE_PAUSE, TEXT("Pause")},
	{SDL_SCANCODE_INSERT, TEXT("Insert")},
	{SDL_SCANCODE_HOME, TEXT("Home")},
	{SDL_SCANCODE_PAGEUP, TEXT("PageUp")},
	{SDL_SCANCODE_DELETE, TEXT("Delete")},
	{SDL_SCANCODE_END, TEXT("End")},
	{SDL_SCANCODE_PAGEDOWN, TEXT("PageDown")},
	{SDL_SCANCODE_RIGHT, TEXT("Right")},
	{SDL_SCANCODE_LEFT, TEXT("Left")},
	{SDL_SCANCODE_DOWN, TEXT("Down")},
	{SDL_SCANCODE_UP, TEXT("Up")},
	{SDL_SCANCODE_KP_DIVIDE, TEXT("Divide")},
	{SDL_SCANCODE_KP_MULTIPLY, TEXT("Multiply")},
	{SDL_SCANCODE_KP_MINUS, TEXT("Subtract")},
	{SDL_SCANCODE_KP_PLUS, TEXT("Add")},
	{SDL_SCANCODE_KP_ENTER, TEXT("Enter")},
	{SDL_SCANCODE_KP_PERIOD, TEXT("Decimal")},
	{SDL_SCANCODE_KP_0, TEXT("NumPadZero")},
	{SDL_SCANCODE_LCTRL, TEXT("LeftControl")},
	{SDL_SCANCODE_LSHIFT, TEXT("LeftShift")},
	{SDL_SCANCODE_LALT, TEXT("LeftAlt")},
	{SDL_SCANCODE_LGUI, TEXT("LeftCommand")},
	{SDL_SCANCODE_RCTRL, TEXT("RightControl")},
	{SDL_SCANCODE_RSHIFT, TEXT("RightShift")},
	{SDL_SCANCODE_RALT, TEXT("RightAlt")},
	{SDL_SCANCODE_RGUI, TEXT("RightCommand")},
};

// In SDL's order, where 0 comes after 9, so Zero is last. The index is the distance from the 1
// key: the 5 key gives index 4, Five.
const TCHAR* const DigitNames[] = {TEXT("One"), TEXT("Two"), TEXT("Three"), TEXT("Four"), TEXT("Five"), TEXT("Six"),
	TEXT("Seven"), TEXT("Eight"), TEXT("Nine"), TEXT("Zero")};
// Runs from 1 to 9 only; the keypad's zero is found in the table above.
const TCHAR* const NumPadNames[] = {TEXT("NumPadOne"), TEXT("NumPadTwo"), TEXT("NumPadThree"), TEXT("NumPadFour"),
	TEXT("NumPadFive"), TEXT("NumPadSix"), TEXT("NumPadSeven"), TEXT("NumPadEight"), TEXT("NumPadNine")};
} // namespace

FKey FSdlKeys::FromScancode(SDL_Scancode Scancode)
{
	// Counts from A, so the fourth scancode of the run gives the letter D. The name follows the
	// key's place, not the character the layout prints on it.
	if (Scancode >= SDL_SCANCODE_A && Scancode <= SDL_SCANCODE_Z)
	{
		const TCHAR Letter[2] = {TCHAR(u'A' + (Scancode - SDL_SCANCODE_A)), 0};
		return FKey(Letter);
	}
	// The bounds look reversed but are not: the scancode of 0 is the highest of the ten.
	if (Scancode >= SDL_SCANCODE_1 && Scancode <= SDL_SCANCODE_0) return FKey(DigitNames[Scancode - SDL_SCANCODE_1]);
	if (Scancode >= SDL_SCANCODE_F1 && Scancode <= SDL_SCANCODE_F12)
	{
		// One is added because the run starts at F1: an offset of 4 gives F5.
		return FKey(FString::Printf(TEXT("F%d"), int32(Scancode - SDL_SCANCODE_F1) + 1));
	}
	if (Scancode >= SDL_SCANCODE_KP_1 && Scancode <= SDL_SCANCODE_KP_9) return FKey(NumPadNames[Scancode - SDL_SCANCODE_KP_1]);
	// Reached only by keys outside the runs. Both Enter keys have the same name here, so bindings
	// cannot tell them apart. A key missing from the table, such as Print Screen, falls through to
	// the invalid key.
	for (const FScancodeName& Entry : ScancodeNames)
	{
		if (Entry.Scancode == Scancode) return FKey(Entry.Name);
	}
	return FKey();
}

// Takes SDL's own button numbers, where middle is 2 and right is 3, not the native layer's.
FKey FSdlKeys::FromMouseButton(uint8 Button)
{
	switch (Button)
	{
	case SDL_BUTTON_LEFT: return EKeys::LeftMouseButton;
	case SDL_BUTTON_RIGHT: return EKeys::RightMouseButton;
	case SDL_BUTTON_MIDDLE: return EKeys::MiddleMouseButton;
	case SDL_BUTTON_X1: return EKeys::ThumbMouseButton;
	case SDL_BUTTON_X2: return EKeys::ThumbMouseButton2;
	default: return FKey();
	}
}

// Face buttons are named by their place on the pad, so A becomes the bottom one and Y the top one.
// The stick entries mean pressing the stick down, not moving it. Buttons without a case, the guide
// button among them, give an invalid key.
FKey FSdlKeys::FromControllerButton(SDL_GameControllerButton Button)
{
	switch (Button)
	{
	case SDL_CONTROLLER_BUTTON_A: return EKeys::Gamepad_FaceButton_Bottom;
	case SDL_CONTROLLER_BUTTON_B: return EKeys::Gamepad_FaceButton_Right;
	case SDL_CONTROLLER_BUTTON_X: return EKeys::Gamepad_FaceButton_Left;
	case SDL_CONTROLLER_BUTTON_Y: return EKeys::Gamepad_FaceButton_Top;
	case SDL_CONTROLLER_BUTTON_BACK: return EKeys::Gamepad_Special_Left;
	case SDL_CONTROLLER_BUTTON_START: return EKeys::Gamepad_Special_Right;
	case SDL_CONTROLLER_BUTTON_LEFTSTICK: return EKeys::Gamepad_LeftThumbstick;
	case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return EKeys::Gamepad_RightThumbstick;
	case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return EKeys::Gamepad_LeftShoulder;
	case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return EKeys::Gamepad_RightShoulder;
	case SDL_CONTROLLER_BUTTON_DPAD_UP: return EKeys::Gamepad_DPad_Up;
	case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return EKeys::Gamepad_DPad_Down;
	case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return EKeys::Gamepad_DPad_Left;
	case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return EKeys::Gamepad_DPad_Right;
	default: return FKey();
	}
}

// For triggers this is the analog key; the matching button key comes from TriggerButton.
FKey FSdlKeys::FromControllerAxis(SDL_GameControllerAxis Axis)
{
	switch (Axis)
	{
	case SDL_CONTROLLER_AXIS_LEFTX: return EKeys::Gamepad_LeftX;
	case SDL_CONTROLLER_AXIS_LEFTY: return EKeys::Gamepad_LeftY;
	case SDL_CONTROLLER_AXIS_RIGHTX: return EKeys::Gamepad_RightX;
	case SDL_CONTROLLER_AXIS_RIGHTY: return EKeys::Gamepad_RightY;
	case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return EKeys::Gamepad_LeftTriggerAxis;
	case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return EKeys::Gamepad_RightTriggerAxis;
	default: return FKey();
	}
}

// Invalid for the stick axes, which is how the input code knows that an axis has no button form.
FKey FSdlKeys::TriggerButton(SDL_GameControllerAxis Axis)
{
	if (Axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) return EKeys::Gamepad_LeftTrigger;
	if (Axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return EKeys::Gamepad_RightTrigger;
	return FKey();
}

float FSdlKeys::AxisValue(SDL_GameControllerAxis Axis, int16 Raw)
{
	// The range of int16 is uneven: -32768 divided by 32767 falls slightly below -1, so the clamp
	// brings it back to exactly -1.
	const float Value = std::clamp(float(Raw) / 32767.f, -1.f, 1.f);
	const bool bVertical = Axis == SDL_CONTROLLER_AXIS_LEFTY || Axis == SDL_CONTROLLER_AXIS_RIGHTY;
	// A stick pushed fully up reads -32768 in SDL and comes out as 1. Sideways axes and triggers
	// keep their sign.
	return bVertical ? -Value : Value;
}
