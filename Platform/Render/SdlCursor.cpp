/*
 * Moves, shows and hides SDL's pointer; the shown state is asked of SDL, not stored.
 */
#include "Render/SdlCursor.h"

#include <SDL.h>

void FSdlCursor::SetPosition(const int32 X, const int32 Y)
{
	SDL_WarpMouseInWindow(Window, X, Y);
}

void FSdlCursor::Show(bool bShow)
{
	SDL_ShowCursor(bShow ? SDL_ENABLE : SDL_DISABLE);
}

bool FSdlCursor::IsShown() const
{
	return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}
