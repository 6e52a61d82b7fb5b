// Drag and drop in the widget application: detection after a distance, the
// operation's way over the widgets, the drop and the cancellation.

#include "Slate/Application/SlateApplication.h"

#include "Slate/Application/SlateApplication_Local.h"

void FSlateApplication::DetectDrag(const FPointerEvent& PointerEvent)
{
	// RouteMouseButton drops the detection after the pre-processors, so a release that one of them
	// swallowed leaves it pending. The button set is updated earlier and reveals this.
	if (!PressedMouseButtons.Contains(DragDetection->Button))
	{
		DragDetection.Reset();
		return;
	}
	// Measured from the press, not from the last move. From (100, 100), a move to (103, 103) is
	// about 4.2 pixels and waits; (103, 104) is exactly 5 and starts the drag.
	if (FVector2D::Distance(DragDetection->Start, PointerEvent.GetScreenSpacePosition()) < DragTriggerDistance) return;
	const TSharedPtr<SWidget> Detector = DragDetection->Widget.Pin();
	// Both positions are the press point, so the widget learns where the drag began and sees no
	// cursor delta.
	const FPointerEvent DragEvent(DragDetection->Start, DragDetection->Start, PressedMouseButtons, DragDetection->Button, 0,
		PointerEvent.GetModifierKeys());
	// Cleared before the handler, so each request fires at most once and the reply can place a new
	// one.
	DragDetection.Reset();
	if (!Detector || !IsInTree(*Detector) || !Detector->IsEnabledInTree()) return;
	const FReply Reply = Detector->OnDragDetected(Detector->GetCachedGeometry(), DragEvent);
	if (Reply.IsEventHandled()) ProcessReply(Reply, Detector.ToSharedRef());
}

void FSlateApplication::DragOver(const FPointerEvent& PointerEvent)
{
	const FDragDropEvent DragEvent(PointerEvent, DragDropContent);
	const TArray<FBubbleTarget> Path = HitPath(PointerEvent.GetScreenSpacePosition());
	const auto OnPath = [&Path](const SWidget* Widget) {
		return Path.ContainsByPredicate([Widget](const FBubbleTarget& Target) { return &*Target.Widget == Widget; });
	};
	// The list is rebuilt from this copy: widgets still under the pointer are kept, the others
	// hear that the drag left.
	const TArray<TWeakPtr<SWidget>> Before = DragEntered;
	DragEntered.Reset();
	for (const TWeakPtr<SWidget>& Entered : Before)
	{
		const TSharedPtr<SWidget> Widget = Entered.Pin();
		if (!Widget) continue;
		if (OnPath(Widget.Get()))
			DragEntered.Add(Widget);
		else
			Widget->OnDragLeave(DragEvent);
	}
	for (const FBubbleTarget& Target : Path)
	{
		const bool bKnown = DragEntered.ContainsByPredicate(
			[&Target](const TWeakPtr<SWidget>& Entered) { return Entered.Pin().Get() == &*Target.Widget; });
		if (bKnown || !Target.bEnabled) continue;
		DragEntered.Add(Target.Widget);
		Target.Widget->OnDragEnter(Target.Geometry, DragEvent);
		// The enter handler may have cancelled the drag, and EndDragDrop has then already sent the
		// leave calls.
		if (!DragDropContent) return;
	}
	Bubble(Path, [&](SWidget& Widget, const FGeometry& Geometry) { return Widget.OnDragOver(Geometry, DragEvent); });
}

bool FSlateApplication::Drop(const FPointerEvent& PointerEvent)
{
	// The operation stays alive for the handlers even if one of them cancels it.
	const TSharedPtr<FDragDropOperation> Operation = DragDropContent;
	const FDragDropEvent DragEvent(PointerEvent, Operation);
	// In game-only mode no widget is asked and the drag ends as not handled.
	const bool bHandled = WidgetsTakeInput()
		&& Bubble(HitPath(PointerEvent.GetScreenSpacePosition()),
			[&](SWidget& Widget, const FGeometry& Geometry) { return Widget.OnDrop(Geometry, DragEvent); });
	// Skipped when a handler has already ended this operation, so it does not hear of its end
	// twice.
	if (DragDropContent == Operation) EndDragDrop(bHandled, PointerEvent);
	// A drop that no widget takes is the end of the drag, not a click for the game.
	return true;
}

void FSlateApplication::CancelDragDrop()
{
	if (DragDropContent) EndDragDrop(false, PointerAtCursor());
}

void FSlateApplication::EndDragDrop(bool bHandled, const FPointerEvent& PointerEvent)
{
	// The members are emptied before any handler runs, so a CancelDragDrop from within OnDragLeave
	// finds no drag and does nothing. The local pointer keeps the operation alive until its own
	// OnDrop, which comes last.
	const TSharedPtr<FDragDropOperation> Operation = DragDropContent;
	const TArray<TWeakPtr<SWidget>> Entered = DragEntered;
	DragDropContent.Reset();
	DragSource.Reset();
	DragEntered.Reset();
	const FDragDropEvent DragEvent(PointerEvent, Operation);
	for (const TWeakPtr<SWidget>& Weak : Entered)
	{
		if (const TSharedPtr<SWidget> Widget = Weak.Pin()) Widget->OnDragLeave(DragEvent);
	}
	Operation->OnDrop(bHandled, PointerEvent);
}

FPointerEvent FSlateApplication::PointerAtCursor() const
{
	// Equal positions and an empty key: no movement and no button caused this event.
	return FPointerEvent(CursorPosition, CursorPosition, PressedMouseButtons, FKey(), 0, GetModifierKeys());
}
