/*
 * Checks the mapping from SDL input codes to engine keys: scancodes, mouse buttons, controller
 * buttons and axes, and the scaling of raw axis values. The first test walks a table of scancodes
 * and compares key names as text. The second compares with key constants directly, then checks the
 * numbers an axis yields. The mapping is called through static functions, so no window or SDL
 * start-up is needed.
 */
#include "Render/SdlKeys.h"

#include "ExactText.h"

#include <gtest/gtest.h>

namespace
{
TEST(SdlKeys, ScancodesGiveTheEngineKeyNames)
{
	const struct
	{
		SDL_Scancode Scancode;
		const TCHAR* Name;
	} Cases[] = {
		{SDL_SCANCODE_A, TEXT("A")},
		{SDL_SCANCODE_Z, TEXT("Z")},
		{SDL_SCANCODE_1, TEXT("One")},
		{SDL_SCANCODE_0, TEXT("Zero")},
		{SDL_SCANCODE_F1, TEXT("F1")},
		{SDL_SCANCODE_F12, TEXT("F12")},
		{SDL_SCANCODE_SPACE, TEXT("SpaceBar")},
		{SDL_SCANCODE_RETURN, TEXT("Enter")},
		{SDL_SCANCODE_ESCAPE, TEXT("Escape")},
		{SDL_SCANCODE_BACKSPACE, TEXT("BackSpace")},
		{SDL_SCANCODE_LSHIFT, TEXT("LeftShift")},
		{SDL_SCANCODE_RALT, TEXT("RightAlt")},
		{SDL_SCANCODE_GRAVE, TEXT("Tilde")},
		{SDL_SCANCODE_KP_0, TEXT("NumPadZero")},
		{SDL_SCANCODE_KP_9, TEXT("NumPadNine")},
		{SDL_SCANCODE_UP, TEXT("Up")},
	};
	for (const auto& Case : Cases)
	{
		// Validity is checked apart from the name, so a scancode with no mapping shows up as such.
		const FKey Key = FSdlKeys::FromScancode(Case.Scancode);
		EXPECT_TRUE(Key.IsValid()) << Case.Scancode;
		EXPECT_TEXT_EQ(Key.ToString(), FString(Case.Name));
	}
	// A scancode without an engine key gives an invalid key, not a substitute.
	EXPECT_FALSE(FSdlKeys::FromScancode(SDL_SCANCODE_APPLICATION).IsValid());
}

TEST(SdlKeys, MouseAndControllerControls)
{
	EXPECT_EQ(FSdlKeys::FromMouseButton(SDL_BUTTON_LEFT), EKeys::LeftMouseButton);
	EXPECT_EQ(FSdlKeys::FromMouseButton(SDL_BUTTON_RIGHT), EKeys::RightMouseButton);
	EXPECT_EQ(FSdlKeys::FromMouseButton(SDL_BUTTON_X2), EKeys::ThumbMouseButton2);
	EXPECT_EQ(FSdlKeys::FromControllerButton(SDL_CONTROLLER_BUTTON_A), EKeys::Gamepad_FaceButton_Bottom);
	EXPECT_EQ(FSdlKeys::FromControllerButton(SDL_CONTROLLER_BUTTON_START), EKeys::Gamepad_Special_Right);
	EXPECT_EQ(FSdlKeys::FromControllerAxis(SDL_CONTROLLER_AXIS_LEFTY), EKeys::Gamepad_LeftY);
	EXPECT_EQ(FSdlKeys::TriggerButton(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), EKeys::Gamepad_RightTrigger);
	// A stick axis has no button form, so it gives an invalid key.
	EXPECT_FALSE(FSdlKeys::TriggerButton(SDL_CONTROLLER_AXIS_LEFTX).IsValid());
	// Up on a stick is positive, as the engine counts it; SDL counts down.
	EXPECT_FLOAT_EQ(FSdlKeys::AxisValue(SDL_CONTROLLER_AXIS_LEFTY, -32768), 1.f);
	// The raw range is lopsided, -32768 to 32767, yet both ends must reach full deflection: 32767
	// / 32768 is about 0.99997 and would fail here.
	EXPECT_FLOAT_EQ(FSdlKeys::AxisValue(SDL_CONTROLLER_AXIS_LEFTX, 32767), 1.f);
	EXPECT_FLOAT_EQ(FSdlKeys::AxisValue(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0), 0.f);
}
} // namespace
