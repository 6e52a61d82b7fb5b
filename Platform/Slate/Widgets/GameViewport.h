#pragma once
// Stand-in for the engine's game viewport widget: the root of the widget
// tree, the size of the view, and the overlay of the game's widgets by Z order.

#include "Slate/Widgets/Widget.h"

// It takes the keyboard focus for the game: input that reaches it unhandled
// goes to the game as far as the input routing mode allows (FSlateApplication).
class SGameViewport final : public SWidget
{
public:
	// Desktop pixels; the headless view is 1280 x 720 unless set otherwise.
	void SetViewportSize(const FVector2D& InSize) { Size = InSize; }
	const FVector2D& GetViewportSize() const { return Size; }
	// The viewport sits at the desktop origin.
	FGeometry GetViewportGeometry() const { return FGeometry(FVector2D::ZeroVector, Size); }

	// Higher Z is drawn and hit on top; equal Z keep the order they were added
	// in. Adding a widget that is already there moves it to the new Z. The
	// widget becomes a child of the viewport.
	void AddOverlayWidget(const TSharedRef<SWidget>& Widget, int32 ZOrder = 0);
	// False when the widget was not there. A removed widget loses the keyboard focus.
	bool RemoveOverlayWidget(const TSharedRef<SWidget>& Widget);
	void RemoveAllOverlayWidgets();
	// Bottom to top.
	TArray<TSharedRef<SWidget>> GetOverlayWidgets() const;

	bool SupportsKeyboardFocus() const override { return true; }
	const FChildren& GetChildren() const override { return Overlay; }

protected:
	// The overlay's widgets by Z order, each above the one before; the HUD's
	// canvas lies below them all.
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
		bool bParentEnabled) const override;

private:
	class FOverlayChildren final : public FChildren
	{
	public:
		struct FEntry
		{
			int32 ZOrder;
			TSharedRef<SWidget> Widget;
		};
		TArray<FEntry> Entries;

		int32 Num() const override { return Entries.Num(); }
		TSharedRef<SWidget> GetChildAt(int32 Index) const override { return Entries[Index].Widget; }
	};

	FVector2D Size{1280, 720};
	FOverlayChildren Overlay;
};
