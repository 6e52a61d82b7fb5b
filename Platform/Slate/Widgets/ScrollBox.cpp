/*
 * Stacks the slots as rows, shifts them up by a stored offset and clips them to the box.
 * ContentHeight supplies the total that bounds the offset, places the rows and sizes the bar.
 * SetScrollOffset and the wheel clamp against the geometry cached by the last layout, while
 * arranging limits the offset again for the geometry it is given.
 */
#include "Slate/Widgets/ScrollBox.h"

#include "Slate/Layout/LayoutUtils.h"
#include "Slate/Styling/CoreStyle.h"

#include <algorithm>

void SScrollBox::Construct(const FArguments& InArgs)
{
	for (TUniquePtr<FSlot>& Slot : InArgs.Slots) Children.Add(std::move(Slot));
	InArgs.Slots.Reset();
}

// Must skip and sum the same things as ArrangeChildren, or the scroll range would no longer match
// the rows.
double SScrollBox::ContentHeight() const
{
	double Height = 0;
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FSlot& Slot = Children[Index];
		const SWidget& Child = Slot.GetWidget().Get();
		if (Child.GetVisibility() == EVisibility::Collapsed) continue;
		Height += Child.GetDesiredSize().Y + Slot.GetPadding().GetDesiredSize().Y;
	}
	return Height;
}

double SScrollBox::MaxOffset() const
{
	// Content shorter than the box gives 0 rather than a negative range, which also keeps the
	// bounds of the clamp in SetScrollOffset in order.
	return std::max(0.0, ContentHeight() - GetCachedGeometry().GetLocalSize().Y);
}

void SScrollBox::SetScrollOffset(float NewOffset)
{
	ScrollOffset = float(std::clamp(double(NewOffset), 0.0, MaxOffset()));
}

FVector2D SScrollBox::ComputeDesiredSize(float) const
{
	double Width = 0;
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FSlot& Slot = Children[Index];
		const SWidget& Child = Slot.GetWidget().Get();
		if (Child.GetVisibility() == EVisibility::Collapsed) continue;
		Width = std::max(Width, Child.GetDesiredSize().X + Slot.GetPadding().GetDesiredSize().X);
	}
	return FVector2D(Width, ContentHeight());
}

void SScrollBox::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& ArrangedChildren) const
{
	// The stored offset can be too large once content shrinks or the box grows, so it is limited
	// here without being changed. With content of 500 in a box of 200, a stored 350 is arranged as
	// 300.
	const double Offset = std::min(double(ScrollOffset), std::max(0.0, ContentHeight() - AllottedGeometry.GetLocalSize().Y));
	double Y = -Offset;
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FSlot& Slot = Children[Index];
		const TSharedRef<SWidget>& Child = Slot.GetWidget();
		if (Child->GetVisibility() == EVisibility::Collapsed) continue;
		const FMargin Padding = Slot.GetPadding();
		const FVector2D Desired = Child->GetDesiredSize();
		const double RowHeight = Desired.Y + Padding.GetDesiredSize().Y;
		// The row is exactly the child's height plus its padding, so only the slot's horizontal
		// alignment is consulted; vertically the child fills its row.
		const FPlacement Placement = AlignChild(FVector2D(AllottedGeometry.GetLocalSize().X, RowHeight), Desired, Padding,
			Slot.GetHorizontalAlignment(), VAlign_Fill);
		ArrangedChildren.Add(
			FArrangedWidget{Child, AllottedGeometry.MakeChild(FVector2D(0, Y) + Placement.Offset, Placement.Size)});
		Y += RowHeight;
	}
}

FReply SScrollBox::OnMouseWheel(const FGeometry&, const FPointerEvent& MouseEvent)
{
	// Comparing with the clamped result shows whether the view moved. At either end the event
	// stays unhandled, so a parent can still use it.
	const float Before = ScrollOffset;
	// Positive steps turn the wheel away from the user: the view moves up.
	SetScrollOffset(ScrollOffset - MouseEvent.GetWheelDelta() * WheelStep);
	return ScrollOffset != Before ? FReply::Handled() : FReply::Unhandled();
}

int32 SScrollBox::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect&,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	TArray<FArrangedWidget> Arranged;
	ArrangeChildren(AllottedGeometry, Arranged);
	// Keeps rows that are partly scrolled out from drawing beyond the box. The bar is drawn under
	// the same clip, which must be popped before returning.
	OutDrawElements.PushClip(AllottedGeometry.GetLayoutBoundingRect());
	int32 MaxLayer = PaintArrangedChildren(Args, Arranged, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
	const double Content = ContentHeight();
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	if (Content > Size.Y && Content > 0)
	{
		constexpr double Thickness = 4;
		// The thumb is to the box as the box is to the content: a box of 200 with content of 800
		// gets a thumb of 50. At offset 300 of 600 its top lies at (200 - 50) * 0.5 = 75.
		const double ThumbHeight = Size.Y * Size.Y / Content;
		const double ThumbTop = (Size.Y - ThumbHeight) * (MaxOffset() > 0 ? ScrollOffset / MaxOffset() : 0.0);
		// One layer above whatever the rows used, so that the bar is not covered by them.
		MaxLayer = std::max(MaxLayer, LayerId) + 1;
		FSlateDrawElement::MakeBox(OutDrawElements, MaxLayer,
			AllottedGeometry.ToPaintGeometry(FVector2D(Size.X - Thickness, ThumbTop), FVector2D(Thickness, ThumbHeight)),
			FCoreStyle::Get().GetBrush(TEXT("ScrollBar.Thumb")), DrawEffectFor(bParentEnabled),
			InWidgetStyle.GetColorAndOpacityTint());
	}
	OutDrawElements.PopClip();
	return MaxLayer;
}
