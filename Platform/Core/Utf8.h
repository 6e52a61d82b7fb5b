#pragma once
// Stand-in for the engine's UTF-8 conversion core: one strict decoder (no
// overlong forms, no surrogates, nothing beyond U+10FFFF) behind FString's
// conversions and the JSON reader, so both refuse exactly the same bytes.

#include "Core/CoreTypes.h"

struct FUtf8
{
	// Decodes the sequence that starts at Text (before End). Count is how far it
	// reaches: all of it when valid, else up to the first byte that does not
	// continue it (at least one), where a lenient caller resumes.
	static bool Decode(const char* Text, const char* End, char32_t& Code, int32& Count)
	{
		const uint32 Lead = uint8(Text[0]);
		Count = 1;
		int32 Extra = 0;
		char32_t Min = 0;
		if (Lead < 0x80)
		{
			Code = Lead;
			return true;
		}
		if (Lead >= 0xC2 && Lead <= 0xDF)
		{
			Extra = 1;
			Code = Lead & 0x1F;
			Min = 0x80;
		}
		else if (Lead >= 0xE0 && Lead <= 0xEF)
		{
			Extra = 2;
			Code = Lead & 0x0F;
			Min = 0x800;
		}
		else if (Lead >= 0xF0 && Lead <= 0xF4)
		{
			Extra = 3;
			Code = Lead & 0x07;
			Min = 0x10000;
		}
		else
			return false;
		for (; Count <= Extra; ++Count)
		{
			if (Text + Count == End || (uint8(Text[Count]) & 0xC0) != 0x80) return false;
			Code = (Code << 6) | (uint8(Text[Count]) & 0x3F);
		}
		return Code >= Min && Code <= 0x10FFFF && !(Code >= 0xD800 && Code <= 0xDFFF);
	}
};
