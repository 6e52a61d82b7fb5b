#pragma once
// Stand-in for the engine's font description: a typeface of the default font
// family (DejaVu Sans) at a size.

#include "Core/Name.h"

// The typefaces are "Regular" and "Bold" (any other name reads as "Regular").
// Sizes are points at 96 dots per inch, so a size of 12 is 16 pixels per em.
struct FSlateFontInfo
{
	FName TypefaceFontName = TEXT("Regular");
	float Size = 12.0f;

	FSlateFontInfo() = default;
	FSlateFontInfo(const FName& InTypefaceFontName, float InSize) : TypefaceFontName(InTypefaceFontName), Size(InSize) {}

	bool IsBold() const { return TypefaceFontName == FName(TEXT("Bold")); }
	float GetPixelsPerEm() const { return Size * 96.0f / 72.0f; }
};
