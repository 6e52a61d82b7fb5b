/*
 * Lays out children one after another along the panel's orientation. The desired size is the sum
 * along the main axis and the largest child across it. Arranging takes two passes: the first adds
 * up the automatic slots and the fill weights, the second shares out the room left and places each
 * child. Collapsed children are skipped in all these loops, padding included, so the passes agree
 * on who takes part.
 */
#include "Slate/Widgets/BoxPanel.h"

#include "Slate/Layout/LayoutUtils.h"

#include <algorithm>

namespace
{
// Main and cross components of a size for the box's orientation.
double Main(const FVector2D& Size, EOrientation Orientation)
{
	return Orientation == Orient_Horizontal ? Size.X : Size.Y;
}
double Cross(const FVector2D& Size, EOrientation Orientation)
{
	return Orientation == Orient_Horizontal ? Size.Y : Size.X;
}
double MainPadding(const FMargin& Margin, EOrientation Orientation)
{
	return Orientation == Orient_Horizontal ? double(Margin.Left) + Margin.Right : double(Margin.Top) + Margin.Bottom;
}
double Capped(double Size, float MaxSize)
{
	// A maximum of zero or less means no limit.
	return MaxSize > 0 ? std::min(Size, double(MaxSize)) : Size;
}
} // namespace

void SBoxPanel::TakeSlots(TArray<TUniquePtr<FSlot>>& Slots)
{
	// Ownership moves to the panel; the reset then clears out the emptied pointers.
	for (TUniquePtr<FSlot>& Slot : Slots) Children.Add(std::move(Slot));
	Slots.Reset();
}

FVector2D SBoxPanel::ComputeDesiredSize(float) const
{
	double MainSum = 0;
	double CrossMax = 0;
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FSlot& Slot = Children[Index];
		const SWidget& Child = Slot.GetWidget().Get();
		if (Child.GetVisibility() == EVisibility::Collapsed) continue;
		const FVector2D Wanted = Child.GetDesiredSize() + Slot.GetPadding().GetDesiredSize();
		// The cap covers the padding too. Fill slots also count with their full desired size here;
		// weights matter only when arranging. In a row, 100x20 and 50x30 ask for 150x30.
		MainSum += Capped(Main(Wanted, Orientation), Slot.GetMaxSize());
		CrossMax = std::max(CrossMax, Cross(Wanted, Orientation));
	}
	return Orientation == Orient_Horizontal ? FVector2D(MainSum, CrossMax) : FVector2D(CrossMax, MainSum);
}

void SBoxPanel::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& ArrangedChildren) const
{
	const FVector2D Room = AllottedGeometry.GetLocalSize();
	double AutoSum = 0;
	double WeightSum = 0;
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FSlot& Slot = Children[Index];
		const SWidget& Child = Slot.GetWidget().Get();
		if (Child.GetVisibility() == EVisibility::Collapsed) continue;
		if (Slot.IsAutoSize())
			AutoSum += Capped(
				Main(Child.GetDesiredSize(), Orientation) + MainPadding(Slot.GetPadding(), Orientation), Slot.GetMaxSize());
		else
			WeightSum += std::max(0.0f, Slot.GetFillWeight());
	}
	// Clamped at zero when the automatic slots need more than there is; they keep their size and
	// run past the end.
	const double FillRoom = std::max(0.0, Main(Room, Orientation) - AutoSum);

	double Offset = 0;
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FSlot& Slot = Children[Index];
		const TSharedRef<SWidget>& Child = Slot.GetWidget();
		if (Child->GetVisibility() == EVisibility::Collapsed) continue;
		const FMargin Padding = Slot.GetPadding();
		const FVector2D Desired = Child->GetDesiredSize();
		// With 300 of room, 100 taken by automatic slots and weights 1 and 3, the fill slots get
		// 50 and 150. The automatic size must be worked out as in the first pass, or the slots
		// would not add up. Room that a capped fill slot gives up is not shared among the others.
		const double SlotSize = Slot.IsAutoSize()
			? Capped(Main(Desired, Orientation) + MainPadding(Padding, Orientation), Slot.GetMaxSize())
			: Capped(WeightSum > 0 ? FillRoom * std::max(0.0f, Slot.GetFillWeight()) / WeightSum : 0.0, Slot.GetMaxSize());
		const FVector2D SlotRoom = Orientation == Orient_Horizontal ? FVector2D(SlotSize, Room.Y) : FVector2D(Room.X, SlotSize);
		const FPlacement Placement
			= AlignChild(SlotRoom, Desired, Padding, Slot.GetHorizontalAlignment(), Slot.GetVerticalAlignment());
		const FVector2D SlotOffset = Orientation == Orient_Horizontal ? FVector2D(Offset, 0) : FVector2D(0, Offset);
		ArrangedChildren.Add(FArrangedWidget{Child, AllottedGeometry.MakeChild(SlotOffset + Placement.Offset, Placement.Size)});
		// Moves on by the slot's size, not the child's, so alignment inside one slot does not
		// shift the next.
		Offset += SlotSize;
	}
}
