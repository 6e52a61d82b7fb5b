#pragma once
// Stand-in for the engine's widget base: the tree, visibility and enabled
// state (both may be bound), the two layout passes (desired size bottom-up,
// arrangement top-down), painting into a draw list, the tick and input.

#include "Core/Array.h"
#include "Core/Name.h"
#include "Core/SharedPointer.h"
#include "Slate/Input/DragAndDrop.h"
#include "Slate/Input/Events.h"
#include "Slate/Input/Reply.h"
#include "Slate/Layout/ArrangedWidget.h"
#include "Slate/Layout/Children.h"
#include "Slate/Layout/Geometry.h"
#include "Slate/Layout/Visibility.h"
#include "Slate/Rendering/DrawElements.h"
#include "Slate/Rendering/PaintArgs.h"
#include "Slate/Styling/WidgetStyle.h"
#include "Slate/Types/Attribute.h"
#include "Slate/Types/SlateEnums.h"

// A widget is owned through shared pointers, knows its parent (weakly) and its
// children, is laid out into a geometry, ticks once per frame while it is not
// collapsed, and answers input with a reply: handled stops the event,
// unhandled passes it on to the parent. Each frame the application asks for
// desired sizes (SlatePrepass), ticks, and paints (Paint); bound attributes
// are evaluated in those passes. A disabled widget (or one inside a disabled
// parent) paints greyed and takes no input; a click on it ends there.
class SWidget : public TSharedFromThis<SWidget>
{
public:
	SWidget() = default;
	virtual ~SWidget() = default;
	SWidget(const SWidget&) = delete;
	SWidget& operator=(const SWidget&) = delete;

	// SNew and SAssignNew hand the base arguments over before Construct runs.
	void SWidgetConstruct(const TAttribute<EVisibility>& InVisibility, const TAttribute<bool>& InEnabledState,
		const TAttribute<FString>& InToolTipText = TAttribute<FString>());

	EVisibility GetVisibility() const { return Visibility.Get(); }
	void SetVisibility(TAttribute<EVisibility> InVisibility) { Visibility = std::move(InVisibility); }
	// The widget's own state; a disabled parent disables it too (IsEnabledInTree).
	bool IsEnabled() const { return EnabledState.Get(); }
	void SetEnabled(TAttribute<bool> InEnabledState) { EnabledState = std::move(InEnabledState); }
	bool IsEnabledInTree() const;
	// The whole tree is laid out and painted every frame, so a change shows on
	// the next frame without it; kept for the callers that mark one.
	void Invalidate(EInvalidateWidgetReason) {}

	// Shown near the pointer after it rests on the widget a while; empty: none.
	void SetToolTipText(TAttribute<FString> InToolTipText) { ToolTipText = std::move(InToolTipText); }
	FString GetToolTipText() const { return ToolTipText.Get(); }
	bool HasToolTip() const { return ToolTipText.IsSet(); }

	virtual bool SupportsKeyboardFocus() const { return false; }
	bool HasKeyboardFocus() const;
	// A widget below this one (not this one) has the keyboard focus.
	bool HasFocusedDescendants() const;

	TSharedPtr<SWidget> GetParentWidget() const { return ParentWidget.Pin(); }
	// For slots and panels, as they take (a parent) or drop (null) a child.
	void AssignParentWidget(const TSharedPtr<SWidget>& InParent);
	virtual const FChildren& GetChildren() const;
	// The children that are not collapsed, each with its place inside AllottedGeometry.
	virtual void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& ArrangedChildren) const;
	// Desired sizes of the children first, then its own (ComputeDesiredSize);
	// collapsed widgets are skipped.
	void SlatePrepass(float LayoutScaleMultiplier = 1.0f);
	// As of the last prepass.
	const FVector2D& GetDesiredSize() const { return DesiredSize; }
	// Paints the widget unless it is collapsed or hidden; returns the highest layer used.
	int32 Paint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const;

	// Where the widget was laid out at its last tick or paint.
	const FGeometry& GetCachedGeometry() const { return CachedGeometry; }
	const FGeometry& GetTickSpaceGeometry() const { return CachedGeometry; }

	// The class name ("SGameViewport"), for diagnostics and type tests.
	FString GetTypeAsString() const;
	FName GetType() const { return FName(GetTypeAsString()); }

	virtual void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime);

	virtual FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent);
	virtual FReply OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent);
	virtual FReply OnAnalogValueChanged(const FGeometry& MyGeometry, const FAnalogInputEvent& InAnalogInputEvent);
	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual FReply OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	// The focused widget and its parents; typed characters never reach the game.
	virtual FReply OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent);
	virtual FReply OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent);
	virtual void OnFocusLost(const FFocusEvent& InFocusEvent);
	// The widget lost the mouse capture: released, or it left the tree.
	virtual void OnMouseCaptureLost() {}
	// The pointer moved far enough with the button of a DetectDrag request held.
	virtual FReply OnDragDetected(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual void OnDragEnter(const FGeometry& MyGeometry, const FDragDropEvent& DragDropEvent);
	virtual void OnDragLeave(const FDragDropEvent& DragDropEvent);
	virtual FReply OnDragOver(const FGeometry& MyGeometry, const FDragDropEvent& DragDropEvent);
	virtual FReply OnDrop(const FGeometry& MyGeometry, const FDragDropEvent& DragDropEvent);

protected:
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const;
	// By default the arranged children, each from LayerId on.
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const;
	// Paints the children that meet the clip; each starts at LayerId, the highest layer is returned.
	int32 PaintArrangedChildren(const FPaintArgs& Args, const TArray<FArrangedWidget>& Children,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bEnabled) const;
	// For widgets laid out by something other than their parent (windows).
	void SetCachedGeometry(const FGeometry& Geometry) const { CachedGeometry = Geometry; }
	static ESlateDrawEffect DrawEffectFor(bool bEnabled)
	{
		return bEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect;
	}

private:
	friend class FSlateApplication;

	TAttribute<EVisibility> Visibility = EVisibility::Visible;
	TAttribute<bool> EnabledState = true;
	TAttribute<FString> ToolTipText;
	TWeakPtr<SWidget> ParentWidget;
	mutable FGeometry CachedGeometry;
	FVector2D DesiredSize;
};
