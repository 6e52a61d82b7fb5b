#pragma once
// The window's SDL events, handed on as the frame's first step: keys, mouse
// buttons, pointer, wheel and game-controller controls go to the widget
// application's queue, which routes them to widgets and the player's input;
// focus gained and lost make the application active or inactive. The native
// layer learns the pressed buttons from SDL's mouse state while the window
// is active and sees the mouse events as native ones. Closing the window
// asks the program to end. Typed text arrives as UTF-16 characters at the
// character sink, which the widget application's character input takes.

#include "Core/Array.h"
#include "Core/Function.h"
#include "Core/Map.h"
#include "Core/Math/Vector2D.h"

#include <SDL.h>

#include <utility>

class FSdlInput
{
public:
	// WindowNumber names the window to the native layer.
	explicit FSdlInput(int64 InWindowNumber);
	~FSdlInput();
	FSdlInput(const FSdlInput&) = delete;
	FSdlInput& operator=(const FSdlInput&) = delete;

	using FCharacterSink = TFunction<void(TCHAR)>;
	void SetCharacterSink(FCharacterSink Sink) { CharacterSink = std::move(Sink); }

	void Pump(SDL_Window* Window);
	void Handle(const SDL_Event& Event, int32 WindowHeight);
	// Whether the window was moved or resized or went to another display since the last ask.
	bool TakeWindowChanged() { return std::exchange(bWindowChanged, false); }

private:
	int64 WindowNumber;
	FCharacterSink CharacterSink;
	bool bActive = false;
	bool bWindowChanged = false;
	TMap<int32, SDL_GameController*> Controllers;
	// Trigger axes seen as buttons: whether each is held, by controller and axis.
	TSet<int64> HeldTriggers;

	void HandleWindow(const SDL_WindowEvent& Event);
	void HandleText(const char* Utf8) const;
	void HandleMouseButton(const SDL_MouseButtonEvent& Event, int32 WindowHeight);
	void HandleMouseMotion(const SDL_MouseMotionEvent& Event, int32 WindowHeight);
	void HandleControllerAxis(const SDL_ControllerAxisEvent& Event);
	void OpenController(int32 DeviceIndex);
	void CloseController(int32 InstanceId);
	void DispatchNative(int32 Type, int32 Button, const FVector2D& Position, int32 WindowHeight) const;
};
