#pragma once
// Case-insensitive key helpers for field lookup. The fold is FString's (simple
// Unicode lower case), so a field is found exactly when FString's == would match.

#include "Core/Char.h"
#include "Core/CoreTypes.h"

#include <string_view>

namespace JsonKeyFold
{
inline TCHAR Fold(TCHAR C)
{
	if (C < 0x80)
	{
		return (C >= u'A' && C <= u'Z') ? TCHAR(C + 32) : C;
	}
	return FChar::ToLower(C);
}

// Length and three folded characters: equal keys always have equal prefilters.
inline uint32 Prefilter(std::u16string_view Key)
{
	if (Key.empty())
	{
		return 0;
	}
	const uint32 First = Fold(Key.front()) & 0xFF;
	const uint32 Middle = Fold(Key[Key.size() / 2]) & 0xFF;
	const uint32 Last = Fold(Key.back()) & 0xFF;
	return (uint32(Key.size()) & 0xFF) | (First << 8) | (Middle << 16) | (Last << 24);
}

// One of 64 bits per object: a key whose bit is clear is certainly not there.
inline uint64 MaskBit(uint32 Prefilter)
{
	return uint64(1) << ((Prefilter * 0x9E3779B1u) >> 26);
}

inline uint32 Hash(std::u16string_view Key)
{
	uint32 Value = 2166136261u;
	for (const TCHAR C : Key)
	{
		Value = (Value ^ uint32(Fold(C))) * 16777619u;
	}
	return Value;
}

inline bool Equal(std::u16string_view A, std::u16string_view B)
{
	if (A.size() != B.size())
	{
		return false;
	}
	for (size_t Index = 0; Index < A.size(); ++Index)
	{
		if (A[Index] != B[Index] && Fold(A[Index]) != Fold(B[Index]))
		{
			return false;
		}
	}
	return true;
}
}
