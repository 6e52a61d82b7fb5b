#pragma once
// Stand-in for the engine's font measuring and glyph cache, over FreeType and
// the system's DejaVu fonts (Debian's fonts-dejavu-core).

#include "Core/Array.h"
#include "Core/Math/Vector2D.h"
#include "Core/SharedPointer.h"
#include "Core/String.h"
#include "Slate/Fonts/SlateFontInfo.h"

// One glyph as an 8-bit coverage bitmap (0 empty, 255 fully covered), rows
// from the top. The bearings place it relative to the pen on the baseline.
struct FGlyphBitmap
{
	int32 Width = 0;
	int32 Height = 0;
	// Pixels from the pen to the bitmap's left edge.
	int32 BearingX = 0;
	// Pixels from the baseline up to the bitmap's top row.
	int32 BearingY = 0;
	// Pixels the pen moves on after this glyph.
	float Advance = 0;
	TArray<uint8> Coverage;
};

// The HUD's canvas measures its texts here and the renderer rasterises glyphs
// here. Game thread only; glyph metrics are cached per typeface for all sizes.
class FSlateFontService
{
public:
	// The process's service over /usr/share/fonts/truetype/dejavu.
	static FSlateFontService& Get();
	// The engine's medium font, the HUD's default: DejaVu Sans Regular, size 12 (16 px per em).
	static FSlateFontInfo GetMediumFont() { return FSlateFontInfo(TEXT("Regular"), 12.0f); }

	// FontDirectory holds DejaVuSans.ttf and DejaVuSans-Bold.ttf.
	explicit FSlateFontService(const FString& FontDirectory);
	~FSlateFontService();
	FSlateFontService(const FSlateFontService&) = delete;
	FSlateFontService& operator=(const FSlateFontService&) = delete;

	// Width of the longest line (with kerning where the font has it) and the
	// height of all lines; "\n" breaks lines, other control characters take no
	// space. An empty text is one line high and 0 wide. Zero when the font
	// cannot be loaded.
	FVector2D Measure(const FString& Text, const FSlateFontInfo& Font);
	// The pen position before each code unit of Text and after the last
	// (Len() + 1 entries, from 0), in one pass: a text's line from A to B is
	// OutPenX[B] - OutPenX[A] wide. Line breaks and control characters take
	// no room; the second half of a surrogate pair does not move the pen.
	// All zero when the font cannot be loaded.
	void MeasurePenPositions(const FString& Text, const FSlateFontInfo& Font, TArray<float>& OutPenX);
	// Distance from one baseline to the next; 0 when the font cannot be loaded.
	float GetLineHeight(const FSlateFontInfo& Font);
	// Distance from the top of a line to its baseline.
	float GetBaseline(const FSlateFontInfo& Font);
	// False when the font cannot be loaded. A character the font lacks
	// rasterises as the font's missing-glyph box.
	bool RasterizeGlyph(uint32 CodePoint, const FSlateFontInfo& Font, FGlyphBitmap& OutGlyph);

private:
	// The FreeType library and the two faces, loaded on first use.
	struct FFreeType;

	FString Directory;
	TUniquePtr<FFreeType> FreeType;

	// Null when its file cannot be loaded (logged once per typeface).
	class FFontFace* FaceFor(const FSlateFontInfo& Font);
};
