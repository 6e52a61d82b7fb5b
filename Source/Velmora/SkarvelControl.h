#pragma once

#include "Core/CoreTypes.h"

// How keys and sticks move the hero; F3 cycles through them.
enum class ESkarvelControl : uint8
{
	Maus = 0,
	Vereinfacht = 1,
	Stick = 2,
};
