/*
 * Checks what a frame paints, mostly by reading the draw list: tints, layers, clip rectangles,
 * line points and the text form of the log. The list keeps the last painted frame, so a test
 * changes its state, runs a frame and only then reads the new picture. SCrossGlyph stands for
 * widgets with their own painting and records what its Tick receives. Two tests need no painting
 * at all: one reads a bound attribute, the other describes an element made by hand.
 */
#include "ExactText.h"
#include "SlateTestKit.h"
#include "TestWidgets.h"

#include "Slate/Fonts/SlateFontService.h"
#include "Slate/Widgets/Border.h"
#include "Slate/Widgets/Box.h"
#include "Slate/Widgets/BoxPanel.h"
#include "Slate/Widgets/LeafWidget.h"
#include "Slate/Widgets/Overlay.h"
#include "Slate/Widgets/ScrollBox.h"

namespace
{
const FSlateBrush* White()
{
	return FCoreStyle::Get().GetBrush(TEXT("WhiteBrush"));
}

// Draws a cross in a 64 x 64 design box stretched to its size, as the item glyphs do.
class SCrossGlyph : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SCrossGlyph) {}
	SLATE_END_ARGS()

	void Construct(const FArguments&) { SetVisibility(EVisibility::HitTestInvisible); }

	FGeometry TickGeometry;
	double TickTime = -1;
	float TickDelta = -1;
	void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) override
	{
		TickGeometry = AllottedGeometry;
		TickTime = InCurrentTime;
		TickDelta = InDeltaTime;
	}

protected:
	// Square, unlike the 112 x 56 the test allots, so the lines show whether painting follows the
	// allotted geometry or the desired size.
	FVector2D ComputeDesiredSize(float) const override { return FVector2D(56, 56); }
	int32 OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle&, bool) const override
	{
		// Scales each axis on its own: at 112 x 56 the factors are 1.75 and 0.875, and the design
		// point (64, 64) becomes (112, 56).
		const FVector2D S = AllottedGeometry.GetLocalSize() / 64.0;
		const TArray<FVector2D> Points{FVector2D(0, 0) * S, FVector2D(64, 64) * S, FVector2D(64, 0) * S};
		// The points are local to the widget; the paint geometry adds its position. At (10, 20)
		// the local point (112, 56) ends up at (122, 76).
		FSlateDrawElement::MakeLines(OutDrawElements, LayerId + 1, AllottedGeometry.ToPaintGeometry(), Points,
			ESlateDrawEffect::None, FLinearColor(1, 0.5f, 0, 1), true, 3.0f);
		// Returns the highest layer used, so that whatever is painted next can be put above the
		// lines.
		return LayerId + 1;
	}
};
} // namespace

TEST_F(FSlateTest, BoundTextAndColourFollowTheirSourceOnTheNextFrame)
{
	FString Gold = TEXT("Gold 10");
	FLinearColor Background(0.1f, 0.16f, 0.18f, 1);
	// Both lambdas read the local variables by reference, so assigning to a variable is enough to
	// change what the next frame shows.
	const TSharedRef<SWidget> Root = SNew(SBorder).BorderImage(White()).BorderBackgroundColor_Lambda(
		[&Background] { return Background; })[SNew(STextBlock).Text_Lambda([&Gold] { return Gold; })];
	FSlateTestKit::LayOut(*Viewport, Root, FVector2D(300, 100), 1);
	ASSERT_EQ(FSlateTestKit::TextElements(TEXT("Gold 10")).Num(), 1);

	Gold = TEXT("Gold 25");
	Background = FLinearColor(1, 0.65f, 0.16f, 1);
	EXPECT_EQ(FSlateTestKit::TextElements(TEXT("Gold 10")).Num(), 1) << "nothing changes between frames";
	FSlateTestKit::Frame();
	EXPECT_EQ(FSlateTestKit::TextElements(TEXT("Gold 25")).Num(), 1);
	EXPECT_TRUE(FSlateTestKit::TextElements(TEXT("Gold 10")).IsEmpty());
	EXPECT_EQ(FSlateTestKit::DrawList(ESlateDrawElementType::Box)[0].Tint, Background);
	// The text was measured anew for its new desired size.
	EXPECT_EQ(Root->GetDesiredSize().X, FSlateFontService::Get().Measure(TEXT("Gold 25"), FCoreStyle::GetDefaultFont()).X + 4);
}

