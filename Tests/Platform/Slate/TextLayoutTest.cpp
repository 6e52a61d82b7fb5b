/*
 * Checks line breaking and text drawing against widths measured by the font service instead of
 * fixed pixel numbers, so the expectations follow the font. The plain tests call FTextLayout::Make
 * directly; the fixture tests put an STextBlock into the viewport and compare the drawn text
 * elements with the layout or with computed positions. Both sides must use the same font, Regular,
 * or the widths would not agree.
 */
#include "ExactText.h"
#include "SlateTestKit.h"
#include "TestWidgets.h"

#include "Slate/Fonts/SlateFontService.h"
#include "Slate/Fonts/TextLayout.h"
#include "Slate/Widgets/Box.h"
#include "Slate/Widgets/Overlay.h"

namespace
{
const FSlateFontInfo Regular(TEXT("Regular"), 12.0f);

float Width(const TCHAR* Text)
{
	return float(FSlateFontService::Get().Measure(Text, Regular).X);
}

TArray<FString> LineTexts(const FTextLayout& Layout)
{
	TArray<FString> Texts;
	for (const FTextLine& Line : Layout.Lines) Texts.Add(Line.Text);
	return Texts;
}

// ASSERT_EQ leaves only this function, not the calling test; it keeps the loop from indexing past
// the shorter array.
void ExpectLines(const FTextLayout& Layout, const TArray<FString>& Expected)
{
	const TArray<FString> Texts = LineTexts(Layout);
	ASSERT_EQ(Texts.Num(), Expected.Num());
	for (int32 Index = 0; Index < Texts.Num(); ++Index) EXPECT_TEXT_EQ(Texts[Index], Expected[Index]);
}
} // namespace

TEST(TextLayout, WrapsBetweenWordsAtTheWidthAndMeasuresEachLine)
{
	// Takes the wider of the two expected lines plus half a unit, so both fit despite rounding.
	// The check below makes sure that a third word does not fit as well.
	const float Wrap = std::max(Width(TEXT("eins zwei")), Width(TEXT("drei vier"))) + 0.5f;
	ASSERT_GT(Width(TEXT("eins zwei drei")), Wrap);
	const FTextLayout Layout = FTextLayout::Make(TEXT("eins zwei drei vier"), Regular, Wrap);
	ExpectLines(Layout, {TEXT("eins zwei"), TEXT("drei vier")});
	// The space at the break belongs to neither line and must not count in the width.
	EXPECT_FLOAT_EQ(Layout.Lines[0].Width, Width(TEXT("eins zwei")));
	EXPECT_EQ(Layout.LineHeight, FSlateFontService::Get().GetLineHeight(Regular));
	EXPECT_EQ(Layout.Size.Y, 2.0 * Layout.LineHeight);

	// A width of 0 turns wrapping off, but an explicit line break still starts a new line.
	ExpectLines(FTextLayout::Make(TEXT("eins zwei drei vier"), Regular, 0), {TEXT("eins zwei drei vier")});
	ExpectLines(FTextLayout::Make(TEXT("eins\nzwei"), Regular, 0), {TEXT("eins"), TEXT("zwei")});
	// Empty text keeps one empty line, so its height is one line height and not 0.
	const FTextLayout Empty = FTextLayout::Make(TEXT(""), Regular, 100);
	EXPECT_EQ(Empty.Lines.Num(), 1);
	EXPECT_EQ(Empty.Size, FVector2D(0, Empty.LineHeight));
}

TEST(TextLayout, AWordWiderThanTheWidthBreaksInsideAndPairsStayWhole)
{
	// Thirty-four letters without a space, at the width of the first five, leave no choice but to
	// break inside the word. Joining the lines must give the word back: nothing dropped and no
	// hyphen added.
	const FString Word(TEXT("Donaudampfschifffahrtsgesellschaft"));
	const float Wrap = Width(TEXT("Donau"));
	const FTextLayout Layout = FTextLayout::Make(Word, Regular, Wrap);
	ASSERT_GT(Layout.Lines.Num(), 4);
	FString Joined;
	for (const FTextLine& Line : Layout.Lines)
	{
		EXPECT_LE(Line.Width, Wrap + 0.001f) << Line.Text.ToUtf8();
		// An empty line would mean that a break was made without taking a character.
		EXPECT_FALSE(Line.Text.IsEmpty());
		Joined += Line.Text;
	}
	EXPECT_TEXT_EQ(Joined, Word);

	// Four emoji, each a surrogate pair, at a width that holds one and a half.
	const FString Pair = FString(1, TCHAR(0xD83D)) + FString(1, TCHAR(0xDE00));
	const FString Emoji = Pair + Pair + Pair + Pair;
	// One pair fits and a second does not, so four lines come out. A break counted in single
	// TCHARs could cut a pair in half, which the comparison with Pair would show.
	const FTextLayout Pairs = FTextLayout::Make(Emoji, Regular, float(FSlateFontService::Get().Measure(Pair, Regular).X) * 1.5f);
	ASSERT_EQ(Pairs.Lines.Num(), 4);
	for (const FTextLine& Line : Pairs.Lines) EXPECT_TEXT_EQ(Line.Text, Pair);
}

