// Input routing of the widget application: queued events, pre-processors,
// the focus, capture and hit paths, replies, double clicks, keyboard
// navigation and the hand-over to the game.

#include "Slate/Application/SlateApplication.h"

#include "Core/HAL/PlatformTime.h"
#include "Slate/Application/SlateApplication_Local.h"
#include "Slate/Input/InputProcessor.h"
#include "Slate/Widgets/GameViewport.h"

bool FSlateApplication::QueueKeyEvent(const FKey& Key, ESlateInputEvent Event)
{
	// Wheel keys are refused here because turns come through QueueMouseWheelEvent, which carries
	// their amount.
	const bool bIsKey
		= Key.IsValid() && !Key.IsMouseButton() && !Key.IsAxis() && Key != EKeys::MouseScrollUp && Key != EKeys::MouseScrollDown;
	if (!bIsKey || Event == ESlateInputEvent::DoubleClick) return false;
	QueuedEvents.Add(FQueuedEvent{FQueuedEvent::EType::Key, Key, Event, FVector2D()});
	return true;
}

bool FSlateApplication::QueueMouseButtonEvent(const FKey& Button, ESlateInputEvent Event, const FVector2D& ScreenPosition)
{
	// A double click may be queued outright; RouteMouseButton also makes one from two quick
	// presses.
	if (!Button.IsMouseButton() || Event == ESlateInputEvent::Repeat) return false;
	QueuedEvents.Add(FQueuedEvent{FQueuedEvent::EType::MouseButton, Button, Event, ScreenPosition});
	return true;
}

void FSlateApplication::QueueMouseMoveEvent(const FVector2D& ScreenPosition)
{
	// Pressed only fills the field; Route does not read it for a move.
	QueuedEvents.Add(FQueuedEvent{FQueuedEvent::EType::MouseMove, FKey(), ESlateInputEvent::Pressed, ScreenPosition});
}

void FSlateApplication::QueueMouseWheelEvent(float WheelDelta, const FVector2D& ScreenPosition)
{
	QueuedEvents.Add(
		FQueuedEvent{FQueuedEvent::EType::MouseWheel, FKey(), ESlateInputEvent::Pressed, ScreenPosition, WheelDelta});
}

bool FSlateApplication::QueueAnalogEvent(const FKey& Axis, float Value)
{
	if (!Axis.IsAxis()) return false;
	QueuedEvents.Add(FQueuedEvent{FQueuedEvent::EType::Analog, Axis, ESlateInputEvent::Pressed, FVector2D(), Value});
	return true;
}

void FSlateApplication::QueueCharacterEvent(TCHAR Character)
{
	QueuedEvents.Add(FQueuedEvent{FQueuedEvent::EType::Character, FKey(), ESlateInputEvent::Pressed, FVector2D(), 0, Character});
}

int32 FSlateApplication::PumpEvents()
{
	TArray<FQueuedEvent> Batch;
	// Swapping leaves the live queue empty, so handlers can queue more without disturbing this
	// loop, and the returned count leaves those out.
	std::swap(Batch, QueuedEvents);
	// Done before routing, so events do not start out with a focus or capture held by a detached
	// widget.
	ReleaseWidgetsOutsideTree();
	for (const FQueuedEvent& Event : Batch) Route(Event);
	return Batch.Num();
}

void FSlateApplication::Route(const FQueuedEvent& Event)
{
	switch (Event.Type)
	{
	case FQueuedEvent::EType::Key: RouteKey(Event.Key, Event.Event); break;
	case FQueuedEvent::EType::Analog: RouteAnalog(Event.Key, Event.Value); break;
	case FQueuedEvent::EType::MouseButton: RouteMouseButton(Event.Key, Event.Event, Event.Position); break;
	case FQueuedEvent::EType::MouseMove: RouteMouseMove(Event.Position); break;
	case FQueuedEvent::EType::MouseWheel: RouteMouseWheel(Event.Value, Event.Position); break;
	case FQueuedEvent::EType::Character: RouteCharacter(Event.Character); break;
	}
}

