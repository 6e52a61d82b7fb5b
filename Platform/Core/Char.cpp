/*
 * Maps case by code range and arithmetic offset, one code unit in and one out. Characters outside
 * the handled ranges come back unchanged. IsAlpha builds on both conversions, so changing a range
 * also changes what counts as a letter.
 */
#include "Core/Char.h"

TCHAR FChar::ToLower(TCHAR C)
{
	if (C < 0x80)
	{
		return (C >= u'A' && C <= u'Z') ? TCHAR(C + 32) : C;
	}
	// 0xD7 is the multiplication sign, which sits among the capitals.
	if (C >= 0xC0 && C <= 0xDE && C != 0xD7)
	{
		return TCHAR(C + 32);
	}
	if (C >= 0x100 && C <= 0x17F)
	{
		if (C == 0x130) return u'i';
		if (C == 0x178) return TCHAR(0xFF);
		// In this block upper and lower case alternate, but which parity is upper changes: 0x100
		// pairs with 0x101, while 0x139 pairs with 0x13A.
		const bool bPairsEvenUpper = (C <= 0x137) || (C >= 0x14A && C <= 0x177);
		const bool bPairsOddUpper = (C >= 0x139 && C <= 0x148) || (C >= 0x179 && C <= 0x17E);
		if (bPairsEvenUpper && (C % 2) == 0) return TCHAR(C + 1);
		if (bPairsOddUpper && (C % 2) == 1) return TCHAR(C + 1);
		return C;
	}
	if ((C >= 0x391 && C <= 0x3A9 && C != 0x3A2)) return TCHAR(C + 32);
	if (C >= 0x410 && C <= 0x42F) return TCHAR(C + 32);
	if (C >= 0x400 && C <= 0x40F) return TCHAR(C + 80);
	return C;
}

TCHAR FChar::ToUpper(TCHAR C)
{
	if (C < 0x80)
	{
		return (C >= u'a' && C <= u'z') ? TCHAR(C - 32) : C;
	}
	if (C >= 0xE0 && C <= 0xFE && C != 0xF7)
	{
		return TCHAR(C - 32);
	}
	if (C == 0xFF) return TCHAR(0x178);
	if (C >= 0x100 && C <= 0x17F)
	{
		if (C == 0x131) return u'I';
		const bool bPairsEvenUpper = (C <= 0x137) || (C >= 0x14A && C <= 0x177);
		const bool bPairsOddUpper = (C >= 0x139 && C <= 0x148) || (C >= 0x179 && C <= 0x17E);
		if (bPairsEvenUpper && (C % 2) == 1 && C != 0x131) return TCHAR(C - 1);
		if (bPairsOddUpper && (C % 2) == 0) return TCHAR(C - 1);
		return C;
	}
	// 0x3C2 is the final sigma; subtracting 32 would give the unassigned 0x3A2.
	if (C >= 0x3B1 && C <= 0x3C9 && C != 0x3C2) return TCHAR(C - 32);
	if (C >= 0x430 && C <= 0x44F) return TCHAR(C - 32);
	if (C >= 0x450 && C <= 0x45F) return TCHAR(C - 80);
	return C;
}

bool FChar::IsWhitespace(TCHAR C)
{
	switch (C)
	{
	case u' ':
	case u'\t':
	case u'\n':
	case u'\r':
	case u'\v':
	case u'\f':
	case 0x85:
	case 0xA0:
	case 0x1680:
	case 0x2028:
	case 0x2029:
	case 0x202F:
	case 0x205F:
	case 0x3000: return true;
	default: return C >= 0x2000 && C <= 0x200A;
	}
}

bool FChar::IsHexDigit(TCHAR C)
{
	return IsDigit(C) || (C >= u'a' && C <= u'f') || (C >= u'A' && C <= u'F');
}

bool FChar::IsAlpha(TCHAR C)
{
	if (C < 0x80)
	{
		return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z');
	}
	// A letter is recognised by having two cases. 0xDF has no single-unit capital here, so it is
	// named explicitly.
	return ToLower(C) != ToUpper(C) || C == 0xDF;
}
