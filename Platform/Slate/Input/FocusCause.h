#pragma once
// Stand-in for the engine's focus causes and focus events: why a widget got
// or lost the keyboard focus.

#include "Core/CoreTypes.h"

enum class EFocusCause : uint8
{
	Mouse,
	Navigation,
	SetDirectly,
	Cleared,
};

class FFocusEvent
{
public:
	explicit FFocusEvent(EFocusCause InCause = EFocusCause::SetDirectly) : Cause(InCause) {}
	EFocusCause GetCause() const { return Cause; }

private:
	EFocusCause Cause;
};
