#pragma once
// What the widget layer's windows ask of the desktop, done on an SDL window:
// the window modes, moving and resizing, and the display's work area (the
// desktop without panels and docks). The widget windows' calls reach these
// through their native window (SdlWindow.h).

#include "Core/Math/IntPoint.h"
#include "Slate/Layout/SlateRect.h"

struct SDL_Window;

enum class ESdlWindowMode : uint8
{
	Windowed,
	// A borderless window over the whole display, at the desktop's resolution.
	WindowedFullscreen,
	Fullscreen,
};

struct FSdlWindowModes
{
	// False when the display refuses the mode (the window keeps its mode).
	static bool Apply(SDL_Window* Window, ESdlWindowMode Mode);
	// Desktop pixels, top-left corner.
	static void Move(SDL_Window* Window, const FIntPoint& Position);
	// Sides below one pixel are raised to one.
	static void Resize(SDL_Window* Window, const FIntPoint& Size);
	// Where the window lies, in desktop pixels.
	static FSlateRect Rect(SDL_Window* Window);
	// The work area of the display the window is on; the whole display when SDL does not know it.
	static FSlateRect WorkArea(SDL_Window* Window);
};