TEST_F(FSlateTest, AttributeBoundToASharedObjectKeepsItsLastValueOnceTheObjectIsGone)
{
	struct FSource : TSharedFromThis<FSource>
	{
		FString Label = TEXT("Eins");
		FString GetLabel() const { return Label; }
	};
	TSharedPtr<FSource> Source = MakeShared<FSource>().ToSharedPtr();
	const TAttribute<FString> Bound = TAttribute<FString>::CreateSP(Source.ToSharedRef(), &FSource::GetLabel);
	EXPECT_TEXT_EQ(Bound.Get(), TEXT("Eins"));
	Source->Label = TEXT("Zwei");
	// This read has to come before the Reset: once the object is gone, the value last read is what
	// the attribute still has to give.
	EXPECT_TEXT_EQ(Bound.Get(), TEXT("Zwei"));
	Source.Reset();
	EXPECT_TEXT_EQ(Bound.Get(), TEXT("Zwei"));
	// Losing the object does not unbind the attribute; a default-constructed one, by contrast,
	// counts as not set.
	EXPECT_TRUE(Bound.IsBound());
	EXPECT_FALSE(TAttribute<FString>().IsSet());
}

TEST_F(FSlateTest, DrawLogOfASmallTree)
{
	const FSlateFontInfo Font = FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 14);
	const TSharedRef<SWidget> Root = SNew(SOverlay)
		+ SOverlay::Slot()
			  .HAlign(HAlign_Left)
			  .VAlign(VAlign_Top)
			  .Padding(20, 10, 0, 0)[SNew(SBorder)
										 .BorderImage(White())
										 .BorderBackgroundColor(FLinearColor(0.5f, 0.25f, 0, 1))
										 .Padding(8)[SNew(STextBlock)
														 .Text(FString(TEXT("Heiltrank [Q]")))
														 .Font(Font)
														 .ColorAndOpacity(FLinearColor(1, 0.85f, 0.45f, 1))]];
	FSlateTestKit::LayOut(*Viewport, Root, FVector2D(320, 200));

	const FVector2D Text = FSlateFontService::Get().Measure(TEXT("Heiltrank [Q]"), Font);
	// The slot's padding puts the border at (20, 10), and its own padding of 8 puts the text at
	// (28, 18) and makes the box 16 larger than the text on both axes. The drawn text's width goes
	// through a float, hence the cast, while the clip width comes from the geometry as a double.
	const TArray<FString> Expected{
		FString::Printf(
			TEXT("box layer=0 rect=(20,10 %gx%g) color=(0.500,0.250,0.000,1.000) brush=WhiteBrush"), Text.X + 16, Text.Y + 16),
		FString::Printf(TEXT("text layer=1 rect=(28,18 %gx%g) color=(1.000,0.850,0.450,1.000) font=Bold 14 clip=(28,18 %gx%g) "
							 "text=\"Heiltrank [Q]\""),
			double(float(Text.X)), Text.Y, Text.X, Text.Y),
	};
	const TArray<FString> Lines = FSlateTestKit::DrawLogLines();
	ASSERT_EQ(Lines.Num(), Expected.Num());
	for (int32 Index = 0; Index < Lines.Num(); ++Index) EXPECT_TEXT_EQ(Lines[Index], Expected[Index]);
}

// The log has one line per element, so a raw line break inside a text would make its rest read
// like a box entry of its own. The break must come out as a backslash and an n.
TEST_F(FSlateTest, TextThatCouldForgeALineIsEscapedInTheDrawLog)
{
	FSlateDrawElement Element;
	Element.Type = ESlateDrawElementType::Text;
	Element.Text = TEXT("Name\nbox layer=0");
	const FString Line = DescribeDrawElement(Element);
	EXPECT_FALSE(Line.Contains(TEXT("\n")));
	EXPECT_TRUE(Line.Contains(TEXT("Name\\nbox layer=0")));
}

TEST_F(FSlateTest, ViewportPaintsItsOverlayInZOrderAndOverlaysStackTheirSlots)
{
	const TSharedRef<SWidget> Login = SNew(SBorder).BorderImage(White()).BorderBackgroundColor(FLinearColor(0, 0, 1, 1));
	const TSharedRef<SWidget> GameUI = SNew(SOverlay) + SOverlay::Slot()[SNew(SBorder).BorderImage(White())]
		+ SOverlay::Slot()[SNew(SBorder).BorderImage(White()).BorderBackgroundColor(FLinearColor(1, 0, 0, 1))];
	// The overlay with the higher order is added first, so painting in the order of adding would
	// put blue first. Expected are the two boxes of GameUI in slot order, white and red, and then
	// Login's blue on top.
	Viewport->AddOverlayWidget(Login, 10);
	Viewport->AddOverlayWidget(GameUI, 5);
	FSlateTestKit::Frame();
	const TArray<FSlateDrawElement> Boxes = FSlateTestKit::DrawList(ESlateDrawElementType::Box);
	ASSERT_EQ(Boxes.Num(), 3);
	EXPECT_EQ(Boxes[0].Tint, FLinearColor::White);
	EXPECT_EQ(Boxes[1].Tint, FLinearColor(1, 0, 0, 1));
	EXPECT_EQ(Boxes[2].Tint, FLinearColor(0, 0, 1, 1));
	EXPECT_LT(Boxes[0].Layer, Boxes[1].Layer);
	EXPECT_LT(Boxes[1].Layer, Boxes[2].Layer);
}

