/*
 * Turns code points into advances, kerning and coverage bitmaps through one FreeType face that the
 * object owns. Metrics and KerningUnits fill their tables on first request and answer in unscaled
 * font units, so neither depends on a size. Rasterize takes its glyph index from Metrics, but sets
 * a pixel size on the face and renders anew on each call.
 */
#include "Slate/Fonts/Private/FontFace.h"

#include "Slate/Fonts/SlateFontService.h"

#include FT_ADVANCES_H

#include <cmath>

TUniquePtr<FFontFace> FFontFace::Load(FT_Library Library, const FString& Path)
{
	FT_Face Face = nullptr;
	if (FT_New_Face(Library, Path.ToUtf8().c_str(), 0, &Face) != 0) return nullptr;
	// UnitsToPixels divides by units_per_EM, so a face with 0 is refused here. It is released by
	// hand because no FFontFace owns it yet.
	if (!FT_IS_SCALABLE(Face) || Face->units_per_EM == 0)
	{
		FT_Done_Face(Face);
		return nullptr;
	}
	return MakeUnique<FFontFace>(Face);
}

FFontFace::FFontFace(FT_Face InFace) : Face(InFace)
{
	Table.SetNum(int32(TableSize));
	InTable.SetNum(int32(TableSize));
	Kerning.SetNum(1 << KerningBits);
}

FFontFace::~FFontFace()
{
	FT_Done_Face(Face);
}

FFontFace::FGlyphMetrics FFontFace::Load(uint32 CodePoint) const
{
	FGlyphMetrics Metrics;
	Metrics.GlyphIndex = FT_Get_Char_Index(Face, CodePoint);
	FT_Fixed Advance = 0;
	if (FT_Get_Advance(Face, Metrics.GlyphIndex, FT_LOAD_NO_SCALE, &Advance) == 0) Metrics.AdvanceUnits = int32(Advance);
	return Metrics;
}

const FFontFace::FGlyphMetrics& FFontFace::Metrics(uint32 CodePoint)
{
	if (CodePoint < TableSize)
	{
		const int32 Slot = int32(CodePoint);
		if (!InTable[Slot])
		{
			Table[Slot] = Load(CodePoint);
			InTable[Slot] = true;
		}
		return Table[Slot];
	}
	if (const FGlyphMetrics* Cached = Cache.Find(CodePoint)) return *Cached;
	return Cache.Add(CodePoint, Load(CodePoint));
}

int32 FFontFace::KerningUnits(uint32 LeftGlyphIndex, uint32 RightGlyphIndex) const
{
	// Glyph 0 is the missing glyph, and Measure also passes it for the start of a line; neither
	// gets kerning.
	if (!FT_HAS_KERNING(Face) || LeftGlyphIndex == 0 || RightGlyphIndex == 0) return 0;
	const uint64 Pair = (uint64(LeftGlyphIndex) << 32) | RightGlyphIndex;
	// The top 12 bits of the product pick one of 4096 slots. The full pair is compared next, so a
	// colliding pair is looked up anew instead of reading the other's units.
	FKerningEntry& Entry = Kerning[int32((Pair * 0x9E3779B97F4A7C15ull) >> (64 - KerningBits))];
	if (Entry.Pair == Pair) return Entry.Units;
	FT_Vector Delta{0, 0};
	Entry.Pair = Pair;
	Entry.Units = FT_Get_Kerning(Face, LeftGlyphIndex, RightGlyphIndex, FT_KERNING_UNSCALED, &Delta) == 0 ? int32(Delta.x) : 0;
	return Entry.Units;
}

bool FFontFace::Rasterize(uint32 CodePoint, float PixelsPerEm, FGlyphBitmap& OutGlyph)
{
	// FreeType takes sizes in 1/64 point, and at 72 dpi a point is a pixel: 16 pixels per em
	// become 1024.
	const FT_F26Dot6 Size = FT_F26Dot6(std::lround(PixelsPerEm * 64.0f));
	if (Size <= 0 || FT_Set_Char_Size(Face, 0, Size, 72, 72) != 0) return false;
	if (FT_Load_Glyph(Face, Metrics(CodePoint).GlyphIndex, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return false;
	const FT_GlyphSlot Slot = Face->glyph;
	const FT_Bitmap& Bitmap = Slot->bitmap;
	if (Bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return false;

	OutGlyph.Width = int32(Bitmap.width);
	OutGlyph.Height = int32(Bitmap.rows);
	OutGlyph.BearingX = Slot->bitmap_left;
	OutGlyph.BearingY = Slot->bitmap_top;
	// Unhinted, so that drawn text is as wide as measured text.
	OutGlyph.Advance = float(Slot->linearHoriAdvance) / 65536.0f;
	OutGlyph.Coverage.Reset();
	OutGlyph.Coverage.Reserve(OutGlyph.Width * OutGlyph.Height);
	for (int32 Row = 0; Row < OutGlyph.Height; ++Row)
	{
		// The pitch is negative for bitmaps stored bottom row first.
		const int32 Pitch = Bitmap.pitch;
		// With 3 rows and a pitch of -4, row 0 starts at byte 8 and row 2 at byte 0.
		const unsigned char* Line
			= Pitch >= 0 ? Bitmap.buffer + Row * Pitch : Bitmap.buffer + (OutGlyph.Height - 1 - Row) * -Pitch;
		for (int32 Column = 0; Column < OutGlyph.Width; ++Column) OutGlyph.Coverage.Add(uint8(Line[Column]));
	}
	return true;
}
