/*
 * Measures texts and rasterises glyphs with two typefaces that are loaded when first asked for.
 * The measuring and rasterising calls get their face from FaceFor and return zeros or false
 * without one. Measure and MeasurePenPositions walk a text by the same rules, adding kerning and
 * advance per code point in font units, so a change to one walk belongs in the other too.
 */
#include "Slate/Fonts/SlateFontService.h"

#include "Core/Char.h"
#include "Core/Log.h"
#include "Slate/Fonts/Private/FontFace.h"

#include <algorithm>

namespace
{
// The next code point of Text from Index on; a lone surrogate reads as U+FFFD.
uint32 NextCodePoint(const FString& Text, int32& Index)
{
	const TCHAR First = Text[Index++];
	if (FChar::IsHighSurrogate(First) && Index < Text.Len() && FChar::IsLowSurrogate(Text[Index]))
	{
		const TCHAR Second = Text[Index++];
		// Each half gives 10 bits: D83D DE00 makes 0x10000 + 0xF400 + 0x200 = 0x1F600.
		return 0x10000u + ((uint32(First) - 0xD800u) << 10) + (uint32(Second) - 0xDC00u);
	}
	if (FChar::IsHighSurrogate(First) || FChar::IsLowSurrogate(First)) return 0xFFFDu;
	return First;
}

// bTried tells a face that failed to load from one not asked for yet, as Face is null in both
// cases.
struct FTypeface
{
	TUniquePtr<FFontFace> Face;
	bool bTried = false;
};
} // namespace

struct FSlateFontService::FFreeType
{
	FT_Library Library = nullptr;
	FTypeface Regular;
	FTypeface Bold;

	FFreeType()
	{
		if (FT_Init_FreeType(&Library) != 0) Library = nullptr;
	}
	~FFreeType()
	{
		// Faces go before the library that made them.
		Regular.Face.reset();
		Bold.Face.reset();
		if (Library) FT_Done_FreeType(Library);
	}
};

FSlateFontService& FSlateFontService::Get()
{
	static FSlateFontService Service(TEXT("/usr/share/fonts/truetype/dejavu"));
	return Service;
}

FSlateFontService::FSlateFontService(const FString& FontDirectory) : Directory(FontDirectory), FreeType(MakeUnique<FFreeType>())
{
}

// Defaulted here because TUniquePtr needs the complete FFreeType to delete it.
FSlateFontService::~FSlateFontService() = default;

FFontFace* FSlateFontService::FaceFor(const FSlateFontInfo& Font)
{
	FTypeface& Typeface = Font.IsBold() ? FreeType->Bold : FreeType->Regular;
	if (!Typeface.bTried)
	{
		// Set before the attempt, so a missing file costs one try and one warning, not one per
		// measured text.
		Typeface.bTried = true;
		const FString Path = Directory + TEXT("/") + (Font.IsBold() ? TEXT("DejaVuSans-Bold.ttf") : TEXT("DejaVuSans.ttf"));
		if (FreeType->Library) Typeface.Face = FFontFace::Load(FreeType->Library, Path);
		if (!Typeface.Face) UE_LOG(LogTemp, Warning, TEXT("Font %s cannot be loaded; its texts measure 0"), *SafeLogText(Path));
	}
	return Typeface.Face.Get();
}

FVector2D FSlateFontService::Measure(const FString& Text, const FSlateFontInfo& Font)
{
	FFontFace* Face = FaceFor(Font);
	if (!Face) return FVector2D::ZeroVector;
	const float PixelsPerEm = Font.GetPixelsPerEm();
	// Summed in whole font units and scaled once at the end, so rounding does not build up along a
	// line.
	int64 LineUnits = 0;
	int64 WidestUnits = 0;
	int32 Lines = 1;
	uint32 Previous = 0;
	for (int32 Index = 0; Index < Text.Len();)
	{
		const uint32 CodePoint = NextCodePoint(Text, Index);
		if (CodePoint == u'\n')
		{
			WidestUnits = std::max(WidestUnits, LineUnits);
			LineUnits = 0;
			Previous = 0;
			++Lines;
			continue;
		}
		// The range check comes first because the cast would cut U+10009 down to a tab. Previous
		// stays as it is, so the glyphs on both sides of a control character are still kerned.
		if (CodePoint < 0x10000u && FChar::IsControl(TCHAR(CodePoint))) continue;
		const FFontFace::FGlyphMetrics& Glyph = Face->Metrics(CodePoint);
		LineUnits += Face->KerningUnits(Previous, Glyph.GlyphIndex) + Glyph.AdvanceUnits;
		Previous = Glyph.GlyphIndex;
	}
	WidestUnits = std::max(WidestUnits, LineUnits);
	return FVector2D(Face->UnitsToPixels(double(WidestUnits), PixelsPerEm),
		Face->UnitsToPixels(double(Face->LineHeightUnits()) * Lines, PixelsPerEm));
}

void FSlateFontService::MeasurePenPositions(const FString& Text, const FSlateFontInfo& Font, TArray<float>& OutPenX)
{
	OutPenX.Reset();
	OutPenX.Reserve(Text.Len() + 1);
	FFontFace* Face = FaceFor(Font);
	const float PixelsPerEm = Font.GetPixelsPerEm();
	int64 Units = 0;
	uint32 Previous = 0;
	for (int32 Index = 0; Index < Text.Len();)
	{
		const int32 Start = Index;
		const uint32 CodePoint = NextCodePoint(Text, Index);
		// Taken before this glyph's kerning is added: advances of 10 and 12 with a kerning of -1
		// give the units 0, 10 and 21.
		OutPenX.Add(Face ? Face->UnitsToPixels(double(Units), PixelsPerEm) : 0.0f);
		if (Index - Start == 2) OutPenX.Add(OutPenX.Last());
		// The loop runs on without a face so that the array still gets its Len() + 1 zeros.
		if (!Face) continue;
		if (CodePoint == u'\n')
		{
			// Units is not reset: positions run on across lines, and a line's width is the
			// difference of two of them.
			Previous = 0;
			continue;
		}
		if (CodePoint < 0x10000u && FChar::IsControl(TCHAR(CodePoint))) continue;
		const FFontFace::FGlyphMetrics& Glyph = Face->Metrics(CodePoint);
		Units += Face->KerningUnits(Previous, Glyph.GlyphIndex) + Glyph.AdvanceUnits;
		Previous = Glyph.GlyphIndex;
	}
	OutPenX.Add(Face ? Face->UnitsToPixels(double(Units), PixelsPerEm) : 0.0f);
}

float FSlateFontService::GetLineHeight(const FSlateFontInfo& Font)
{
	FFontFace* Face = FaceFor(Font);
	return Face ? Face->UnitsToPixels(Face->LineHeightUnits(), Font.GetPixelsPerEm()) : 0.0f;
}

float FSlateFontService::GetBaseline(const FSlateFontInfo& Font)
{
	FFontFace* Face = FaceFor(Font);
	return Face ? Face->UnitsToPixels(Face->AscenderUnits(), Font.GetPixelsPerEm()) : 0.0f;
}

bool FSlateFontService::RasterizeGlyph(uint32 CodePoint, const FSlateFontInfo& Font, FGlyphBitmap& OutGlyph)
{
	FFontFace* Face = FaceFor(Font);
	return Face && Face->Rasterize(CodePoint, Font.GetPixelsPerEm(), OutGlyph);
}