void FSlateApplication::RouteKey(const FKey& Key, ESlateInputEvent Event)
{
	const bool bDown = Event != ESlateInputEvent::Released;
	// Updated before the event is built, so the modifiers of a Shift press include that Shift and
	// those of its release do not. A repeat counts as down.
	if (bDown)
		HeldKeys.Add(Key);
	else
		HeldKeys.Remove(Key);
	const FKeyEvent KeyEvent(Key, GetModifierKeys(), Event == ESlateInputEvent::Repeat);

	if (PreProcess([&](IInputProcessor& Processor) {
			return bDown ? Processor.HandleKeyDownEvent(*this, KeyEvent) : Processor.HandleKeyUpEvent(*this, KeyEvent);
		}))
	{
		return;
	}
	// Escape during a drag is used up by the cancellation; neither the focused widget nor the game
	// sees the press.
	if (bDown && Key == EKeys::Escape && DragDropContent)
	{
		CancelDragDrop();
		return;
	}
	bool bHandled = WidgetsTakeInput() && Bubble(FocusPath(), [&](SWidget& Widget, const FGeometry& Geometry) {
		return bDown ? Widget.OnKeyDown(Geometry, KeyEvent) : Widget.OnKeyUp(Geometry, KeyEvent);
	});
	// Tried after the widgets, so a text field can keep Tab for itself. A Tab that moved the focus
	// counts as handled and is not pressed for the game.
	if (bDown && !bHandled && Key == EKeys::Tab && WidgetsTakeInput()) bHandled = NavigateFocus(KeyEvent.IsShiftDown());
	// A release goes on even if a widget handled it or the mode has changed since the press;
	// ReleaseForGame drops it unless the game saw the press.
	if (!bDown)
		ReleaseForGame(Key);
	else if (!bHandled && GameTakesInput())
		PressForGame(Key, KeyEvent.IsRepeat());
}

void FSlateApplication::RouteCharacter(TCHAR Character)
{
	const FCharacterEvent CharacterEvent(Character, GetModifierKeys());
	if (!WidgetsTakeInput()) return;
	Bubble(FocusPath(), [&](SWidget& Widget, const FGeometry& Geometry) { return Widget.OnKeyChar(Geometry, CharacterEvent); });
}

void FSlateApplication::RouteAnalog(const FKey& Axis, float Value)
{
	const FAnalogInputEvent AnalogEvent(Axis, GetModifierKeys(), Value);
	if (PreProcess([&](IInputProcessor& Processor) { return Processor.HandleAnalogInputEvent(*this, AnalogEvent); })) return;
	const bool bHandled = WidgetsTakeInput() && Bubble(FocusPath(), [&](SWidget& Widget, const FGeometry& Geometry) {
		return Widget.OnAnalogValueChanged(Geometry, AnalogEvent);
	});
	if (bHandled || !GameTakesInput()) return;
	FGameInputEvent GameEvent;
	GameEvent.Type = EGameInputEventType::Analog;
	GameEvent.Key = Axis;
	GameEvent.AnalogValue = Value;
	// Analog events carry no position of their own, so the game gets the last known one.
	GameEvent.ScreenPosition = CursorPosition;
	SendToGame(GameEvent);
}

void FSlateApplication::RouteMouseButton(const FKey& Button, ESlateInputEvent Event, const FVector2D& Position)
{
	// Moves the cursor first: the event needs the old position for its delta, and ProcessReply
	// takes CursorPosition as the start of a drag.
	const FVector2D Last = MovePointer(Position);
	const bool bDown = Event != ESlateInputEvent::Released;
	// Judged before the pre-processors, so a press they swallow still counts as the first half of
	// a double click.
	if (Event == ESlateInputEvent::Pressed && IsDoubleClick(Button, Position)) Event = ESlateInputEvent::DoubleClick;
	// The event is built after this, so a press lists its own button as down and a release does
	// not.
	if (bDown)
		PressedMouseButtons.Add(Button);
	else
		PressedMouseButtons.Remove(Button);
	const FPointerEvent PointerEvent(Position, Last, PressedMouseButtons, Button, 0, GetModifierKeys());
	if (bDown) bToolTipSuppressed = true;

	if (PreProcess([&](IInputProcessor& Processor) {
			switch (Event)
			{
			case ESlateInputEvent::Released: return Processor.HandleMouseButtonUpEvent(*this, PointerEvent);
			case ESlateInputEvent::DoubleClick: return Processor.HandleMouseButtonDoubleClickEvent(*this, PointerEvent);
			default: return Processor.HandleMouseButtonDownEvent(*this, PointerEvent);
			}
		}))
	{
		return;
	}
	// A release before the trigger distance was reached makes this a click, so the pending drag is
	// forgotten.
	if (!bDown && DragDetection && DragDetection->Button == Button) DragDetection.Reset();
	bool bHandled = false;
	// While a drag runs, a release becomes the drop and widgets get no OnMouseButtonUp for it.
	if (!bDown && DragDropContent)
		bHandled = Drop(PointerEvent);
	else if (WidgetsTakeInput())
	{
		// Taken once, so a double click offered again as a press goes to the same widgets even if
		// the first round changed the layout or the capture.
		const TArray<FBubbleTarget> Path = PointerPath(Position);
		const auto Send = [&](ESlateInputEvent Kind) {
			// The last argument makes a disabled widget end the event, so a click on a greyed-out
			// button does not pass through to the game.
			return Bubble(
				Path,
				[&](SWidget& Widget, const FGeometry& Geometry) {
					switch (Kind)
					{
					case ESlateInputEvent::Released: return Widget.OnMouseButtonUp(Geometry, PointerEvent);
					case ESlateInputEvent::DoubleClick: return Widget.OnMouseButtonDoubleClick(Geometry, PointerEvent);
					default: return Widget.OnMouseButtonDown(Geometry, PointerEvent);
					}
				},
				true);
		};
		// A double click that no widget wants is a second press.
		bHandled = Send(Event) || (Event == ESlateInputEvent::DoubleClick && Send(ESlateInputEvent::Pressed));
	}
	// If the game saw the press and a menu then opened under the pointer, the game still gets the
	// release, whatever the menu answered.
	if (!bDown)
		ReleaseForGame(Button);
	else if (!bHandled && GameTakesInput())
		PressForGame(Button, false);
}

