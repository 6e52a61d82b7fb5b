#pragma once
// Stand-in for the engine's JSON value kinds.

#include "Core/CoreTypes.h"

enum class EJson : uint8
{
	None,
	Null,
	String,
	Number,
	Boolean,
	Array,
	Object,
};
