#pragma once
// Stand-in for the engine's character helpers. Case conversion is the simple
// Unicode mapping for Latin-1, Latin Extended-A, Greek and Cyrillic; it never
// depends on a locale.

#include "Core/CoreTypes.h"

struct FChar
{
	static TCHAR ToLower(TCHAR C);
	static TCHAR ToUpper(TCHAR C);
	static bool IsWhitespace(TCHAR C);
	static bool IsDigit(TCHAR C) { return C >= u'0' && C <= u'9'; }
	static bool IsHexDigit(TCHAR C);
	static bool IsAlpha(TCHAR C);
	static bool IsAlnum(TCHAR C) { return IsAlpha(C) || IsDigit(C); }
	static bool IsControl(TCHAR C) { return C < 0x20 || (C >= 0x7F && C < 0xA0) || C == 0x2028 || C == 0x2029; }
	static bool IsHighSurrogate(TCHAR C) { return C >= 0xD800 && C <= 0xDBFF; }
	static bool IsLowSurrogate(TCHAR C) { return C >= 0xDC00 && C <= 0xDFFF; }
};
