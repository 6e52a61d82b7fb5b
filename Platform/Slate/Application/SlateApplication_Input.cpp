// Input routing of the widget application: queued events, pre-processors,
// the focus and hit paths, and the hand-over to the game.

#include "Slate/Application/SlateApplication.h"

#include "Slate/Application/SlateApplication_Local.h"
#include "Slate/Input/InputProcessor.h"
#include "Slate/Widgets/GameViewport.h"

bool FSlateApplication::QueueKeyEvent(const FKey& Key, ESlateInputEvent Event)
{
	const bool bIsKey
		= Key.IsValid() && !Key.IsMouseButton() && !Key.IsAxis() && Key != EKeys::MouseScrollUp && Key != EKeys::MouseScrollDown;
	if (!bIsKey || Event == ESlateInputEvent::DoubleClick) return false;
	QueuedEvents.Add(FQueuedEvent{FQueuedEvent::EType::Key, Key, Event, FVector2D()});
	return true;
}

bool FSlateApplication::QueueMouseButtonEvent(const FKey& Button, ESlateInputEvent Event, const FVector2D& ScreenPosition)
{
	if (!Button.IsMouseButton() || Event == ESlateInputEvent::Repeat) return false;
	QueuedEvents.Add(FQueuedEvent{FQueuedEvent::EType::MouseButton, Button, Event, ScreenPosition});
	return true;
}

void FSlateApplication::QueueMouseMoveEvent(const FVector2D& ScreenPosition)
{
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

int32 FSlateApplication::PumpEvents()
{
	TArray<FQueuedEvent> Batch;
	std::swap(Batch, QueuedEvents);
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
	}
}

void FSlateApplication::RouteKey(const FKey& Key, ESlateInputEvent Event)
{
	const bool bDown = Event != ESlateInputEvent::Released;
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
	const bool bHandled = WidgetsTakeInput() && Bubble(FocusPath(), [&](SWidget& Widget, const FGeometry& Geometry) {
		return bDown ? Widget.OnKeyDown(Geometry, KeyEvent) : Widget.OnKeyUp(Geometry, KeyEvent);
	});
	if (!bDown)
		ReleaseForGame(Key);
	else if (!bHandled && GameTakesInput())
		PressForGame(Key, KeyEvent.IsRepeat());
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
	GameEvent.ScreenPosition = CursorPosition;
	SendToGame(GameEvent);
}

void FSlateApplication::RouteMouseButton(const FKey& Button, ESlateInputEvent Event, const FVector2D& Position)
{
	const FVector2D Last = MovePointer(Position);
	const bool bDown = Event != ESlateInputEvent::Released;
	if (bDown)
		PressedMouseButtons.Add(Button);
	else
		PressedMouseButtons.Remove(Button);
	const FPointerEvent PointerEvent(Position, Last, PressedMouseButtons, Button, 0, GetModifierKeys());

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
	const bool bHandled = WidgetsTakeInput() && Bubble(HitPath(Position), [&](SWidget& Widget, const FGeometry& Geometry) {
		switch (Event)
		{
		case ESlateInputEvent::Released: return Widget.OnMouseButtonUp(Geometry, PointerEvent);
		case ESlateInputEvent::DoubleClick: return Widget.OnMouseButtonDoubleClick(Geometry, PointerEvent);
		default: return Widget.OnMouseButtonDown(Geometry, PointerEvent);
		}
	});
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
	const bool bHandled = WidgetsTakeInput() && Bubble(HitPath(Position), [&](SWidget& Widget, const FGeometry& Geometry) {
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
	const bool bHandled = WidgetsTakeInput() && Bubble(HitPath(Position), [&](SWidget& Widget, const FGeometry& Geometry) {
		return Widget.OnMouseWheel(Geometry, PointerEvent);
	});
	if (bHandled || !GameTakesInput() || WheelDelta == 0) return;
	FGameInputEvent GameEvent;
	GameEvent.Type = EGameInputEventType::MouseWheel;
	GameEvent.Key = WheelDelta > 0 ? EKeys::MouseScrollUp : EKeys::MouseScrollDown;
	GameEvent.AnalogValue = WheelDelta;
	GameEvent.ScreenPosition = Position;
	SendToGame(GameEvent);
}

template <typename HandlerType>
bool FSlateApplication::PreProcess(HandlerType&& Handler)
{
	// A copy: processors may register or unregister while they handle.
	const TArray<TSharedPtr<IInputProcessor>> Processors = InputProcessors;
	for (const TSharedPtr<IInputProcessor>& Processor : Processors)
	{
		if (Handler(*Processor)) return true;
	}
	return false;
}

TArray<FSlateApplication::FBubbleTarget> FSlateApplication::FocusPath() const
{
	TArray<FBubbleTarget> Path;
	for (TSharedPtr<SWidget> Widget = GetKeyboardFocusedWidget(); Widget; Widget = Widget->GetParentWidget())
	{
		// Keys do not go to a widget that is not shown.
		if (!Widget->GetVisibility().IsVisible()) return {};
		Path.Add(FBubbleTarget{Widget.ToSharedRef(), Widget->GetCachedGeometry()});
	}
	// From the root down: a widget is enabled when it and all above it are.
	bool bEnabled = true;
	for (int32 Index = Path.Num() - 1; Index >= 0; --Index)
	{
		bEnabled = bEnabled && Path[Index].Widget->IsEnabled();
		Path[Index].bEnabled = bEnabled;
	}
	return Path;
}

bool FSlateApplication::FindHit(
	const TSharedRef<SWidget>& Widget, const FGeometry& Geometry, const FVector2D& Position, TArray<FBubbleTarget>& Path)
{
	const EVisibility Visibility = Widget->GetVisibility();
	if (!Visibility.IsVisible() || !Geometry.IsUnderLocation(Position)) return false;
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
	if (Visibility.IsHitTestVisible()) return true;
	Path.Pop();
	return false;
}

TArray<FSlateApplication::FBubbleTarget> FSlateApplication::HitPath(const FVector2D& Position) const
{
	TArray<FBubbleTarget> Path;
	if (GameViewport) FindHit(GameViewport.ToSharedRef(), GameViewport->GetViewportGeometry(), Position, Path);
	// Deepest widget first.
	std::reverse(Path.begin(), Path.end());
	return Path;
}

template <typename HandlerType>
bool FSlateApplication::Bubble(const TArray<FBubbleTarget>& Path, HandlerType&& Handler)
{
	for (const FBubbleTarget& Target : Path)
	{
		if (Target.bEnabled && Handler(*Target.Widget, Target.Geometry).IsEventHandled()) return true;
	}
	return false;
}

void FSlateApplication::SendToGame(const FGameInputEvent& Event)
{
	if (GameInputSink) GameInputSink(Event);
}

void FSlateApplication::PressForGame(const FKey& Key, bool bIsRepeat)
{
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
	if (GameHeldKeys.Remove(Key) == 0) return;
	FGameInputEvent GameEvent;
	GameEvent.Type = EGameInputEventType::KeyUp;
	GameEvent.Key = Key;
	GameEvent.ScreenPosition = CursorPosition;
	SendToGame(GameEvent);
}

FVector2D FSlateApplication::MovePointer(const FVector2D& Position)
{
	const FVector2D Last = CursorPosition;
	CursorPosition = Position;
	return Last;
}
