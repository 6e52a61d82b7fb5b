#pragma once
// Stand-in for the engine's blend modes, as far as canvas drawing uses them:
// opaque (the alpha is ignored) or translucent (blended by its alpha).

#include "Core/CoreTypes.h"

enum EBlendMode : uint8
{
	BLEND_Opaque,
	BLEND_Translucent,
};
