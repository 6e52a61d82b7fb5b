#pragma once
// Stand-in for the engine's text block: a text (possibly bound) in a font and
// colour, with an optional shadow, justified in its area. It wraps at
// WrapTextAt, or with AutoWrapText at the width it was last given; without
// either only line breaks start new lines. A text wider than the block is
// clipped to it. Layouts are cached, so an unchanged text costs nothing to
// measure again.

#include "Slate/Fonts/TextLayout.h"
#include "Slate/Styling/CoreStyle.h"
#include "Slate/Widgets/LeafWidget.h"

class STextBlock : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(STextBlock)
		: _TextStyle(&FCoreStyle::Get().GetWidgetStyle<FTextBlockStyle>(TEXT("NormalText"))), _Justification(ETextJustify::Left),
		  _AutoWrapText(false), _WrapTextAt(0.0f)
	{
	}
	SLATE_ATTRIBUTE(FString, Text)
	SLATE_ARGUMENT(const FTextBlockStyle*, TextStyle)
	// Unset: the text style's font, colour and shadow.
	SLATE_ATTRIBUTE(FSlateFontInfo, Font)
	SLATE_ATTRIBUTE(FSlateColor, ColorAndOpacity)
	SLATE_ATTRIBUTE(FVector2D, ShadowOffset)
	SLATE_ATTRIBUTE(FLinearColor, ShadowColorAndOpacity)
	SLATE_ATTRIBUTE(ETextJustify::Type, Justification)
	SLATE_ATTRIBUTE(bool, AutoWrapText)
	SLATE_ATTRIBUTE(float, WrapTextAt)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	const FString& GetText() const { return Text.Get(); }
	void SetText(TAttribute<FString> InText)
	{
		Text = std::move(InText);
		bTextSet = true;
	}
	void SetFont(TAttribute<FSlateFontInfo> InFont) { Font = std::move(InFont); }
	void SetColorAndOpacity(TAttribute<FSlateColor> InColor) { ColorAndOpacity = std::move(InColor); }
	void SetAutoWrapText(TAttribute<bool> InAutoWrap) { AutoWrapText = std::move(InAutoWrap); }
	void SetWrapTextAt(TAttribute<float> InWrapTextAt) { WrapTextAt = std::move(InWrapTextAt); }
	const FSlateFontInfo& GetFont() const { return Font.IsSet() ? Font.Get() : Style->Font; }
	// The lines as last laid out.
	const FTextLayout& GetLayout() const { return LayoutFor(WrapWidth()); }

protected:
	FVector2D ComputeDesiredSize(float) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
		bool bParentEnabled) const override;

private:
	TAttribute<FString> Text;
	const FTextBlockStyle* Style = nullptr;
	TAttribute<FSlateFontInfo> Font;
	TAttribute<FSlateColor> ColorAndOpacity;
	TAttribute<FVector2D> ShadowOffset;
	TAttribute<FLinearColor> ShadowColorAndOpacity;
	TAttribute<ETextJustify::Type> Justification;
	TAttribute<bool> AutoWrapText;
	TAttribute<float> WrapTextAt;
	mutable FTextLayoutCache Cache;
	// A fixed text is compared with the cached one only after it was set;
	// a bound one every time.
	mutable bool bTextSet = true;

	// 0 for no wrapping; the smaller of the two when both are given.
	float WrapWidth() const;
	const FTextLayout& LayoutFor(float InWrapWidth) const;
};
