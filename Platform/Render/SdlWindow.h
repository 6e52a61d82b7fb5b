#pragma once
// The widgets' native window on the windowed presenter's SDL window: the
// SWindow calls for modes, place and size go to FSdlWindowModes, and the
// area is read from SDL. After the presenter closed its window the calls do
// nothing and the last area stays.

#include "Slate/Application/GenericWindow.h"

struct SDL_Window;

class FSdlWindow final : public FGenericWindow
{
public:
	explicit FSdlWindow(SDL_Window* InWindow) : Window(InWindow) {}

	EWindowMode::Type GetWindowMode() const override;
	// A mode the display refuses leaves the window in its mode.
	void SetWindowMode(EWindowMode::Type InMode) override;
	FSlateRect GetRect() const override;
	void MoveWindowTo(int32 X, int32 Y) override;
	void Resize(int32 Width, int32 Height) override;

	// The SDL window is about to go.
	void Detach();

private:
	SDL_Window* Window;
	EWindowMode::Type LastMode = EWindowMode::Windowed;
	FSlateRect LastRect;
};
