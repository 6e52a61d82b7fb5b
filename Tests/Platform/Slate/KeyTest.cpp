/*
 * Checks how FKey turns a written name into a key and how keys are sorted into kinds. Lookup
 * ignores letter case and yields the engine's spelling, an unknown name gives an invalid key, and
 * the kind queries must agree with the predefined EKeys. Most checks run over tables and print the
 * name on failure.
 */
#include "Slate/Input/Key.h"

#include "ExactText.h"

#include <gtest/gtest.h>

TEST(Key, NamesCompareIgnoringCaseAndKeepTheEngineSpelling)
{
	struct FCase
	{
		const TCHAR* Written;
		const FKey* Expected;
	};
	const FCase Cases[] = {
		{TEXT("spacebar"), &EKeys::SpaceBar},
		{TEXT("LEFTMOUSEBUTTON"), &EKeys::LeftMouseButton},
		{TEXT("one"), &EKeys::One},
		{TEXT("f8"), &EKeys::F8},
		{TEXT("backspace"), &EKeys::BackSpace},
		{TEXT("gamepad_leftx"), &EKeys::Gamepad_LeftX},
		{TEXT("mousescrollup"), &EKeys::MouseScrollUp},
		{TEXT("e"), &EKeys::E},
	};
	for (const FCase& Case : Cases)
	{
		const FKey Key(Case.Written);
		EXPECT_TRUE(Key.IsValid()) << FString(Case.Written);
		EXPECT_EQ(Key, *Case.Expected) << FString(Case.Written);
		// The text comes back as the engine spells it, not as written: "spacebar" gives
		// "SpaceBar".
		EXPECT_TEXT_EQ(Key.ToString(), Case.Expected->ToString()) << FString(Case.Written);
		EXPECT_TRUE(Key.ToString().Equals(Case.Written, ESearchCase::IgnoreCase)); // only the case was written differently
	}
	EXPECT_TRUE(EKeys::SpaceBar.ToString().Equals(TEXT("SpaceBar"), ESearchCase::CaseSensitive));
	EXPECT_FALSE(EKeys::A == EKeys::B);
}

TEST(Key, ANameThatIsNoKeyIsInvalidAndEqualsNoKey)
{
	// Some of these are near misses: F13 and Space resemble real names, and the leading blank
	// shows that names are not trimmed before the lookup.
	for (const TCHAR* Name : {TEXT("Nonsense"), TEXT(""), TEXT("F13"), TEXT("Space"), TEXT(" SpaceBar")})
	{
		const FKey Key(Name);
		EXPECT_FALSE(Key.IsValid()) << FString(Name);
		EXPECT_FALSE(Key.IsMouseButton() || Key.IsAxis() || Key.IsGamepadKey() || Key.IsModifierKey());
		EXPECT_FALSE(Key == EKeys::SpaceBar);
		// An invalid key keeps the text it was made from, so a message can still name it.
		EXPECT_TEXT_EQ(Key.ToString(), FString(Name));
	}
	EXPECT_FALSE(FKey().IsValid());
}

TEST(Key, EveryKeyNameTheGameUsesExists)
{
	// Default bindings, the fixed panel keys, movement, zoom, targeting and the sticks.
	const TCHAR* Names[] = {TEXT("One"), TEXT("Two"), TEXT("Three"), TEXT("Four"), TEXT("RightMouseButton"),
		TEXT("LeftMouseButton"), TEXT("SpaceBar"), TEXT("Z"), TEXT("X"), TEXT("C"), TEXT("I"), TEXT("M"), TEXT("Enter"),
		TEXT("Q"), TEXT("BackSpace"), TEXT("B"), TEXT("K"), TEXT("P"), TEXT("F8"), TEXT("Y"), TEXT("G"), TEXT("E"), TEXT("F"),
		TEXT("R"), TEXT("LeftShift"), TEXT("RightShift"), TEXT("LeftControl"), TEXT("Escape"), TEXT("Tab"), TEXT("F3"),
		TEXT("F7"), TEXT("Left"), TEXT("Right"), TEXT("Up"), TEXT("Down"), TEXT("A"), TEXT("D"), TEXT("W"), TEXT("S"),
		TEXT("Subtract"), TEXT("Equals"), TEXT("MouseScrollUp"), TEXT("MouseScrollDown"), TEXT("Gamepad_LeftX"),
		TEXT("Gamepad_LeftY"), TEXT("Gamepad_RightX"), TEXT("Gamepad_RightY")};
	// Names are looked up at run time, so a missing one would not stop the build; it would just
	// give an invalid key.
	for (const TCHAR* Name : Names) EXPECT_TRUE(FKey(Name).IsValid()) << FString(Name);
}

TEST(Key, KindsSortButtonsWheelAxesAndModifiers)
{
	EXPECT_TRUE(EKeys::ThumbMouseButton2.IsMouseButton());
	// The wheel directions are keys of their own, neither buttons nor axes.
	EXPECT_FALSE(EKeys::MouseScrollDown.IsMouseButton());
	EXPECT_FALSE(EKeys::MouseScrollDown.IsAxis());
	EXPECT_TRUE(EKeys::MouseX.IsAxis());
	EXPECT_FALSE(EKeys::MouseX.IsGamepadKey());
	// The kinds may overlap: a stick is both an axis and a gamepad key, while MouseX is only the
	// former and a face button only the latter.
	EXPECT_TRUE(EKeys::Gamepad_RightY.IsAxis() && EKeys::Gamepad_RightY.IsGamepadKey());
	EXPECT_TRUE(EKeys::Gamepad_FaceButton_Bottom.IsGamepadKey());
	EXPECT_FALSE(EKeys::Gamepad_FaceButton_Bottom.IsAxis());
	EXPECT_TRUE(EKeys::RightShift.IsModifierKey());
	EXPECT_FALSE(EKeys::Enter.IsModifierKey());
}
