#pragma once
// Stand-in for the engine's widget base. The seed lays every child over its
// parent's whole area; real layout, painting and declarative construction
// come with the full toolkit.

#include "Core/Array.h"
#include "Core/Name.h"
#include "Core/SharedPointer.h"
#include "Slate/Input/Events.h"
#include "Slate/Input/Reply.h"
#include "Slate/Layout/ArrangedWidget.h"
#include "Slate/Layout/Children.h"
#include "Slate/Layout/Geometry.h"
#include "Slate/Layout/Visibility.h"

// A widget is owned through shared pointers, knows its parent (weakly) and its
// children, is laid out into a geometry, ticks once per frame while it is not
// collapsed, and answers input with a reply: handled stops the event,
// unhandled passes it on to the parent.
class SWidget : public TSharedFromThis<SWidget>
{
public:
	SWidget() = default;
	virtual ~SWidget() = default;
	SWidget(const SWidget&) = delete;
	SWidget& operator=(const SWidget&) = delete;

	EVisibility GetVisibility() const { return Visibility; }
	void SetVisibility(EVisibility InVisibility) { Visibility = InVisibility; }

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
	// Where the widget was laid out at its last tick.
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

private:
	friend class FSlateApplication;

	EVisibility Visibility = EVisibility::Visible;
	TWeakPtr<SWidget> ParentWidget;
	FGeometry CachedGeometry;
};
