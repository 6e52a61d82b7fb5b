/*
 * Keeps rasterised glyphs in a texture and a map from key to texture coordinates, both filled on
 * demand by Find. A pen walks left to right and starts a new row when a glyph does not fit. When
 * no row is left, Reset clears map, pen and texture together, as they must always agree.
 */
#include "Render/GlyphAtlas.h"

#include "Slate/Fonts/SlateFontService.h"

#include <cmath>

namespace
{
uint64 GlyphKey(uint32 CodePoint, const FSlateFontInfo& Font)
{
	// Sizes count in eighths of a pixel, so 12.5 becomes 100. The key holds bold in bit 0, the
	// size in bits 1 to 20 and the code point from bit 24, so the fields cannot overlap.
	const uint64 Size = uint64(std::lround(std::fmax(Font.Size, 0.f) * 8.f)) & 0xFFFFFu;
	return (uint64(CodePoint) << 24) | (Size << 1) | (Font.IsBold() ? 1u : 0u);
}
} // namespace

FGlyphAtlas::FGlyphAtlas()
{
	glGenTextures(1, &Texture);
	glBindTexture(GL_TEXTURE_2D, Texture);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Size, Size, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
	Reset();
}

FGlyphAtlas::~FGlyphAtlas()
{
	glDeleteTextures(1, &Texture);
}

void FGlyphAtlas::Reset()
{
	Glyphs.Empty();
	PenX = 1;
	PenY = 1;
	RowHeight = 0;
	TArray<uint8> Clear;
	// Zeroed texels keep the gaps between glyphs empty, so linear filtering at a glyph's edge
	// blends with no coverage.
	Clear.Init(0, Size * Size);
	glBindTexture(GL_TEXTURE_2D, Texture);
	// Rows are single bytes of any width; the default alignment of 4 would skew them.
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Size, Size, GL_RED, GL_UNSIGNED_BYTE, Clear.GetData());
}

const FAtlasGlyph* FGlyphAtlas::Find(uint32 CodePoint, const FSlateFontInfo& Font, bool& bOutReset)
{
	bOutReset = false;
	const uint64 Key = GlyphKey(CodePoint, Font);
	if (const FAtlasGlyph* Known = Glyphs.Find(Key)) return Known;
	FGlyphBitmap Bitmap;
	if (!FSlateFontService::Get().RasterizeGlyph(CodePoint, Font, Bitmap)) return nullptr;
	// With a one-texel gap on both sides, whatever passes here fits into a freshly reset atlas, so
	// one Reset is enough below.
	if (Bitmap.Width + 2 > Size || Bitmap.Height + 2 > Size) return nullptr;
	// At PenX 1020 a glyph 10 wide would need 1031 texels of 1024, so it opens the next row, below
	// the tallest glyph of this one.
	if (PenX + Bitmap.Width + 1 > Size)
	{
		PenX = 1;
		PenY += RowHeight + 1;
		RowHeight = 0;
	}
	if (PenY + Bitmap.Height + 1 > Size)
	{
		Reset();
		bOutReset = true;
	}
	FAtlasGlyph Glyph;
	Glyph.Width = Bitmap.Width;
	Glyph.Height = Bitmap.Height;
	Glyph.BearingX = Bitmap.BearingX;
	Glyph.BearingY = Bitmap.BearingY;
	Glyph.U0 = float(PenX) / Size;
	Glyph.V0 = float(PenY) / Size;
	Glyph.U1 = float(PenX + Bitmap.Width) / Size;
	Glyph.V1 = float(PenY + Bitmap.Height) / Size;
	// A glyph without pixels uploads nothing but is still stored, so it is not rasterised again.
	if (Bitmap.Width > 0 && Bitmap.Height > 0)
	{
		glBindTexture(GL_TEXTURE_2D, Texture);
		glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
		glTexSubImage2D(
			GL_TEXTURE_2D, 0, PenX, PenY, Bitmap.Width, Bitmap.Height, GL_RED, GL_UNSIGNED_BYTE, Bitmap.Coverage.GetData());
	}
	PenX += Bitmap.Width + 1;
	RowHeight = std::max(RowHeight, Bitmap.Height);
	// The pointer leads into the map; use it before the next Find, which may add to the map or
	// empty it.
	return &Glyphs.Add(Key, Glyph);
}
