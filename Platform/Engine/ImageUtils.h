#pragma once
// Stand-in for the engine's image import: a PNG file's bytes become a
// transient texture (libpng decodes them).

#include "Core/Array.h"

class UTexture2D;

class FImageUtils
{
public:
	// The picture as a transient PF_B8G8R8A8 texture with its resource made;
	// null for bytes that are no PNG, a damaged one, or a picture with a side
	// above UTexture2D::MaxSize or more than 4096 x 4096 pixels in all.
	static UTexture2D* ImportBufferAsTexture2D(const TArray<uint8>& Buffer);
};
