/*
 * Lays one child inside a padding, turns a left press and release, or a key, into a call of
 * OnClicked, and paints the box and the child by the button's state. bPressed links the mouse
 * handlers: the press sets it and asks for the capture, the release checks and clears it, and Tick
 * clears it once the mouse button is up without a release having come. OnPaint picks its brush
 * from the same flag and places the child through ArrangeChildren.
 */
#include "Slate/Widgets/Button.h"

#include "Slate/Application/SlateApplication.h"
#include "Slate/Layout/LayoutUtils.h"
#include "Slate/Styling/CoreStyle.h"

void SButton::Construct(const FArguments& InArgs)
{
	HAlign = InArgs._HAlign;
	VAlign = InArgs._VAlign;
	ContentPadding = InArgs._ContentPadding;
	ButtonColorAndOpacity = InArgs._ButtonColorAndOpacity;
	OnClicked = InArgs._OnClicked;
	ChildSlot[InArgs._Content];
}

FVector2D SButton::ComputeDesiredSize(float Scale) const
{
	// The base gives zero for a collapsed child, so the button still asks for its padding then.
	return SCompoundWidget::ComputeDesiredSize(Scale) + ContentPadding.Get().GetDesiredSize();
}

void SButton::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& ArrangedChildren) const
{
	const TSharedRef<SWidget> Child = ChildSlot.GetWidget();
	// A collapsed child is left out of the list, so OnPaint, which arranges through here, does not
	// paint it either.
	if (ChildSlot.Num() == 0 || Child->GetVisibility() == EVisibility::Collapsed) return;
	const FPlacement Placement
		= AlignChild(AllottedGeometry.GetLocalSize(), Child->GetDesiredSize(), ContentPadding.Get(), HAlign, VAlign);
	ArrangedChildren.Add(FArrangedWidget{Child, AllottedGeometry.MakeChild(Placement.Offset, Placement.Size)});
}

void SButton::Tick(const FGeometry&, const double, const float)
{
	// A release that a pre-processor swallowed never reaches it; forget the press then.
	if (!bPressed || FSlateApplication::Get().GetPressedMouseButtons().Contains(EKeys::LeftMouseButton)) return;
	bPressed = false;
	if (FSlateApplication::Get().HasMouseCapture(*this)) FSlateApplication::Get().ReleaseMouseCapture();
}

FReply SButton::OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !IsEnabledInTree()) return FReply::Unhandled();
	bPressed = true;
	return FReply::Handled().CaptureMouse(AsShared());
}

FReply SButton::OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !bPressed) return FReply::Unhandled();
	// Cleared before OnClicked runs, so a handler that asks IsPressed gets false and a second
	// release cannot click again.
	bPressed = false;
	// Dragging off the button, or its being disabled since the press, ends the press without a
	// click.
	if (!IsEnabledInTree() || !MyGeometry.IsUnderLocation(MouseEvent.GetScreenSpacePosition()))
		return FReply::Handled().ReleaseMouseCapture();
	FReply Reply = OnClicked.IsBound() ? OnClicked.Execute() : FReply::Handled();
	// An unhandled reply carries no request; the capture ends all the same.
	if (!Reply.IsEventHandled() && FSlateApplication::Get().HasMouseCapture(*this))
		FSlateApplication::Get().ReleaseMouseCapture();
	return Reply.ReleaseMouseCapture();
}

FReply SButton::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	if (!IsClickKey(InKeyEvent.GetKey())) return FReply::Unhandled();
	if (OnClicked.IsBound()) OnClicked.Execute();
	return FReply::Handled();
}

FReply SButton::OnKeyUp(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	return IsClickKey(InKeyEvent.GetKey()) ? FReply::Handled() : FReply::Unhandled();
}

int32 SButton::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect&,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	// Disabled is tested before pressed, so a button disabled in mid-press shows as disabled.
	const TCHAR* BrushName = !bParentEnabled ? TEXT("Button.Disabled") : bPressed ? TEXT("Button.Pressed") : TEXT("Button");
	FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(),
		FCoreStyle::Get().GetBrush(BrushName), DrawEffectFor(bParentEnabled),
		ButtonColorAndOpacity.Get().GetSpecifiedColor() * InWidgetStyle.GetColorAndOpacityTint());
	TArray<FArrangedWidget> Arranged;
	ArrangeChildren(AllottedGeometry, Arranged);
	// The child starts one layer above the box, so the box cannot cover it.
	return PaintArrangedChildren(Args, Arranged, OutDrawElements, LayerId + 1, InWidgetStyle, bParentEnabled);
}
