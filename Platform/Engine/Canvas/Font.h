#pragma once
// Stand-in for the engine's font object: a typeface and size of the font
// service (DejaVu Sans or DejaVu Sans Bold). Canvas text calls take one, and
// a null font stands for the engine's medium font.

#include "CoreUObject/Object.h"
#include "Slate/Fonts/SlateFontService.h"

class UFont : public UObject
{
	DECLARE_VELMORA_CLASS(UFont, UObject)
public:
	FSlateFontInfo FontInfo = FSlateFontService::GetMediumFont();

	// The font info of Font, the medium font for null.
	static FSlateFontInfo InfoOf(const UFont* Font) { return Font ? Font->FontInfo : FSlateFontService::GetMediumFont(); }
};
