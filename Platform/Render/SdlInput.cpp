/*
 * Drains SDL's event queue once per Pump and sorts each event in Handle by its type. Mouse buttons
 * and motion go out twice, first as native events with y up and then to the widget application
 * with y down. The two layers number buttons differently, so the helpers above the class translate
 * between them. State kept between events is small: whether the window has focus, whether it
 * moved, the open controllers, and which triggers count as pressed.
 */
#include "Render/SdlInput.h"

#include "Core/HAL/PlatformMisc.h"
#include "Core/Log.h"
#include "Native/HeadlessNative.h"
#include "Render/SdlKeys.h"
#include "Slate/Application/SlateApplication.h"

namespace
{
// SDL's button numbers are 1 left, 2 middle, 3 right; the native layer counts 0 left, 1 right, 2 middle.
int32 NativeButton(uint8 Button)
{
	switch (Button)
	{
	case SDL_BUTTON_LEFT: return 0;
	case SDL_BUTTON_RIGHT: return 1;
	case SDL_BUTTON_MIDDLE: return 2;
	// The extra buttons follow on without a gap: SDL's 4 becomes 3 and 5 becomes 4.
	default: return int32(Button) - 1;
	}
}

// Rebuilds the mask bit by bit because right and middle swap places: left and right held are bits
// 0 and 2 in SDL (5) but bits 0 and 1 here (3).
int32 NativeMask(uint32 SdlState)
{
	int32 Mask = 0;
	for (uint8 Button = SDL_BUTTON_LEFT; Button <= SDL_BUTTON_X2; ++Button)
	{
		if (SdlState & SDL_BUTTON(Button)) Mask |= 1 << NativeButton(Button);
	}
	return Mask;
}

ENativeMouseEventType NativeButtonType(int32 Button, bool bDown)
{
	if (Button == 0) return bDown ? ENativeMouseEventType::LeftMouseDown : ENativeMouseEventType::LeftMouseUp;
	if (Button == 1) return bDown ? ENativeMouseEventType::RightMouseDown : ENativeMouseEventType::RightMouseUp;
	return bDown ? ENativeMouseEventType::OtherMouseDown : ENativeMouseEventType::OtherMouseUp;
}

// A drag has one type even with several buttons down: left wins over right, and right over the
// rest.
ENativeMouseEventType NativeMoveType(uint32 SdlState)
{
	if (SdlState & SDL_BUTTON_LMASK) return ENativeMouseEventType::LeftMouseDragged;
	if (SdlState & SDL_BUTTON_RMASK) return ENativeMouseEventType::RightMouseDragged;
	if (SdlState) return ENativeMouseEventType::OtherMouseDragged;
	return ENativeMouseEventType::MouseMoved;
}

// Packs both numbers into one set key, the axis in the low eight bits: controller 1 with axis 5
// gives 261.
int64 TriggerId(int32 Controller, int32 Axis)
{
	return (int64(Controller) << 8) | Axis;
}
} // namespace

FSdlInput::FSdlInput(int64 InWindowNumber) : WindowNumber(InWindowNumber) {}

// Closes the controllers still open, so it has to run before SDL's game-controller subsystem is
// shut down.
FSdlInput::~FSdlInput()
{
	for (auto& Pair : Controllers) SDL_GameControllerClose(Pair.Value);
}

void FSdlInput::Pump(SDL_Window* Window)
{
	int32 Width = 0;
	int32 Height = 0;
	SDL_GetWindowSize(Window, &Width, &Height);
	SDL_Event Event;
	while (SDL_PollEvent(&Event)) Handle(Event, Height);
	// Read after the events are drained, so the state includes them. Without focus the mask is
	// zero, so a button held while the window loses focus does not stay pressed for the native
	// layer.
	FHeadlessNative::SetPressedMouseButtons(bActive ? NativeMask(SDL_GetMouseState(nullptr, nullptr)) : 0);
}

