/*
 * Registers the font class; its font info and null fallback are inline in the header.
 */
#include "Engine/Canvas/Font.h"

IMPLEMENT_VELMORA_CLASS(UFont, "/Script/Engine") {}