void FSlateApplication::RouteMouseMove(const FVector2D& Position)
{
	const FVector2D Last = MovePointer(Position);
	const FPointerEvent PointerEvent(Position, Last, PressedMouseButtons, FKey(), 0, GetModifierKeys());
	if (PreProcess([&](IInputProcessor& Processor) { return Processor.HandleMouseMoveEvent(*this, PointerEvent); })) return;
	// Comes before the drag check because it may start a drag; this same move then already enters
	// the widgets under the pointer.
	if (DragDetection) DetectDrag(PointerEvent);
	// During a drag, moves reach widgets as drag events; OnMouseMove, the tool tip owner and the
	// game are left out.
	if (DragDropContent)
	{
		DragOver(PointerEvent);
		return;
	}
	UpdateToolTipOwner(Position);
	const bool bHandled = WidgetsTakeInput() && Bubble(PointerPath(Position), [&](SWidget& Widget, const FGeometry& Geometry) {
		return Widget.OnMouseMove(Geometry, PointerEvent);
	});
	if (bHandled || !GameTakesInput()) return;
	FGameInputEvent GameEvent;
	GameEvent.Type = EGameInputEventType::MouseMove;
	GameEvent.ScreenPosition = Position;
	GameEvent.CursorDelta = PointerEvent.GetCursorDelta();
	SendToGame(GameEvent);
}

void FSlateApplication::RouteMouseWheel(float WheelDelta, const FVector2D& Position)
{
	const FVector2D Last = MovePointer(Position);
	const FPointerEvent PointerEvent(Position, Last, PressedMouseButtons, FKey(), WheelDelta, GetModifierKeys());
	if (PreProcess(
			[&](IInputProcessor& Processor) { return Processor.HandleMouseWheelOrGestureEvent(*this, PointerEvent, nullptr); }))
	{
		return;
	}
	const bool bHandled = WidgetsTakeInput() && Bubble(PointerPath(Position), [&](SWidget& Widget, const FGeometry& Geometry) {
		return Widget.OnMouseWheel(Geometry, PointerEvent);
	});
	// A zero delta has no direction and so no wheel key to report; the widgets have still been
	// asked.
	if (bHandled || !GameTakesInput() || WheelDelta == 0) return;
	FGameInputEvent GameEvent;
	GameEvent.Type = EGameInputEventType::MouseWheel;
	// A delta of 1 is sent as MouseScrollUp and -1 as MouseScrollDown, with the signed amount kept
	// beside it.
	GameEvent.Key = WheelDelta > 0 ? EKeys::MouseScrollUp : EKeys::MouseScrollDown;
	GameEvent.AnalogValue = WheelDelta;
	GameEvent.ScreenPosition = Position;
	SendToGame(GameEvent);
}

bool FSlateApplication::IsDoubleClick(const FKey& Button, const FVector2D& Position)
{
	const double Now = FPlatformTime::Seconds();
	// Both limits are inclusive. Presses of one button at 10.0 and 10.4 seconds, 3 pixels apart,
	// make a double click; a second press at 10.6 becomes the first of a new pair. The time is the
	// platform clock, not the summed CurrentTime.
	const bool bDouble = LastPress && LastPress->Button == Button && Now - LastPress->Time <= DoubleClickSeconds
		&& FVector2D::Distance(LastPress->Position, Position) <= DoubleClickDistance;
	// The press after a double click starts afresh, so three presses are one double click.
	if (bDouble)
		LastPress.Reset();
	else
		LastPress = FLastPress{Button, Now, Position};
	return bDouble;
}