void FSdlInput::Handle(const SDL_Event& Event, int32 WindowHeight)
{
	FSlateApplication& Application = FSlateApplication::Get();
	switch (Event.type)
	{
	case SDL_QUIT: FPlatformMisc::RequestExit(false); break;
	case SDL_WINDOWEVENT: HandleWindow(Event.window); break;
	case SDL_KEYDOWN:
	case SDL_KEYUP:
	{
		const FKey Key = FSdlKeys::FromScancode(Event.key.keysym.scancode);
		// The release is tested first; the repeat flag then tells a held key from a fresh press.
		const ESlateInputEvent Kind = Event.type == SDL_KEYUP ? ESlateInputEvent::Released
			: Event.key.repeat                                ? ESlateInputEvent::Repeat
															  : ESlateInputEvent::Pressed;
		if (Key.IsValid()) Application.QueueKeyEvent(Key, Kind);
		break;
	}
	case SDL_MOUSEBUTTONDOWN:
	case SDL_MOUSEBUTTONUP: HandleMouseButton(Event.button, WindowHeight); break;
	case SDL_MOUSEMOTION: HandleMouseMotion(Event.motion, WindowHeight); break;
	case SDL_MOUSEWHEEL:
	{
		// A flipped wheel reports the opposite sign, so it is turned back. A purely sideways
		// scroll has y at 0 and queues nothing.
		const float Steps = Event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -float(Event.wheel.y) : float(Event.wheel.y);
		if (Steps != 0) Application.QueueMouseWheelEvent(Steps, Application.GetCursorPos());
		break;
	}
	// SDL's number means a device index when a controller is added but an instance id when it is
	// removed, hence the different parameters of the two methods.
	case SDL_CONTROLLERDEVICEADDED: OpenController(Event.cdevice.which); break;
	case SDL_CONTROLLERDEVICEREMOVED: CloseController(Event.cdevice.which); break;
	case SDL_CONTROLLERBUTTONDOWN:
	case SDL_CONTROLLERBUTTONUP:
	{
		const FKey Key = FSdlKeys::FromControllerButton(SDL_GameControllerButton(Event.cbutton.button));
		const bool bDown = Event.type == SDL_CONTROLLERBUTTONDOWN;
		if (Key.IsValid()) Application.QueueKeyEvent(Key, bDown ? ESlateInputEvent::Pressed : ESlateInputEvent::Released);
		break;
	}
	case SDL_CONTROLLERAXISMOTION: HandleControllerAxis(Event.caxis); break;
	case SDL_TEXTINPUT: HandleText(Event.text.text); break;
	default: break;
	}
}

