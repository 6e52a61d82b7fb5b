#pragma once
// Stand-in for the engine's scroll box (vertical): its slots one below the
// other at their desired heights, moved up by the scroll offset and clipped
// to the box. The wheel scrolls while there is more to see; a thin bar at the
// right edge shows where the view is.

#include "Slate/Layout/SlotBase.h"
#include "Slate/Widgets/DeclarativeSyntaxSupport.h"
#include "Slate/Widgets/Widget.h"

class SScrollBox : public SWidget
{
public:
	class FSlot : public TBasicLayoutSlot<FSlot>
	{
	};

	static FSlot& Slot() { return *new FSlot(); }

	SLATE_BEGIN_ARGS(SScrollBox) {}
	SLATE_SUPPORTS_SLOT(FSlot)
	SLATE_END_ARGS()

	// Slate units per wheel step.
	static constexpr float WheelStep = 48.0f;

	SScrollBox() : Children(*this) {}
	void Construct(const FArguments& InArgs);

	FSlot& AddSlot() { return Children.Add(MakeUnique<FSlot>()); }
	void ClearChildren() { Children.Empty(); }

	// Kept within 0 .. content height minus the box's height, as of the last layout.
	float GetScrollOffset() const { return ScrollOffset; }
	void SetScrollOffset(float NewOffset);

	const FChildren& GetChildren() const override { return Children; }
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& ArrangedChildren) const override;
	FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

protected:
	FVector2D ComputeDesiredSize(float) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
		bool bParentEnabled) const override;

private:
	TPanelChildren<FSlot> Children;
	float ScrollOffset = 0;

	double ContentHeight() const;
	double MaxOffset() const;
};
