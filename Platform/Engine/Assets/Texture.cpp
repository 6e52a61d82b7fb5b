/*
 * Holds only the class implementation of the texture base, with an empty body.
 */
#include "Engine/Assets/Texture.h"

IMPLEMENT_VELMORA_CLASS(UTexture, "/Script/Engine") {}