TEST_F(FSlateTest, AutoWrappedTextTakesTheMeasuredLinesAtTheWidthItIsGiven)
{
	const FString Text(
		TEXT("Ausrüstung doppelklicken. Ringe belegen zuerst einen freien Platz; gezielt auf Ring 1 oder Ring 2 ziehen."));
	TSharedPtr<STextBlock> Block;
	// Left and top alignment keep the overlay from stretching the box to 600 x 400; the block gets
	// 180 across and its first line starts at height 0.
	const TSharedRef<SWidget> Root = SNew(SOverlay)
		+ SOverlay::Slot()
			  .HAlign(HAlign_Left)
			  .VAlign(VAlign_Top)[SNew(SBox).WidthOverride(
				  180)[SAssignNew(Block, STextBlock).Text(Text).Font(Regular).AutoWrapText(true)]];
	FSlateTestKit::LayOut(*Viewport, Root, FVector2D(600, 400));

	const FTextLayout Expected = FTextLayout::Make(Text, Regular, 180);
	ASSERT_GT(Expected.Lines.Num(), 3);
	// The desired height has to come from the wrapped lines, so it depends on the width the block
	// was given.
	EXPECT_EQ(Block->GetDesiredSize().Y, Expected.Size.Y);
	const TArray<FSlateDrawElement> Lines = FSlateTestKit::DrawList(ESlateDrawElementType::Text);
	ASSERT_EQ(Lines.Num(), Expected.Lines.Num());
	for (int32 Index = 0; Index < Lines.Num(); ++Index)
	{
		EXPECT_TEXT_EQ(Lines[Index].Text, Expected.Lines[Index].Text);
		EXPECT_EQ(Lines[Index].Position.Y, Index * double(Expected.LineHeight));
		EXPECT_LE(Lines[Index].Size.X, 180.0);
	}
}

TEST_F(FSlateTest, JustificationShadowAndClipOfAText)
{
	TSharedPtr<STextBlock> Block;
	const TSharedRef<SWidget> Root = SNew(SBox)
										 .WidthOverride(200)
										 .HeightOverride(40)
										 .HAlign(HAlign_Fill)
										 .VAlign(VAlign_Top)[SAssignNew(Block, STextBlock)
																 .Text(FString(TEXT("»")))
																 .Font(Regular)
																 .Justification(ETextJustify::Right)
																 .ShadowOffset(FVector2D(1, 1))
																 .ShadowColorAndOpacity(FLinearColor(0, 0, 0, 0.5f))];
	FSlateTestKit::LayOut(*Viewport, Root, FVector2D(200, 40));
	const TArray<FSlateDrawElement> Texts = FSlateTestKit::DrawList(ESlateDrawElementType::Text);
	ASSERT_EQ(Texts.Num(), 2);
	// Right alignment puts the text at 200 - W; the shadow is the same text moved by its offset of
	// (1, 1), hence 200 - W + 1. It is drawn first and on a lower layer, so the text covers it.
	const double W = Width(TEXT("»"));
	EXPECT_EQ(Texts[0].Position, FVector2D(200 - W + 1, 1)) << "shadow first, below";
	EXPECT_EQ(Texts[0].Tint, FLinearColor(0, 0, 0, 0.5f));
	EXPECT_EQ(Texts[1].Position, FVector2D(200 - W, 0));
	EXPECT_GT(Texts[1].Layer, Texts[0].Layer);
	EXPECT_EQ(Texts[1].ClipRect, FSlateRect::FromPointAndExtent(FVector2D(0, 0), Block->GetCachedGeometry().GetLocalSize()));

	// A text wider than the view is clipped, not laid out wider.
	Block->SetText(FString(1000, TEXT('W')));
	FSlateTestKit::Frame();
	EXPECT_EQ(FSlateTestKit::RectOf(*Block).Right, 200.0);
	// Element 1 is the text itself, after its shadow.
	EXPECT_EQ(FSlateTestKit::DrawList(ESlateDrawElementType::Text)[1].ClipRect.Right, 200.0);
}
