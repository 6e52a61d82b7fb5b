#pragma once
// One FreeType face of the font service, with its glyph metrics and kerning
// pairs cached in font units so that one cache serves every size. Private to
// the font service: only its sources see it, with the FreeType headers.

#include "Core/Map.h"
#include "Core/SharedPointer.h"
#include "Core/String.h"

#include <ft2build.h>
#include FT_FREETYPE_H

struct FGlyphBitmap;

class FFontFace
{
public:
	struct FGlyphMetrics
	{
		uint32 GlyphIndex = 0;
		int32 AdvanceUnits = 0;
	};

	// Null when the file cannot be opened or is no font.
	static TUniquePtr<FFontFace> Load(FT_Library Library, const FString& Path);
	explicit FFontFace(FT_Face InFace);
	~FFontFace();
	FFontFace(const FFontFace&) = delete;
	FFontFace& operator=(const FFontFace&) = delete;

	const FGlyphMetrics& Metrics(uint32 CodePoint);
	// 0 for fonts without a kerning table.
	int32 KerningUnits(uint32 LeftGlyphIndex, uint32 RightGlyphIndex) const;
	float UnitsToPixels(double Units, float PixelsPerEm) const { return float(Units * PixelsPerEm / Face->units_per_EM); }
	int32 LineHeightUnits() const { return Face->height; }
	int32 AscenderUnits() const { return Face->ascender; }
	bool Rasterize(uint32 CodePoint, float PixelsPerEm, FGlyphBitmap& OutGlyph);

private:
	// Code points below this are kept in a flat table, the rest in a map.
	static constexpr uint32 TableSize = 0x3000;

	FT_Face Face;
	TArray<FGlyphMetrics> Table;
	TArray<uint8> InTable;
	TMap<uint32, FGlyphMetrics> Cache;
	// Kerning by glyph pair (left << 32 | right), in a fixed table where a
	// new pair takes the place of the one before it: texts repeat their pairs.
	struct FKerningEntry
	{
		uint64 Pair = ~uint64(0);
		int32 Units = 0;
	};
	static constexpr int32 KerningBits = 12;
	mutable TArray<FKerningEntry> Kerning;

	FGlyphMetrics Load(uint32 CodePoint) const;
};
