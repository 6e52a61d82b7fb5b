#pragma once
// SDL's keys, mouse buttons and game-controller controls by the engine's key
// names. Keys are taken by their place on the keyboard (scancodes), so the
// bindings hold on every layout; a control without an engine key gives an
// invalid key, which no event carries.

#include "Slate/Input/Key.h"

#include <SDL.h>

struct FSdlKeys
{
	static FKey FromScancode(SDL_Scancode Scancode);
	// SDL_BUTTON_LEFT ... SDL_BUTTON_X2.
	static FKey FromMouseButton(uint8 Button);
	static FKey FromControllerButton(SDL_GameControllerButton Button);
	static FKey FromControllerAxis(SDL_GameControllerAxis Axis);
	// The trigger axes are buttons too, pressed past half way.
	static FKey TriggerButton(SDL_GameControllerAxis Axis);
	// Sticks from -1 to 1 with up positive (SDL counts down), triggers 0 to 1.
	static float AxisValue(SDL_GameControllerAxis Axis, int16 Raw);
};
