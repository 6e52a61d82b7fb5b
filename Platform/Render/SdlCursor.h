#pragma once
// The platform cursor of the window: moving puts the pointer at a place in
// the window (desktop pixels are the window's here), showing and hiding are
// SDL's. The presenter installs it in the widget application while the
// window lives.

#include "Slate/Application/Cursor.h"

struct SDL_Window;

class FSdlCursor final : public ICursor
{
public:
	explicit FSdlCursor(SDL_Window* InWindow) : Window(InWindow) {}

	void SetPosition(const int32 X, const int32 Y) override;
	void Show(bool bShow) override;
	bool IsShown() const override;

private:
	SDL_Window* Window;
};
