/*
 * Checks text character by character against what a header name, verb or value may hold; an empty
 * text fails as a token but passes as a value.
 */
#include "Net/Private/HeaderText.h"

bool FHeaderText::IsToken(const FString& Text)
{
	if (Text.IsEmpty()) return false;
	for (const TCHAR C : Text)
	{
		const bool bAlphaNumeric = (C >= u'0' && C <= u'9') || (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z');
		const bool bMark = C < 0x80 && std::u16string_view(u"!#$%&'*+-.^_`|~").find(C) != std::u16string_view::npos;
		if (!bAlphaNumeric && !bMark) return false;
	}
	return true;
}

bool FHeaderText::IsValue(const FString& Text)
{
	for (const TCHAR C : Text)
	{
		if (C == u'\r' || C == u'\n' || C == u'\0') return false;
	}
	return true;
}
