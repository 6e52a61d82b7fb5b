/*
 * Stacks slots over one area: the desired size is the largest padded child on each axis, and
 * arranging aligns each child within the whole area. Slot order passes through the arranged list
 * into PaintLayered, which turns it into layers. Collapsed children count in neither size nor
 * arrangement.
 */
#include "Slate/Widgets/Overlay.h"

#include "Slate/Layout/LayoutUtils.h"

#include <algorithm>

void SOverlay::Construct(const FArguments& InArgs)
{
	// The slots are moved out of the arguments, so the same arguments cannot fill a second
	// overlay.
	for (TUniquePtr<FOverlaySlot>& Slot : InArgs.Slots) Children.Add(std::move(Slot));
	InArgs.Slots.Reset();
}

FVector2D SOverlay::ComputeDesiredSize(float) const
{
	FVector2D Size;
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FOverlaySlot& Slot = Children[Index];
		const SWidget& Child = Slot.GetWidget().Get();
		if (Child.GetVisibility() == EVisibility::Collapsed) continue;
		const FVector2D Wanted = Child.GetDesiredSize() + Slot.GetPadding().GetDesiredSize();
		// The axes are maximised separately: padded children of 100 x 20 and 40 x 60 give 100 x
		// 60.
		Size = FVector2D(std::max(Size.X, Wanted.X), std::max(Size.Y, Wanted.Y));
	}
	return Size;
}

void SOverlay::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& ArrangedChildren) const
{
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FOverlaySlot& Slot = Children[Index];
		const TSharedRef<SWidget>& Child = Slot.GetWidget();
		if (Child->GetVisibility() == EVisibility::Collapsed) continue;
		const FPlacement Placement = AlignChild(AllottedGeometry.GetLocalSize(), Child->GetDesiredSize(), Slot.GetPadding(),
			Slot.GetHorizontalAlignment(), Slot.GetVerticalAlignment());
		ArrangedChildren.Add(FArrangedWidget{Child, AllottedGeometry.MakeChild(Placement.Offset, Placement.Size)});
	}
}

int32 SOverlay::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect&,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	TArray<FArrangedWidget> Arranged;
	ArrangeChildren(AllottedGeometry, Arranged);
	return PaintLayered(Args, Arranged, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
}

int32 PaintLayered(const FPaintArgs& Args, const TArray<FArrangedWidget>& Children, FSlateWindowElementList& OutDrawElements,
	int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled)
{
	int32 MaxLayer = LayerId;
	int32 NextLayer = LayerId;
	for (const FArrangedWidget& Child : Children)
	{
		// A child that does not overlap the current clip is skipped and uses up no layer.
		if (!Child.Geometry.GetLayoutBoundingRect().Overlaps(OutDrawElements.GetClipRect())) continue;
		const int32 Used = Child.Widget->Paint(
			Args, Child.Geometry, OutDrawElements.GetClipRect(), OutDrawElements, NextLayer, InWidgetStyle, bParentEnabled);
		MaxLayer = std::max(MaxLayer, Used);
		// The next child starts above the highest layer used so far: if the first starts at 5 and
		// reaches 7, the second starts at 8. With nothing painted, LayerId comes back unchanged.
		NextLayer = MaxLayer + 1;
	}
	return MaxLayer;
}
