/*
 * Measures and paints text from one cached layout, fetched through LayoutFor with the current
 * text, font and wrap width. Measuring and painting both take the width from WrapWidth, so they
 * ask for the same line breaks as long as its inputs stay the same. Colours and shadow values that
 * are not set fall back to the style.
 */
#include "Slate/Widgets/TextBlock.h"

#include <algorithm>
#include <cmath>

void STextBlock::Construct(const FArguments& InArgs)
{
	Text = InArgs._Text;
	// Only a pointer is kept, so a style passed in must outlive the block. Measuring and painting
	// read it without a null check, hence the default here.
	Style = InArgs._TextStyle ? InArgs._TextStyle : &FCoreStyle::Get().GetWidgetStyle<FTextBlockStyle>(TEXT("NormalText"));
	Font = InArgs._Font;
	ColorAndOpacity = InArgs._ColorAndOpacity;
	ShadowOffset = InArgs._ShadowOffset;
	ShadowColorAndOpacity = InArgs._ShadowColorAndOpacity;
	Justification = InArgs._Justification;
	AutoWrapText = InArgs._AutoWrapText;
	WrapTextAt = InArgs._WrapTextAt;
}

const FTextLayout& STextBlock::LayoutFor(float InWrapWidth) const
{
	// A bound text may yield a different string at each read, so only an unbound one with bTextSet
	// clear is reported to the cache as unchanged.
	const bool bSameText = !bTextSet && !Text.IsBound();
	bTextSet = false;
	return Cache.Get(Text.Get(), GetFont(), InWrapWidth, bSameText);
}

float STextBlock::WrapWidth() const
{
	const float Fixed = WrapTextAt.Get();
	// The width it was laid out at, by its last tick or paint.
	const float Given = AutoWrapText.Get() ? float(GetCachedGeometry().GetLocalSize().X) : 0.0f;
	// When both limits apply the narrower wins: a fixed 300 and a given 240 wrap at 240. With
	// neither above zero the result is 0.
	if (Fixed > 0 && Given > 0) return std::min(Fixed, Given);
	return Fixed > 0 ? Fixed : std::max(0.0f, Given);
}

FVector2D STextBlock::ComputeDesiredSize(float) const
{
	const FVector2D Shadow = ShadowOffset.Get(Style->ShadowOffset);
	// The size of the shadow offset counts, not its direction: text of 80 x 16 with an offset of
	// (-1, 2) asks for 81 x 18.
	return LayoutFor(WrapWidth()).Size + FVector2D(std::abs(Shadow.X), std::abs(Shadow.Y));
}

int32 STextBlock::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	const FTextLayout& Layout = LayoutFor(WrapWidth());
	const FSlateFontInfo DrawFont = GetFont();
	const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint();
	const FLinearColor Color = ColorAndOpacity.Get(Style->ColorAndOpacity).GetSpecifiedColor() * Tint;
	const FVector2D Shadow = ShadowOffset.Get(Style->ShadowOffset);
	const FLinearColor ShadowColor = ShadowColorAndOpacity.Get(Style->ShadowColorAndOpacity) * Tint;
	// Tested after tinting, so a shadow faded out by the parent's opacity is not drawn either.
	const bool bShadow = !Shadow.IsZero() && ShadowColor.A > 0;
	const ESlateDrawEffect Effect = DrawEffectFor(bParentEnabled);
	const ETextJustify::Type Justify = Justification.Get();
	const double Room = AllottedGeometry.GetLocalSize().X;

	OutDrawElements.PushClip(AllottedGeometry.GetLayoutBoundingRect());
	const FSlateRect& Clip = OutDrawElements.GetClipRect();
	for (int32 Index = 0; Index < Layout.Lines.Num(); ++Index)
	{
		const FTextLine& Line = Layout.Lines[Index];
		// Negative when a line is wider than the box. With 100 of room, a line of 60 starts at 20
		// when centred and at 40 when right-justified.
		const double Free = Room - Line.Width;
		const double X = Justify == ETextJustify::Center ? Free / 2 : Justify == ETextJustify::Right ? Free : 0.0;
		const FVector2D Offset(X, double(Layout.LineHeight) * Index);
		const FPaintGeometry LineGeometry = AllottedGeometry.ToPaintGeometry(Offset, FVector2D(Line.Width, Layout.LineHeight));
		// Lines below the clip end the text; those above it are skipped.
		if (LineGeometry.AbsolutePosition.Y >= Clip.Bottom) break;
		if (bShadow)
		{
			FSlateDrawElement::MakeText(OutDrawElements, LayerId,
				AllottedGeometry.ToPaintGeometry(Offset + Shadow, FVector2D(Line.Width, Layout.LineHeight)), Line.Text, DrawFont,
				Effect, ShadowColor);
		}
		// The text lies one layer above the shadows, so the shadow of one line cannot cover the
		// text of another. Without a shadow it stays on LayerId.
		FSlateDrawElement::MakeText(
			OutDrawElements, LayerId + (bShadow ? 1 : 0), LineGeometry, Line.Text, DrawFont, Effect, Color);
	}
	OutDrawElements.PopClip();
	return LayerId + (bShadow ? 1 : 0);
}
