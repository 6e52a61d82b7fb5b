/*
 * Gives one child padding and alignment and fixes or bounds the size the box asks for. The
 * overrides and bounds act only on the desired size; arranging works from the size the parent
 * really allots.
 */
#include "Slate/Widgets/Box.h"

#include "Slate/Layout/LayoutUtils.h"

#include <algorithm>

namespace
{
double Bounded(double Content, const FOptionalSize& Override, const FOptionalSize& Min, const FOptionalSize& Max)
{
	// An override wins outright, even over the maximum.
	if (Override.IsSet()) return Override.Get();
	double Size = Content;
	if (Min.IsSet()) Size = std::max(Size, double(Min.Get()));
	// Applied after the minimum, so the maximum wins when they conflict: content 50, minimum 80
	// and maximum 60 give 60.
	if (Max.IsSet()) Size = std::min(Size, double(Max.Get()));
	return Size;
}
} // namespace

void SBox::Construct(const FArguments& InArgs)
{
	HAlign = InArgs._HAlign;
	VAlign = InArgs._VAlign;
	Padding = InArgs._Padding;
	WidthOverride = InArgs._WidthOverride;
	HeightOverride = InArgs._HeightOverride;
	MinDesiredWidth = InArgs._MinDesiredWidth;
	MinDesiredHeight = InArgs._MinDesiredHeight;
	MaxDesiredWidth = InArgs._MaxDesiredWidth;
	MaxDesiredHeight = InArgs._MaxDesiredHeight;
	ChildSlot[InArgs._Content];
}

FVector2D SBox::ComputeDesiredSize(float Scale) const
{
	// Padding is added before the bounds, so they cover it: a width override of 100 with 10 left
	// and right leaves 80 for the child.
	const FVector2D Content = SCompoundWidget::ComputeDesiredSize(Scale) + Padding.Get().GetDesiredSize();
	return FVector2D(Bounded(Content.X, WidthOverride.Get(), MinDesiredWidth.Get(), MaxDesiredWidth.Get()),
		Bounded(Content.Y, HeightOverride.Get(), MinDesiredHeight.Get(), MaxDesiredHeight.Get()));
}

void SBox::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& ArrangedChildren) const
{
	const TSharedRef<SWidget> Child = ChildSlot.GetWidget();
	if (ChildSlot.Num() == 0 || Child->GetVisibility() == EVisibility::Collapsed) return;
	const FPlacement Placement
		= AlignChild(AllottedGeometry.GetLocalSize(), Child->GetDesiredSize(), Padding.Get(), HAlign, VAlign);
	ArrangedChildren.Add(FArrangedWidget{Child, AllottedGeometry.MakeChild(Placement.Offset, Placement.Size)});
}