template <typename HandlerType>
bool FSlateApplication::PreProcess(HandlerType&& Handler)
{
	// A copy: processors may register or unregister while they handle.
	const TArray<TSharedPtr<IInputProcessor>> Processors = InputProcessors;
	for (const TSharedPtr<IInputProcessor>& Processor : Processors)
	{
		// The first processor that returns true ends the event, and those after it are not asked.
		if (Handler(*Processor)) return true;
	}
	return false;
}

TArray<FSlateApplication::FBubbleTarget> FSlateApplication::PathUpFrom(const TSharedPtr<SWidget>& Start)
{
	TArray<FBubbleTarget> Path;
	for (TSharedPtr<SWidget> Widget = Start; Widget; Widget = Widget->GetParentWidget())
	{
		// One hidden ancestor empties the whole path, so no widget gets the event and the routing
		// mode decides whether the game does.
		if (!Widget->GetVisibility().IsVisible()) return {};
		Path.Add(FBubbleTarget{Widget.ToSharedRef(), Widget->GetCachedGeometry()});
	}
	// From the root down: a widget is enabled when it and all above it are.
	bool bEnabled = true;
	// The path runs from the widget up, so walking it backwards starts at the root. With a
	// disabled panel around an enabled button, the root stays enabled while panel and button are
	// both marked disabled.
	for (int32 Index = Path.Num() - 1; Index >= 0; --Index)
	{
		bEnabled = bEnabled && Path[Index].Widget->IsEnabled();
		Path[Index].bEnabled = bEnabled;
	}
	return Path;
}

TArray<FSlateApplication::FBubbleTarget> FSlateApplication::FocusPath() const
{
	// Keys do not go to a widget that is not shown.
	return PathUpFrom(GetKeyboardFocusedWidget());
}

bool FSlateApplication::FindHit(
	const TSharedRef<SWidget>& Widget, const FGeometry& Geometry, const FVector2D& Position, TArray<FBubbleTarget>& Path)
{
	const EVisibility Visibility = Widget->GetVisibility();
	// A child reaching beyond its parent's area is not hit there, since the parent fails this test
	// first.
	if (!Visibility.IsVisible() || !Geometry.IsUnderLocation(Position)) return false;
	// The last entry is the parent, because siblings that missed have taken themselves off again.
	const bool bParentEnabled = Path.IsEmpty() || Path.Last().bEnabled;
	Path.Add(FBubbleTarget{Widget, Geometry, bParentEnabled && Widget->IsEnabled()});
	if (Visibility.AreChildrenHitTestVisible())
	{
		TArray<FArrangedWidget> Children;
		Widget->ArrangeChildren(Geometry, Children);
		// The last child is on top.
		for (int32 Index = Children.Num() - 1; Index >= 0; --Index)
		{
			if (FindHit(Children[Index].Widget, Children[Index].Geometry, Position, Path)) return true;
		}
	}
	// Reached when no child took the pointer. A widget that is not hit-testable itself steps aside
	// for what lies beneath it, but it stays on the path, and so can handle the event, when one of
	// its children was hit.
	if (Visibility.IsHitTestVisible()) return true;
	Path.Pop();
	return false;
}

TArray<FSlateApplication::FBubbleTarget> FSlateApplication::HitPath(const FVector2D& Position) const
{
	TArray<FBubbleTarget> Path;
	// Uses the viewport's current geometry and arranges afresh, unlike PathUpFrom, which relies on
	// the cached one.
	if (GameViewport) FindHit(GameViewport.ToSharedRef(), GameViewport->GetViewportGeometry(), Position, Path);
	// Deepest widget first.
	std::reverse(Path.begin(), Path.end());
	return Path;
}

TArray<FSlateApplication::FBubbleTarget> FSlateApplication::PointerPath(const FVector2D& Position) const
{
	const TSharedPtr<SWidget> Captor = GetMouseCaptor();
	// The captor gets the event wherever the pointer is. If it is hidden the path is empty; the
	// widget under the pointer does not step in.
	return Captor ? PathUpFrom(Captor) : HitPath(Position);
}

