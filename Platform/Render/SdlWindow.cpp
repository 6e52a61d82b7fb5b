/*
 * Each method tests Window first: while it is set, calls reach the SDL window; once Detach clears
 * it, the getters answer from LastMode and LastRect.
 */
#include "Render/SdlWindow.h"

#include "Render/SdlWindowModes.h"

#include <SDL.h>

EWindowMode::Type FSdlWindow::GetWindowMode() const
{
	if (!Window) return LastMode;
	const uint32 Flags = SDL_GetWindowFlags(Window);
	// SDL's desktop flag contains the plain fullscreen bit, so the whole mask is compared first;
	// otherwise a borderless window would report Fullscreen.
	if ((Flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP) return EWindowMode::WindowedFullscreen;
	if (Flags & SDL_WINDOW_FULLSCREEN) return EWindowMode::Fullscreen;
	return EWindowMode::Windowed;
}

void FSdlWindow::SetWindowMode(EWindowMode::Type InMode)
{
	if (!Window) return;
	const ESdlWindowMode Mode = InMode == EWindowMode::Fullscreen ? ESdlWindowMode::Fullscreen
		: InMode == EWindowMode::WindowedFullscreen               ? ESdlWindowMode::WindowedFullscreen
																  : ESdlWindowMode::Windowed;
	FSdlWindowModes::Apply(Window, Mode);
}

FSlateRect FSdlWindow::GetRect() const
{
	return Window ? FSdlWindowModes::Rect(Window) : LastRect;
}

void FSdlWindow::MoveWindowTo(int32 X, int32 Y)
{
	if (Window) FSdlWindowModes::Move(Window, FIntPoint(X, Y));
}

void FSdlWindow::Resize(int32 Width, int32 Height)
{
	if (Window) FSdlWindowModes::Resize(Window, FIntPoint(Width, Height));
}

void FSdlWindow::Detach()
{
	if (!Window) return;
	// Both getters have to run before Window is cleared, or they would just return the old saved
	// values.
	LastMode = GetWindowMode();
	LastRect = GetRect();
	Window = nullptr;
}
