/*
 * Lays out one child inside padding and paints it over a brush. The same padding enlarges the
 * desired size and then insets the child when it is arranged. OnPaint draws the brush first and
 * arranges the child afresh, so bound padding, brush and colours take effect each time.
 */
#include "Slate/Widgets/Border.h"

#include "Slate/Layout/LayoutUtils.h"

void SBorder::Construct(const FArguments& InArgs)
{
	HAlign = InArgs._HAlign;
	VAlign = InArgs._VAlign;
	Padding = InArgs._Padding;
	BorderImage = InArgs._BorderImage;
	BorderBackgroundColor = InArgs._BorderBackgroundColor;
	ColorAndOpacity = InArgs._ColorAndOpacity;
	ChildSlot[InArgs._Content];
}

FVector2D SBorder::ComputeDesiredSize(float Scale) const
{
	return SCompoundWidget::ComputeDesiredSize(Scale) + Padding.Get().GetDesiredSize();
}

void SBorder::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& ArrangedChildren) const
{
	const TSharedRef<SWidget> Child = ChildSlot.GetWidget();
	// Without a child to show, nothing is arranged, but OnPaint still draws the brush.
	if (ChildSlot.Num() == 0 || Child->GetVisibility() == EVisibility::Collapsed) return;
	const FPlacement Placement
		= AlignChild(AllottedGeometry.GetLocalSize(), Child->GetDesiredSize(), Padding.Get(), HAlign, VAlign);
	ArrangedChildren.Add(FArrangedWidget{Child, AllottedGeometry.MakeChild(Placement.Offset, Placement.Size)});
}

int32 SBorder::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect&,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), BorderImage.Get(),
		DrawEffectFor(bParentEnabled), BorderBackgroundColor.Get().GetSpecifiedColor() * InWidgetStyle.GetColorAndOpacityTint());
	// The border's own colour goes into a copy of the style made for the child, so it does not
	// tint the brush; the inherited tint reaches both.
	FWidgetStyle ChildStyle = InWidgetStyle;
	ChildStyle.BlendColorAndOpacityTint(ColorAndOpacity.Get());
	TArray<FArrangedWidget> Arranged;
	ArrangeChildren(AllottedGeometry, Arranged);
	// One layer up keeps the child above the brush.
	return PaintArrangedChildren(Args, Arranged, OutDrawElements, LayerId + 1, ChildStyle, bParentEnabled);
}
