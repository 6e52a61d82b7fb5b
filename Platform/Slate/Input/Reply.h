#pragma once
// Stand-in for the engine's widget reply: whether a widget handled an input
// event, and what it asks of the application besides: the keyboard focus,
// mouse capture, drag detection or the start of a drag and drop.

#include "Core/SharedPointer.h"
#include "Slate/Input/FocusCause.h"
#include "Slate/Input/Key.h"

class FDragDropOperation;
class SWidget;

// Handled stops the event; unhandled passes it on to the parent and, past the
// last widget, to the game. The requests are carried out by the application
// once a widget has answered; tests read them here.
class FReply
{
public:
	static FReply Handled() { return FReply(true); }
	static FReply Unhandled() { return FReply(false); }

	bool IsEventHandled() const { return bHandled; }

	// Further pointer events go to Widget (and its parents) until it releases the capture.
	FReply& CaptureMouse(const TSharedRef<SWidget>& Widget)
	{
		MouseCaptor = Widget;
		return *this;
	}
	FReply& ReleaseMouseCapture()
	{
		bReleaseMouseCapture = true;
		return *this;
	}
	// Moving the pointer far enough with Button held calls Widget's OnDragDetected.
	FReply& DetectDrag(const TSharedRef<SWidget>& Widget, const FKey& Button)
	{
		DragDetector = Widget;
		DragButton = Button;
		return *this;
	}
	FReply& BeginDragDrop(const TSharedRef<FDragDropOperation>& Operation)
	{
		DragDropContent = Operation;
		return *this;
	}
	FReply& SetUserFocus(const TSharedRef<SWidget>& Widget, EFocusCause Cause = EFocusCause::SetDirectly)
	{
		FocusRecipient = Widget;
		FocusCause = Cause;
		return *this;
	}
	FReply& SetKeyboardFocus(const TSharedRef<SWidget>& Widget, EFocusCause Cause = EFocusCause::SetDirectly)
	{
		return SetUserFocus(Widget, Cause);
	}
	FReply& ClearUserFocus(EFocusCause Cause = EFocusCause::Cleared)
	{
		bClearFocus = true;
		FocusCause = Cause;
		return *this;
	}

	const TSharedPtr<SWidget>& GetMouseCaptor() const { return MouseCaptor; }
	bool ShouldReleaseMouse() const { return bReleaseMouseCapture; }
	const TSharedPtr<SWidget>& GetDetectDragRequest() const { return DragDetector; }
	const FKey& GetDetectDragRequestButton() const { return DragButton; }
	const TSharedPtr<FDragDropOperation>& GetDragDropContent() const { return DragDropContent; }
	const TSharedPtr<SWidget>& GetUserFocusRecepient() const { return FocusRecipient; }
	bool ShouldClearUserFocus() const { return bClearFocus; }
	EFocusCause GetFocusCause() const { return FocusCause; }

private:
	explicit FReply(bool bInHandled) : bHandled(bInHandled) {}

	bool bHandled;
	bool bReleaseMouseCapture = false;
	bool bClearFocus = false;
	EFocusCause FocusCause = EFocusCause::SetDirectly;
	FKey DragButton;
	TSharedPtr<SWidget> MouseCaptor;
	TSharedPtr<SWidget> DragDetector;
	TSharedPtr<FDragDropOperation> DragDropContent;
	TSharedPtr<SWidget> FocusRecipient;
};
