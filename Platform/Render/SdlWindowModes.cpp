/*
 * Turns modes, places and sizes into SDL calls and SDL's answers into edge rectangles, keeping no
 * state of its own.
 */
#include "Render/SdlWindowModes.h"

#include <SDL.h>

#include <algorithm>

bool FSdlWindowModes::Apply(SDL_Window* Window, ESdlWindowMode Mode)
{
	// Zero flags bring the window back to windowed mode.
	uint32 Flags = 0;
	if (Mode == ESdlWindowMode::Fullscreen) Flags = SDL_WINDOW_FULLSCREEN;
	if (Mode == ESdlWindowMode::WindowedFullscreen) Flags = SDL_WINDOW_FULLSCREEN_DESKTOP;
	return SDL_SetWindowFullscreen(Window, Flags) == 0;
}

void FSdlWindowModes::Move(SDL_Window* Window, const FIntPoint& Position)
{
	SDL_SetWindowPosition(Window, Position.X, Position.Y);
}

void FSdlWindowModes::Resize(SDL_Window* Window, const FIntPoint& Size)
{
	SDL_SetWindowSize(Window, std::max(Size.X, 1), std::max(Size.Y, 1));
}

FSlateRect FSdlWindowModes::Rect(SDL_Window* Window)
{
	int32 X = 0;
	int32 Y = 0;
	int32 Width = 0;
	int32 Height = 0;
	SDL_GetWindowPosition(Window, &X, &Y);
	SDL_GetWindowSize(Window, &Width, &Height);
	// Edges, not extents: a 1280x720 window at 100,50 gives 100,50,1380,770.
	return FSlateRect(X, Y, X + Width, Y + Height);
}

FSlateRect FSdlWindowModes::WorkArea(SDL_Window* Window)
{
	// SDL reports failure as a negative index; the first display stands in then.
	const int32 Display = std::max(SDL_GetWindowDisplayIndex(Window), 0);
	SDL_Rect Area{0, 0, 0, 0};
	if (SDL_GetDisplayUsableBounds(Display, &Area) != 0) SDL_GetDisplayBounds(Display, &Area);
	return FSlateRect(Area.x, Area.y, Area.x + Area.w, Area.y + Area.h);
}