TEST_F(FSlateTest, CustomPaintDrawsLinesStretchedToTheWidgetAndTicksWithItsGeometry)
{
	TSharedPtr<SCrossGlyph> Glyph;
	const TSharedRef<SWidget> Root = SNew(SOverlay)
		+ SOverlay::Slot()
			  .Padding(10, 20, 0, 0)
			  .HAlign(HAlign_Left)
			  .VAlign(VAlign_Top)[SNew(SBox).WidthOverride(112).HeightOverride(56)[SAssignNew(Glyph, SCrossGlyph)]];
	FSlateTestKit::LayOut(*Viewport, Root, FVector2D(300, 200), 1);
	FSlateTestKit::Frame(1, 0.25f);

	const TArray<FSlateDrawElement> Lines = FSlateTestKit::DrawList(ESlateDrawElementType::Lines);
	ASSERT_EQ(Lines.Num(), 1);
	// The glyph is handed layer 0 and draws one above it; the overlay and the box around it paint
	// nothing themselves.
	EXPECT_EQ(Lines[0].Layer, 1);
	EXPECT_TRUE(Lines[0].bAntialias);
	EXPECT_EQ(Lines[0].Thickness, 3.0f);
	EXPECT_EQ(Lines[0].Points, (TArray<FVector2D>{FVector2D(10, 20), FVector2D(122, 76), FVector2D(122, 20)}));
	EXPECT_EQ(Glyph->TickGeometry, FGeometry(FVector2D(10, 20), FVector2D(112, 56)));
	// Time and delta are both 0.25, so the clock must have stood at 0 until this frame.
	EXPECT_DOUBLE_EQ(Glyph->TickTime, 0.25);
	EXPECT_FLOAT_EQ(Glyph->TickDelta, 0.25f);
}

TEST_F(FSlateTest, ScrollBoxScrollsByTheWheelClipsAndPaintsOnlyWhatShows)
{
	App().SetInputRoutingMode(EInputRoutingMode::UIOnly);
	TSharedPtr<SScrollBox> Scroll;
	TArray<TSharedPtr<SBorder>> Rows;
	SAssignNew(Scroll, SScrollBox);
	for (int32 Index = 0; Index < 10; ++Index)
	{
		TSharedPtr<SBorder> Row;
		// A padding of 0 keeps each row exactly 50 high; the border's default of 2 on every side
		// would make it 54 and shift the sums below.
		Scroll->AddSlot()[SAssignNew(Row, SBorder).BorderImage(White()).Padding(0)[SNew(SBox).HeightOverride(50)]];
		Rows.Add(Row);
	}
	FSlateTestKit::LayOut(*Viewport, Scroll.ToSharedRef(), FVector2D(200, 120));
	// Three rows meet the view, and the scroll bar shows.
	EXPECT_EQ(FSlateTestKit::DrawList(ESlateDrawElementType::Box).Num(), 4);

	App().QueueMouseWheelEvent(-1.0f, FVector2D(100, 60));
	App().PumpEvents();
	// The offset changes with the event, but the rows' rectangles move only when a frame lays them
	// out again.
	FSlateTestKit::Frame();
	EXPECT_EQ(Scroll->GetScrollOffset(), SScrollBox::WheelStep);
	EXPECT_EQ(FSlateTestKit::RectOf(*Rows[1]).Top, 50 - SScrollBox::WheelStep);
	for (const FSlateDrawElement& Box : FSlateTestKit::DrawList(ESlateDrawElementType::Box))
	{
		EXPECT_EQ(Box.ClipRect, FSlateRect(0, 0, 200, 120));
	}

	for (int32 Step = 0; Step < 20; ++Step) App().QueueMouseWheelEvent(-1.0f, FVector2D(100, 60));
	App().PumpEvents();
	// Ten rows of 50 make 500, of which 120 show, so 380 is the furthest offset. Twenty more steps
	// must stop there, and the large turn back below must stop at 0.
	EXPECT_EQ(Scroll->GetScrollOffset(), 500 - 120) << "kept inside the content";
	App().QueueMouseWheelEvent(+30.0f, FVector2D(100, 60));
	App().PumpEvents();
	EXPECT_EQ(Scroll->GetScrollOffset(), 0);
}
