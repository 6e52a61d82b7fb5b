#pragma once
// Glyphs of the font service packed into one single-channel OpenGL texture,
// row by row. A glyph is rasterised once per typeface and pixel size; when
// the texture is full it starts afresh (the caller draws what it has first).

#include "Core/Map.h"
#include "Slate/Fonts/SlateFontInfo.h"

#include <epoxy/gl.h>

struct FAtlasGlyph
{
	// Texture coordinates of the bitmap.
	float U0 = 0, V0 = 0, U1 = 0, V1 = 0;
	int32 Width = 0;
	int32 Height = 0;
	int32 BearingX = 0;
	int32 BearingY = 0;
};

class FGlyphAtlas
{
public:
	static constexpr int32 Size = 1024;

	FGlyphAtlas();
	~FGlyphAtlas();
	FGlyphAtlas(const FGlyphAtlas&) = delete;
	FGlyphAtlas& operator=(const FGlyphAtlas&) = delete;

	GLuint GetTexture() const { return Texture; }
	// Null when the font cannot rasterise it; bOutReset tells that the atlas
	// started afresh, so glyphs taken before are gone.
	const FAtlasGlyph* Find(uint32 CodePoint, const FSlateFontInfo& Font, bool& bOutReset);

private:
	GLuint Texture = 0;
	TMap<uint64, FAtlasGlyph> Glyphs;
	int32 PenX = 1;
	int32 PenY = 1;
	int32 RowHeight = 0;

	void Reset();
};
