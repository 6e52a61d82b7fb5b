#pragma once
// Checks on header names, values and verbs before they go on the wire: a
// line break in any of them would let the text forge further headers.

#include "Core/String.h"

struct FHeaderText
{
	// An HTTP token: letters, digits and the few marks RFC 9110 allows.
	static bool IsToken(const FString& Text);
	// No CR, LF or NUL.
	static bool IsValue(const FString& Text);
};
