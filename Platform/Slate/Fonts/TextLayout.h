#pragma once
// Breaks a text into lines for drawing: at line breaks, and, with a wrap
// width, between words where a line would grow wider than the width (inside
// a word only when the word alone is wider). One pass over the text, so the
// cost stays linear in its length whatever the player or the server sends.

#include "Core/Array.h"
#include "Core/Math/Vector2D.h"
#include "Core/String.h"
#include "Slate/Fonts/SlateFontInfo.h"

struct FTextLine
{
	FString Text;
	float Width = 0;
};

struct FTextLayout
{
	TArray<FTextLine> Lines;
	float LineHeight = 0;
	// The widest line and all lines' height; an empty text is one line high.
	FVector2D Size;

	// WrapWidth 0 or less: no wrapping.
	static FTextLayout Make(const FString& Text, const FSlateFontInfo& Font, float WrapWidth);
	// The same from the text's pen positions (FSlateFontService::MeasurePenPositions).
	static FTextLayout Break(const FString& Text, const TArray<float>& PenX, float LineHeight, float WrapWidth);
};

// A text block's layout, made again only when the text, the font or the wrap
// width changed, so an unchanged frame measures nothing; a new wrap width
// alone breaks the lines anew without measuring.
class FTextLayoutCache
{
public:
	// bTextUnchanged: the caller knows Text is the one of the last call, so it is not compared.
	const FTextLayout& Get(const FString& Text, const FSlateFontInfo& Font, float WrapWidth, bool bTextUnchanged = false);

private:
	FString CachedText;
	TArray<float> PenX;
	float CachedFontSize = 0;
	bool bCachedBold = false;
	float CachedWrapWidth = -1;
	bool bValid = false;
	FTextLayout Layout;
};
