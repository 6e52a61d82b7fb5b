#pragma once
// Stand-in for the engine's button: content inside a padding over the
// style's button box, tinted by the button colour. A left press on it and
// the release over it make a click, which runs OnClicked; the button holds
// the mouse capture in between. It takes the keyboard focus (Tab reaches
// it), and Enter or the space bar on the focused button click it; the key
// goes no further. A disabled button (fixed or bound) paints greyed and
// refuses presses and keys.

#include "Slate/Input/Reply.h"
#include "Slate/Layout/Margin.h"
#include "Slate/Widgets/CompoundWidget.h"

using FOnClicked = TDelegate<FReply()>;

class SButton : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SButton)
		: _HAlign(HAlign_Fill), _VAlign(VAlign_Fill), _ContentPadding(FMargin(4.0f, 2.0f)),
		  _ButtonColorAndOpacity(FLinearColor::White)
	{
	}
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
	SLATE_ARGUMENT(EVerticalAlignment, VAlign)
	SLATE_ATTRIBUTE(FMargin, ContentPadding)
	SLATE_ATTRIBUTE(FSlateColor, ButtonColorAndOpacity)
	SLATE_EVENT(FOnClicked, OnClicked)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	void SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot[InContent]; }
	void SetOnClicked(FOnClicked InOnClicked) { OnClicked = std::move(InOnClicked); }
	bool IsPressed() const { return bPressed; }

	bool SupportsKeyboardFocus() const override { return true; }
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& ArrangedChildren) const override;
	void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) override;
	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	// The release of a key that clicked goes no further either.
	FReply OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	void OnMouseCaptureLost() override { bPressed = false; }

protected:
	FVector2D ComputeDesiredSize(float) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
		bool bParentEnabled) const override;

private:
	EHorizontalAlignment HAlign = HAlign_Fill;
	EVerticalAlignment VAlign = VAlign_Fill;
	TAttribute<FMargin> ContentPadding;
	TAttribute<FSlateColor> ButtonColorAndOpacity;
	FOnClicked OnClicked;
	bool bPressed = false;

	bool IsClickKey(const FKey& Key) const { return (Key == EKeys::Enter || Key == EKeys::SpaceBar) && IsEnabledInTree(); }
};