void FSlateApplication::ProcessReply(const FReply& Reply, const TSharedRef<SWidget>& Replier)
{
	// Release comes before capture, and clearing the focus before setting it, so a reply asking
	// for both ends with the new holder after the old one was told.
	if (Reply.ShouldReleaseMouse()) ReleaseMouseCapture();
	if (const TSharedPtr<SWidget>& Captor = Reply.GetMouseCaptor(); Captor && IsInTree(*Captor)) MouseCaptor = Captor;
	if (Reply.ShouldClearUserFocus()) ClearKeyboardFocus(Reply.GetFocusCause());
	if (const TSharedPtr<SWidget>& Recipient = Reply.GetUserFocusRecepient()) SetKeyboardFocus(Recipient, Reply.GetFocusCause());
	// CursorPosition is where the event being answered took place, which makes it the point
	// DetectDrag measures from.
	if (const TSharedPtr<SWidget>& Detector = Reply.GetDetectDragRequest(); Detector && IsInTree(*Detector))
		DragDetection = FDragDetection{Detector, Reply.GetDetectDragRequestButton(), CursorPosition};
	// A running drag is not replaced; the new operation is ignored. Otherwise the drag takes over
	// from the pending detection and the capture, since it follows the widgets under the pointer.
	if (const TSharedPtr<FDragDropOperation>& Operation = Reply.GetDragDropContent(); Operation && !DragDropContent)
	{
		DragDetection.Reset();
		ReleaseMouseCapture();
		DragDropContent = Operation;
		// Remembered so that the drag can be cancelled when the widget that started it leaves the
		// tree.
		DragSource = Replier;
	}
}

bool FSlateApplication::NavigateFocus(bool bBackwards)
{
	const TSharedPtr<SWidget> Focused = GetKeyboardFocusedWidget();
	// Past this line the viewport is set, because a focused widget is in its tree; ToSharedRef
	// below relies on that.
	if (!Focused || Focused.Get() == GameViewport.Get()) return false;
	TArray<TSharedRef<SWidget>> Focusable;
	// The lambda receives itself as Self to recurse. Parents are added before their children,
	// which gives the Tab order.
	const auto Collect = [&](const auto& Self, const TSharedRef<SWidget>& Widget) -> void {
		// A hidden or disabled widget takes its whole subtree out of the order. If the focus lies
		// inside one, it is not found below and Tab stays unhandled.
		if (!Widget->GetVisibility().IsVisible() || !Widget->IsEnabled()) return;
		if (Widget->SupportsKeyboardFocus() && &*Widget != GameViewport.Get()) Focusable.Add(Widget);
		const FChildren& Children = Widget->GetChildren();
		for (int32 Index = 0; Index < Children.Num(); ++Index) Self(Self, Children.GetChildAt(Index));
	};
	Collect(Collect, GameViewport.ToSharedRef());
	const int32 Count = Focusable.Num();
	const int32 At = Focusable.Find(Focused.ToSharedRef());
	if (Count == 0 || At == INDEX_NONE) return false;
	// Wraps at both ends. With three widgets, forward from 2 gives 3 % 3 = 0, and backwards from 0
	// gives (0 + 2) % 3 = 2; adding Count - 1 avoids a negative index.
	return SetKeyboardFocus(Focusable[(At + (bBackwards ? Count - 1 : 1)) % Count], EFocusCause::Navigation);
}

void FSlateApplication::SendToGame(const FGameInputEvent& Event)
{
	// Without a sink the event is dropped.
	if (GameInputSink) GameInputSink(Event);
}

void FSlateApplication::PressForGame(const FKey& Key, bool bIsRepeat)
{
	// Recorded before the sink runs, so a sink that deactivates the application still gets the
	// release. A repeat adds nothing new.
	GameHeldKeys.Add(Key);
	FGameInputEvent GameEvent;
	GameEvent.Type = EGameInputEventType::KeyDown;
	GameEvent.Key = Key;
	GameEvent.ScreenPosition = CursorPosition;
	GameEvent.bIsRepeat = bIsRepeat;
	SendToGame(GameEvent);
}

void FSlateApplication::ReleaseForGame(const FKey& Key)
{
	// Nothing was removed if the game never saw the press, as when a widget took the click.
	// Removing before sending also keeps one press from giving two releases.
	if (GameHeldKeys.Remove(Key) == 0) return;
	FGameInputEvent GameEvent;
	GameEvent.Type = EGameInputEventType::KeyUp;
	GameEvent.Key = Key;
	GameEvent.ScreenPosition = CursorPosition;
	SendToGame(GameEvent);
}

FVector2D FSlateApplication::MovePointer(const FVector2D& Position)
{
	// The old position is returned for the event's cursor delta; after this call it is stored
	// nowhere else.
	const FVector2D Last = CursorPosition;
	CursorPosition = Position;
	return Last;
}