void FSdlInput::HandleWindow(const SDL_WindowEvent& Event)
{
	if (Event.event == SDL_WINDOWEVENT_FOCUS_GAINED || Event.event == SDL_WINDOWEVENT_FOCUS_LOST)
	{
		bActive = Event.event == SDL_WINDOWEVENT_FOCUS_GAINED;
		FSlateApplication::Get().SetActive(bActive);
		FHeadlessNative::SetApplicationActive(bActive);
	}
	else if (Event.event == SDL_WINDOWEVENT_CLOSE)
	{
		FPlatformMisc::RequestExit(false);
	}
	else if (Event.event == SDL_WINDOWEVENT_MOVED || Event.event == SDL_WINDOWEVENT_SIZE_CHANGED
		|| Event.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
	{
		// Only noted here; whoever calls TakeWindowChanged handles several moves in one go.
		bWindowChanged = true;
	}
}

void FSdlInput::HandleText(const char* Utf8) const
{
	FString Text;
	// Without a sink, or when the bytes do not convert, the text is dropped whole. A character
	// outside the basic plane reaches the sink as two calls, one per surrogate.
	if (!CharacterSink || !FString::FromUtf8(Utf8, Text)) return;
	for (int32 Index = 0; Index < Text.Len(); ++Index) CharacterSink(Text[Index]);
}

void FSdlInput::HandleMouseButton(const SDL_MouseButtonEvent& Event, int32 WindowHeight)
{
	const FVector2D Position(Event.x, Event.y);
	const bool bDown = Event.type == SDL_MOUSEBUTTONDOWN;
	// Sent before the key lookup, so the native layer also sees buttons that have no engine key.
	DispatchNative(
		int32(NativeButtonType(NativeButton(Event.button), bDown)), NativeButton(Event.button), Position, WindowHeight);
	const FKey Button = FSdlKeys::FromMouseButton(Event.button);
	if (!Button.IsValid()) return;
	// Only the second click of a run is a double click; a third is an ordinary press again.
	const ESlateInputEvent Kind = !bDown ? ESlateInputEvent::Released
		: Event.clicks == 2              ? ESlateInputEvent::DoubleClick
										 : ESlateInputEvent::Pressed;
	FSlateApplication::Get().QueueMouseButtonEvent(Button, Kind, Position);
}

void FSdlInput::HandleMouseMotion(const SDL_MouseMotionEvent& Event, int32 WindowHeight)
{
	const FVector2D Position(Event.x, Event.y);
	// The button is passed as 0 for every move; a drag is told apart by its type.
	DispatchNative(int32(NativeMoveType(Event.state)), 0, Position, WindowHeight);
	FSlateApplication::Get().QueueMouseMoveEvent(Position);
}

void FSdlInput::HandleControllerAxis(const SDL_ControllerAxisEvent& Event)
{
	const SDL_GameControllerAxis Axis = SDL_GameControllerAxis(Event.axis);
	const FKey Key = FSdlKeys::FromControllerAxis(Axis);
	if (!Key.IsValid()) return;
	const float Value = FSdlKeys::AxisValue(Axis, Event.value);
	FSlateApplication& Application = FSlateApplication::Get();
	Application.QueueAnalogEvent(Key, Value);
	const FKey Trigger = FSdlKeys::TriggerButton(Axis);
	// Sticks stop here: they have an analog value but no button form.
	if (!Trigger.IsValid()) return;
	const int64 Id = TriggerId(Event.which, Event.axis);
	const bool bHeld = HeldTriggers.Contains(Id);
	// Two thresholds keep a trigger resting near half way from flickering: pressed at 0.51, it
	// stays held at 0.45 and is released at 0.39. The set makes sure one press is followed by one
	// release.
	if (Value > 0.5f && !bHeld)
	{
		HeldTriggers.Add(Id);
		Application.QueueKeyEvent(Trigger, ESlateInputEvent::Pressed);
	}
	else if (Value < 0.4f && bHeld)
	{
		HeldTriggers.Remove(Id);
		Application.QueueKeyEvent(Trigger, ESlateInputEvent::Released);
	}
}

void FSdlInput::OpenController(int32 DeviceIndex)
{
	SDL_GameController* Controller = SDL_GameControllerOpen(DeviceIndex);
	if (!Controller)
	{
		UE_LOG(LogTemp, Warning, TEXT("VELMORA_GAMEPAD_FAILED reason=%s"), *SafeLogText(FString(SDL_GetError())));
		return;
	}
	// The instance id stays with the controller while it is connected, and later axis and removal
	// events carry it, so it is the map's key.
	const int32 Id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(Controller));
	if (Controllers.Contains(Id))
	{
		// SDL counts repeated opens of a controller, so this gives back the extra open and leaves
		// the stored one usable.
		SDL_GameControllerClose(Controller);
		return;
	}
	Controllers.Add(Id, Controller);
	UE_LOG(LogTemp, Display, TEXT("VELMORA_GAMEPAD_CONNECTED name=%s"),
		*SafeLogText(FString(SDL_GameControllerName(Controller) ? SDL_GameControllerName(Controller) : "")));
}

void FSdlInput::CloseController(int32 InstanceId)
{
	SDL_GameController** Controller = Controllers.Find(InstanceId);
	if (!Controller) return;
	// Closed before the removal, because the found pointer leads into the map's own entry.
	SDL_GameControllerClose(*Controller);
	Controllers.Remove(InstanceId);
	// Its held triggers will not be released by the controller any more.
	for (int32 Axis : {int32(SDL_CONTROLLER_AXIS_TRIGGERLEFT), int32(SDL_CONTROLLER_AXIS_TRIGGERRIGHT)})
	{
		if (HeldTriggers.Remove(TriggerId(InstanceId, Axis)) > 0)
		{
			FSlateApplication::Get().QueueKeyEvent(
				FSdlKeys::TriggerButton(SDL_GameControllerAxis(Axis)), ESlateInputEvent::Released);
		}
	}
}

// Native window coordinates have y up from the window's bottom edge.
void FSdlInput::DispatchNative(int32 Type, int32 Button, const FVector2D& Position, int32 WindowHeight) const
{
	FNativeMouseEvent Native;
	Native.Type = ENativeMouseEventType(Type);
	Native.WindowNumber = WindowNumber;
	// In a window 720 high, a pointer 10 below the top edge is at y 710.
	Native.LocationInWindow = FVector2D(Position.X, WindowHeight - Position.Y);
	Native.Button = Button;
	FHeadlessNative::DispatchMouseEvent(Native);
}
