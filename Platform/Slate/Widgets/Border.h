/*
 * Declares a widget that frames a single child with a brush. Construct copies the arguments into
 * the members, the setters replace them later, and layout and painting read whatever is current.
 * Alignments are plain values, while padding, brush and colours are attributes and may follow a
 * bound function.
 */
#pragma once
// Stand-in for the engine's border: a brush drawn over the whole area in a
// background colour, and one child inside its padding, by its alignment,
// tinted by the border's colour and opacity. Brush, colours and padding may
// be bound.

#include "Slate/Layout/Margin.h"
#include "Slate/Styling/CoreStyle.h"
#include "Slate/Widgets/CompoundWidget.h"

class SBorder : public SCompoundWidget
{
public:
	// The default brush points into the static core style, so it needs no owner here.
	SLATE_BEGIN_ARGS(SBorder)
		: _HAlign(HAlign_Fill), _VAlign(VAlign_Fill), _Padding(FMargin(2.0f)),
		  _BorderImage(FCoreStyle::Get().GetBrush(TEXT("Border"))), _BorderBackgroundColor(FLinearColor::White),
		  _ColorAndOpacity(FLinearColor::White)
	{
	}
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
	SLATE_ARGUMENT(EVerticalAlignment, VAlign)
	SLATE_ATTRIBUTE(FMargin, Padding)
	SLATE_ATTRIBUTE(const FSlateBrush*, BorderImage)
	SLATE_ATTRIBUTE(FSlateColor, BorderBackgroundColor)
	SLATE_ATTRIBUTE(FLinearColor, ColorAndOpacity)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	void SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot[InContent]; }
	TSharedRef<SWidget> GetContent() const { return ChildSlot.GetWidget(); }
	void ClearContent() { ChildSlot.DetachWidget(); }
	// Replaces the whole attribute, so a plain value ends an earlier binding. The border keeps
	// only the pointer: the brush must outlive its use here, as it is copied only when painted.
	void SetBorderImage(TAttribute<const FSlateBrush*> InBrush) { BorderImage = std::move(InBrush); }
	void SetBorderBackgroundColor(TAttribute<FSlateColor> InColor) { BorderBackgroundColor = std::move(InColor); }
	void SetColorAndOpacity(TAttribute<FLinearColor> InColor) { ColorAndOpacity = std::move(InColor); }
	void SetPadding(TAttribute<FMargin> InPadding) { Padding = std::move(InPadding); }
	void SetHAlign(EHorizontalAlignment InHAlign) { HAlign = InHAlign; }
	void SetVAlign(EVerticalAlignment InVAlign) { VAlign = InVAlign; }

	// Adds at most one entry; OnPaint uses it to find where the child goes.
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& ArrangedChildren) const override;

protected:
	// Content plus padding; the brush's ImageSize does not count.
	FVector2D ComputeDesiredSize(float) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
		bool bParentEnabled) const override;

private:
	EHorizontalAlignment HAlign = HAlign_Fill;
	EVerticalAlignment VAlign = VAlign_Fill;
	TAttribute<FMargin> Padding;
	// Left unset this reads as a null brush, which MakeBox skips.
	TAttribute<const FSlateBrush*> BorderImage;
	TAttribute<FSlateColor> BorderBackgroundColor;
	TAttribute<FLinearColor> ColorAndOpacity;
};
