/*
 * Builds the modifier state from the set of held keys by setting one bit for each modifier key
 * found in it.
 */
#include "Slate/Input/Events.h"

FModifierKeysState FModifierKeysState::FromHeldKeys(const TSet<FKey>& HeldKeys)
{
	struct FModifier
	{
		const FKey* Key;
		EBit Bit;
	};
	// Left and right keys have their own bits, so one Shift still counts when the other is
	// released.
	const FModifier Modifiers[] = {{&EKeys::LeftShift, LeftShift}, {&EKeys::RightShift, RightShift},
		{&EKeys::LeftControl, LeftControl}, {&EKeys::RightControl, RightControl}, {&EKeys::LeftAlt, LeftAlt},
		{&EKeys::RightAlt, RightAlt}, {&EKeys::LeftCommand, LeftCommand}, {&EKeys::RightCommand, RightCommand}};
	FModifierKeysState State;
	for (const FModifier& Modifier : Modifiers)
	{
		if (HeldKeys.Contains(*Modifier.Key)) State.Bits |= Modifier.Bit;
	}
	return State;
}
