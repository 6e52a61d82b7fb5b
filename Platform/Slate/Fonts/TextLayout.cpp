/*
 * Cuts a text into lines by pen positions measured once for the whole text, so that a line's width
 * is a subtraction. Make measures and hands over to Break, which runs FLineBreaker and works out
 * the total size. FTextLayoutCache::Get keeps the positions between calls and goes straight to
 * Break when only the wrap width differs.
 */
#include "Slate/Fonts/TextLayout.h"

#include "Core/Char.h"
#include "Slate/Fonts/SlateFontService.h"

#include <algorithm>

namespace
{
class FLineBreaker
{
public:
	FLineBreaker(const FString& InText, const TArray<float>& InPenX, float InWrapWidth, TArray<FTextLine>& OutLines)
		: Text(InText), PenX(InPenX), WrapWidth(InWrapWidth), Lines(OutLines)
	{
	}

	void Run()
	{
		const int32 Length = Text.Len();
		for (int32 Index = 0; Index < Length; ++Index)
		{
			const TCHAR C = Text[Index];
			if (C == TEXT('\n'))
			{
				Emit(LineStart, Index);
				LineStart = Index + 1;
				LastSpace = INDEX_NONE;
				continue;
			}
			// A break moves the line start on, so each character is looked at a bounded number of times.
			// A surrogate pair stays whole, so it needs a code point before it on the line.
			const int32 PairTail = FChar::IsLowSurrogate(C) ? 1 : 0;
			// A space never starts a break, and a line keeps at least one code point, so a glyph
			// wider than WrapWidth cannot loop for ever. With characters 10 wide and a width of
			// 35, "aa bb" breaks at index 3, where 40 > 35, into "aa" and "bb".
			while (
				WrapWidth > 0 && C != TEXT(' ') && Index > LineStart + PairTail && PenX[Index + 1] - PenX[LineStart] > WrapWidth)
			{
				// A space at the very start of the line does not count, as breaking there would
				// emit an empty line.
				if (LastSpace > LineStart)
				{
					Emit(LineStart, LastSpace);
					LineStart = LastSpace + 1;
				}
				else
				{
					// No room for the word: break inside it, never inside a surrogate pair.
					const int32 Break = FChar::IsLowSurrogate(C) ? Index - 1 : Index;
					Emit(LineStart, Break);
					LineStart = Break;
				}
				while (LineStart < Index && Text[LineStart] == TEXT(' ')) ++LineStart;
				LastSpace = INDEX_NONE;
			}
			if (C == TEXT(' ')) LastSpace = Index;
		}
		// Runs for an empty text and after a final line break too, so there is at least one line.
		Emit(LineStart, Length);
	}

private:
	const FString& Text;
	const TArray<float>& PenX;
	float WrapWidth;
	TArray<FTextLine>& Lines;
	int32 LineStart = 0;
	int32 LastSpace = INDEX_NONE;

	// Spaces at the end of a wrapped line take no room.
	void Emit(int32 Start, int32 End)
	{
		int32 VisibleEnd = End;
		while (VisibleEnd > Start && Text[VisibleEnd - 1] == TEXT(' ')) --VisibleEnd;
		FTextLine& Line = Lines.AddDefaulted_GetRef();
		// Text keeps the trailing spaces that Width leaves out.
		Line.Text = Text.Mid(Start, End - Start);
		Line.Width = PenX[VisibleEnd] - PenX[Start];
	}
};
} // namespace

FTextLayout FTextLayout::Make(const FString& Text, const FSlateFontInfo& Font, float WrapWidth)
{
	TArray<float> PenX;
	FSlateFontService::Get().MeasurePenPositions(Text, Font, PenX);
	return Break(Text, PenX, FSlateFontService::Get().GetLineHeight(Font), WrapWidth);
}

// PenX needs Text.Len() + 1 entries, since the end of the last line indexes it too.
FTextLayout FTextLayout::Break(const FString& Text, const TArray<float>& PenX, float LineHeight, float WrapWidth)
{
	FTextLayout Layout;
	FLineBreaker(Text, PenX, WrapWidth, Layout.Lines).Run();
	Layout.LineHeight = LineHeight;
	double Widest = 0;
	for (const FTextLine& Line : Layout.Lines) Widest = std::max(Widest, double(Line.Width));
	Layout.Size = FVector2D(Widest, double(LineHeight) * Layout.Lines.Num());
	return Layout;
}

const FTextLayout& FTextLayoutCache::Get(const FString& Text, const FSlateFontInfo& Font, float WrapWidth, bool bTextUnchanged)
{
	const bool bBold = Font.IsBold();
	// bValid is tested first, so the first call measures even when bTextUnchanged is set.
	const bool bSameMeasure = bValid && Font.Size == CachedFontSize && bBold == bCachedBold
		&& (bTextUnchanged || Text.Equals(CachedText, ESearchCase::CaseSensitive));
	if (bSameMeasure && WrapWidth == CachedWrapWidth) return Layout;
	if (!bSameMeasure)
	{
		FSlateFontService::Get().MeasurePenPositions(Text, Font, PenX);
		CachedText = Text;
		CachedFontSize = Font.Size;
		bCachedBold = bBold;
		bValid = true;
	}
	Layout = FTextLayout::Break(CachedText, PenX, FSlateFontService::Get().GetLineHeight(Font), WrapWidth);
	CachedWrapWidth = WrapWidth;
	return Layout;
}
