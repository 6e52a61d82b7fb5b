#pragma once
// Stand-in for the engine's input events as widgets and input pre-processors
// see them: keys, analog values and pointer (mouse) events with the modifier
// keys held at the time. Positions are in desktop (screen) pixels.

#include "Core/Map.h"
#include "Core/Math/Vector2D.h"
#include "Slate/Input/Key.h"

class FModifierKeysState
{
public:
	FModifierKeysState() = default;
	// The modifier keys among the held ones.
	static FModifierKeysState FromHeldKeys(const TSet<FKey>& HeldKeys);

	bool IsShiftDown() const { return IsLeftShiftDown() || IsRightShiftDown(); }
	bool IsLeftShiftDown() const { return Has(LeftShift); }
	bool IsRightShiftDown() const { return Has(RightShift); }
	bool IsControlDown() const { return Has(LeftControl) || Has(RightControl); }
	bool IsAltDown() const { return Has(LeftAlt) || Has(RightAlt); }
	bool IsCommandDown() const { return Has(LeftCommand) || Has(RightCommand); }
	bool AnyModifiersDown() const { return Bits != 0; }

private:
	enum EBit : uint8
	{
		LeftShift = 1 << 0,
		RightShift = 1 << 1,
		LeftControl = 1 << 2,
		RightControl = 1 << 3,
		LeftAlt = 1 << 4,
		RightAlt = 1 << 5,
		LeftCommand = 1 << 6,
		RightCommand = 1 << 7,
	};
	uint8 Bits = 0;

	bool Has(EBit Bit) const { return (Bits & Bit) != 0; }
};

class FInputEvent
{
public:
	explicit FInputEvent(const FModifierKeysState& InModifierKeys = FModifierKeysState(), bool bInIsRepeat = false)
		: ModifierKeys(InModifierKeys), bIsRepeat(bInIsRepeat)
	{
	}

	const FModifierKeysState& GetModifierKeys() const { return ModifierKeys; }
	bool IsRepeat() const { return bIsRepeat; }
	bool IsShiftDown() const { return ModifierKeys.IsShiftDown(); }
	bool IsControlDown() const { return ModifierKeys.IsControlDown(); }
	bool IsAltDown() const { return ModifierKeys.IsAltDown(); }
	bool IsCommandDown() const { return ModifierKeys.IsCommandDown(); }

private:
	FModifierKeysState ModifierKeys;
	bool bIsRepeat;
};

class FKeyEvent : public FInputEvent
{
public:
	FKeyEvent(const FKey& InKey, const FModifierKeysState& InModifierKeys, bool bInIsRepeat)
		: FInputEvent(InModifierKeys, bInIsRepeat), Key(InKey)
	{
	}

	const FKey& GetKey() const { return Key; }

private:
	FKey Key;
};

// A gamepad stick or trigger, or a mouse axis, with its current value.
class FAnalogInputEvent : public FKeyEvent
{
public:
	FAnalogInputEvent(const FKey& InKey, const FModifierKeysState& InModifierKeys, float InAnalogValue)
		: FKeyEvent(InKey, InModifierKeys, false), AnalogValue(InAnalogValue)
	{
	}

	float GetAnalogValue() const { return AnalogValue; }

private:
	float AnalogValue;
};

class FPointerEvent : public FInputEvent
{
public:
	FPointerEvent(const FVector2D& InScreenSpacePosition, const FVector2D& InLastScreenSpacePosition,
		const TSet<FKey>& InPressedButtons, const FKey& InEffectingButton, float InWheelDelta,
		const FModifierKeysState& InModifierKeys)
		: FInputEvent(InModifierKeys), ScreenSpacePosition(InScreenSpacePosition),
		  LastScreenSpacePosition(InLastScreenSpacePosition), PressedButtons(InPressedButtons),
		  EffectingButton(InEffectingButton), WheelDelta(InWheelDelta)
	{
	}

	const FVector2D& GetScreenSpacePosition() const { return ScreenSpacePosition; }
	const FVector2D& GetLastScreenSpacePosition() const { return LastScreenSpacePosition; }
	FVector2D GetCursorDelta() const { return ScreenSpacePosition - LastScreenSpacePosition; }
	// The button that went down or up; invalid for moves and wheel steps.
	const FKey& GetEffectingButton() const { return EffectingButton; }
	const TSet<FKey>& GetPressedButtons() const { return PressedButtons; }
	bool IsMouseButtonDown(const FKey& Button) const { return PressedButtons.Contains(Button); }
	// Wheel steps, positive away from the user; 0 for other events.
	float GetWheelDelta() const { return WheelDelta; }

private:
	FVector2D ScreenSpacePosition;
	FVector2D LastScreenSpacePosition;
	TSet<FKey> PressedButtons;
	FKey EffectingButton;
	float WheelDelta;
};

// A typed character (UTF-16 code unit), as the keyboard layout or an input
// method produced it; sent beside the key's down and up.
class FCharacterEvent : public FInputEvent
{
public:
	FCharacterEvent(TCHAR InCharacter, const FModifierKeysState& InModifierKeys, bool bInIsRepeat = false)
		: FInputEvent(InModifierKeys, bInIsRepeat), Character(InCharacter)
	{
	}

	TCHAR GetCharacter() const { return Character; }

private:
	TCHAR Character;
};
