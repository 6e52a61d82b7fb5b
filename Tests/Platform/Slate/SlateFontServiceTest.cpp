/*
 * Measures texts and rasterises glyphs through the shared font service and compares the results
 * with one another, so few font numbers have to be written down. Width must follow letters, weight
 * and kerning, and height must follow size and line count. Odd characters and a missing font
 * folder must give defined results.
 */
#include "Slate/Fonts/SlateFontService.h"

#include "Core/Log.h"

#include <gtest/gtest.h>

namespace
{
const FSlateFontInfo Regular(TEXT("Regular"), 12.0f);
const FSlateFontInfo Bold(TEXT("Bold"), 12.0f);

FSlateFontService& Fonts()
{
	return FSlateFontService::Get();
}
} // namespace

TEST(SlateFontService, WiderTextsAndBoldMeasureWider)
{
	const float Men = Fonts().Measure(TEXT("Men"), Regular).X;
	const float Menue = Fonts().Measure(TEXT("Menü"), Regular).X;
	EXPECT_GT(Men, 10.0f);
	// The margin of 4 px shows that the umlaut is measured as a letter and not skipped.
	EXPECT_GT(Menue, Men + 4.0f);
	EXPECT_GT(Fonts().Measure(TEXT("Menü"), Bold).X, Menue);
	// Letter case in the typeface name does not matter.
	EXPECT_EQ(Fonts().Measure(TEXT("Menü"), FSlateFontInfo(TEXT("bold"), 12.0f)), Fonts().Measure(TEXT("Menü"), Bold));
	EXPECT_EQ(Fonts().Measure(TEXT("Menü"), FSlateFontService::GetMediumFont()), Fonts().Measure(TEXT("Menü"), Regular));
}

TEST(SlateFontService, HeightFollowsSizeAndLines)
{
	const FVector2D One = Fonts().Measure(TEXT("Kampf"), Regular);
	// DejaVu Sans lines are a little more than 1.16 em; size 12 is 16 px per em.
	EXPECT_NEAR(One.Y, 16.0 * 2384.0 / 2048.0, 0.01);
	EXPECT_FLOAT_EQ(Fonts().GetLineHeight(Regular), float(One.Y));
	EXPECT_GT(Fonts().GetBaseline(Regular), 14.0f);
	EXPECT_LT(Fonts().GetBaseline(Regular), float(One.Y));

	const FVector2D Double = Fonts().Measure(TEXT("Kampf"), FSlateFontInfo(TEXT("Regular"), 24.0f));
	EXPECT_NEAR(Double.X, 2 * One.X, 0.01);
	EXPECT_NEAR(Double.Y, 2 * One.Y, 0.01);

	const FVector2D Lines = Fonts().Measure(TEXT("Kampf\nKampfrunde"), Regular);
	EXPECT_NEAR(Lines.Y, 2 * One.Y, 0.01);
	// The width is that of the widest line, not the sum of both.
	EXPECT_FLOAT_EQ(float(Lines.X), float(Fonts().Measure(TEXT("Kampfrunde"), Regular).X));

	const FVector2D Empty = Fonts().Measure(TEXT(""), Regular);
	EXPECT_EQ(Empty.X, 0.0);
	// An empty text still has the height of one line, with no width.
	EXPECT_EQ(Empty.Y, One.Y);
}

TEST(SlateFontService, KerningPullsPairsTogether)
{
	const float Pair = Fonts().Measure(TEXT("AV"), Regular).X;
	const float Apart = Fonts().Measure(TEXT("A"), Regular).X + Fonts().Measure(TEXT("V"), Regular).X;
	EXPECT_LT(Pair, Apart);
}

TEST(SlateFontService, SurrogatesAndControlCharactersAreSafe)
{
	// Half a surrogate pair is no character; it measures like U+FFFD, the replacement character.
	const FString Lone(1, TCHAR(0xD800));
	EXPECT_EQ(Fonts().Measure(Lone, Regular), Fonts().Measure(FString(1, TCHAR(0xFFFD)), Regular));
	// The two units together encode one code point, U+1F600.
	const FString Pair = FString(1, TCHAR(0xD83D)) + FString(1, TCHAR(0xDE00));
	EXPECT_GT(Fonts().Measure(Pair, Regular).X, 0.0);
	// The tab and the carriage return add no width.
	EXPECT_EQ(Fonts().Measure(TEXT("Men\tü\r"), Regular).X, Fonts().Measure(TEXT("Menü"), Regular).X);
}

TEST(SlateFontService, GlyphsRasteriseToCoverage)
{
	FGlyphBitmap Glyph;
	ASSERT_TRUE(Fonts().RasterizeGlyph(u'M', Regular, Glyph));
	EXPECT_GT(Glyph.Width, 5);
	EXPECT_GT(Glyph.Height, 8);
	// One coverage byte per pixel, 255 meaning fully covered.
	EXPECT_EQ(Glyph.Coverage.Num(), Glyph.Width * Glyph.Height);
	EXPECT_GT(Glyph.BearingY, 8);
	EXPECT_NEAR(Glyph.Advance, Fonts().Measure(TEXT("M"), Regular).X, 0.01);
	int32 Full = 0;
	for (uint8 Value : Glyph.Coverage) Full += Value == 255 ? 1 : 0;
	EXPECT_GT(Full, 10);

	// Glyph is reused on purpose of the check below: a blank succeeds with an advance but no
	// pixels, so the coverage of the M must not remain.
	ASSERT_TRUE(Fonts().RasterizeGlyph(u' ', Regular, Glyph));
	EXPECT_EQ(Glyph.Coverage.Num(), 0);
	EXPECT_GT(Glyph.Advance, 0.0f);
}

TEST(SlateFontService, MissingFontsMeasureZeroAndSayItOnce)
{
	// Capturing starts before the service is made, so a message from its constructor would be
	// counted too.
	FLogCapture Capture;
	// An instance of its own leaves the shared service and its fonts untouched.
	FSlateFontService Missing(TEXT("/nonexistent-font-folder"));
	EXPECT_EQ(Missing.Measure(TEXT("Menü"), Regular), FVector2D::ZeroVector);
	EXPECT_EQ(Missing.GetLineHeight(Regular), 0.0f);
	FGlyphBitmap Glyph;
	EXPECT_FALSE(Missing.RasterizeGlyph(u'M', Regular, Glyph));
	// Three calls needed the font, but the failure is logged once.
	EXPECT_EQ(Capture.Count(TEXT("DejaVuSans.ttf cannot be loaded")), 1);
}
