#pragma once
// Stand-in for the engine's overlay: every slot covers the whole area (less
// its padding, by its alignment); later slots are drawn, and hit, on top.

#include "Slate/Layout/SlotBase.h"
#include "Slate/Widgets/DeclarativeSyntaxSupport.h"
#include "Slate/Widgets/Widget.h"

class SOverlay : public SWidget
{
public:
	class FOverlaySlot : public TBasicLayoutSlot<FOverlaySlot>
	{
	};

	static FOverlaySlot& Slot() { return *new FOverlaySlot(); }

	SLATE_BEGIN_ARGS(SOverlay) {}
	SLATE_SUPPORTS_SLOT(FOverlaySlot)
	SLATE_END_ARGS()

	SOverlay() : Children(*this) {}
	void Construct(const FArguments& InArgs);

	// A new slot on top, owned by the overlay at once.
	FOverlaySlot& AddSlot() { return Children.Add(MakeUnique<FOverlaySlot>()); }
	bool RemoveSlot(const TSharedRef<SWidget>& SlotWidget) { return Children.RemoveWidget(SlotWidget); }
	void ClearChildren() { Children.Empty(); }

	const FChildren& GetChildren() const override { return Children; }
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& ArrangedChildren) const override;

protected:
	FVector2D ComputeDesiredSize(float) const override;
	// Each slot above the one before it.
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
		bool bParentEnabled) const override;

private:
	TPanelChildren<FOverlaySlot> Children;
};

// Paints arranged children as layers, each above the one before; shared by
// the overlay and the game viewport.
int32 PaintLayered(const FPaintArgs& Args, const TArray<FArrangedWidget>& Children, FSlateWindowElementList& OutDrawElements,
	int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled);
