/*
 * Checks where widgets end up and how large they want to be. Most tests build a tree, lay it out
 * at a fixed size and compare the resulting rectangles with numbers worked out by hand. Where an
 * attribute is bound to a local variable, the test changes the variable and runs another frame,
 * since sizes and visibility are read again only then. Two small compound widgets serve the tests
 * of construction arguments and of key bubbling.
 */
#include "SlateTestKit.h"
#include "TestWidgets.h"

#include "Slate/Widgets/Border.h"
#include "Slate/Widgets/Box.h"
#include "Slate/Widgets/BoxPanel.h"
#include "Slate/Widgets/Overlay.h"
#include "Slate/Widgets/Spacer.h"

namespace
{
// Takes a size but compares edges, exactly and without tolerance: left 99 and width 277 expect a
// right edge of 376.
void ExpectRect(const SWidget& Widget, double Left, double Top, double Width, double Height, const char* Name)
{
	EXPECT_EQ(FSlateTestKit::RectOf(Widget), FSlateRect(Left, Top, Left + Width, Top + Height)) << Name;
}

// A widget with two required construction arguments besides its argument block.
class SNeedsName : public SCompoundWidget
{
public:
	// The default of 7 differs from the 12 that the test passes, so a width that got lost on the
	// way would show.
	SLATE_BEGIN_ARGS(SNeedsName) : _Width(7) {}
	SLATE_ARGUMENT(float, Width)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs, const FString& InName, int32 InCount)
	{
		Name = InName;
		Count = InCount;
		ChildSlot[SNew(SBox).WidthOverride(InArgs._Width)];
	}
	FString Name;
	int32 Count = 0;
};

// Hands every key that reaches it to a callback, around one content widget.
class SKeyCatcher : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SKeyCatcher) {}
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_EVENT(TFunction<FReply(const FKey&)>, OnKey)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs)
	{
		OnKey = InArgs._OnKey;
		ChildSlot[InArgs._Content];
	}
	FReply OnKeyDown(const FGeometry&, const FKeyEvent& Event) override
	{
		// The event is optional; without a callback the key is left to bubble on.
		return OnKey ? OnKey(Event.GetKey()) : FReply::Unhandled();
	}

private:
	TFunction<FReply(const FKey&)> OnKey;
};
} // namespace

TEST_F(FSlateTest, NestedBoxesPlaceChildrenByPaddingWeightsAndAlignment)
{
	TSharedPtr<SBox> Top, Right, Corner;
	TSharedPtr<SSpacer> Left;
	TSharedPtr<SBorder> Middle;
	const TSharedRef<SWidget> Root = SNew(SVerticalBox)
		+ SVerticalBox::Slot().AutoHeight().Padding(10)[SAssignNew(Top, SBox).HeightOverride(50)]
		+ SVerticalBox::Slot().FillHeight(1)[SNew(SHorizontalBox) + SHorizontalBox::Slot().FillWidth(1)[SAssignNew(Left, SSpacer)]
			+ SHorizontalBox::Slot().FillWidth(3).Padding(4, 2)[SAssignNew(Middle, SBorder)]
			+ SHorizontalBox::Slot().AutoWidth()[SAssignNew(Right, SBox).WidthOverride(20)]]
		+ SVerticalBox::Slot()
			  .FillHeight(3)
			  .HAlign(HAlign_Right)
			  .VAlign(VAlign_Bottom)
			  .Padding(0, 0, 5, 5)[SAssignNew(Corner, SBox).WidthOverride(40).HeightOverride(30)];
	FSlateTestKit::LayOut(*Viewport, Root, FVector2D(400, 300));

	// 300 - 70 for the auto row leaves 230, shared 1 : 3; 400 - 20 across shared 1 : 3.
	ExpectRect(*Top, 10, 10, 380, 50, "Top");
	ExpectRect(*Left, 0, 70, 95, 57.5, "Left");
	// The slot gets 3 of 4 shares of 380, which is 285, starting at 95. Padding of 4 on either
	// side leaves 277 from 99; padding of 2 above and below leaves 53.5 of the row's 57.5, from
	// 72.
	ExpectRect(*Middle, 99, 72, 277, 53.5, "Middle");
	ExpectRect(*Right, 380, 70, 20, 57.5, "Right");
	// Aligned to the bottom right inside its padding: 400 - 5 - 40 = 355 and 300 - 5 - 30 = 265.
	ExpectRect(*Corner, 355, 265, 40, 30, "Corner");
	// Widest: the corner with its padding; tallest: 70, the row of 4 + 4 (border and slot padding), 35.
	EXPECT_EQ(Root->GetDesiredSize(), FVector2D(45, 113));
}

TEST_F(FSlateTest, MaximumSizesCapSlotsAndBoxesBoundTheirContent)
{
	TSharedPtr<SBox> Capped, Rest;
	float BoundWidth = 70;
	const TSharedRef<SWidget> Root = SNew(SHorizontalBox)
		+ SHorizontalBox::Slot().FillWidth(1).MaxWidth(100)[SAssignNew(Capped, SBox)]
		+ SHorizontalBox::Slot().FillWidth(1)[SAssignNew(Rest, SBox)]
		+ SHorizontalBox::Slot().AutoWidth()[SNew(SBox).WidthOverride_Lambda([&BoundWidth] { return BoundWidth; })];
	FSlateTestKit::LayOut(*Viewport, Root, FVector2D(400, 50));
	ExpectRect(*Capped, 0, 0, 100, 50, "Capped");
	// The auto slot takes 70 of 400, and the other 330 are shared as 165 each. The cap cuts the
	// first slot to 100, but the 65 it gives up are not passed on: Rest stays at 165 and moves
	// left to 100.
	ExpectRect(*Rest, 100, 0, 165, 50, "Rest");
	BoundWidth = 30;
	FSlateTestKit::Frame();
	// With 30 for the auto slot, 370 are shared, so Rest grows to 185.
	ExpectRect(*Rest, 100, 0, 185, 50, "Rest after the bound width shrank");

	struct FCase
	{
		FOptionalSize Min, Max, Override;
		double Content;
		double Expected;
	};
	// The columns are minimum, maximum, override, content width and expected width. The minimum
	// lifts 12 to 100 and the maximum cuts 80 to 50, while an override of 200 beats both the
	// maximum and the content.
	const FCase Cases[] = {
		{FOptionalSize(), FOptionalSize(), FOptionalSize(), 12, 12},
		{100.f, FOptionalSize(), FOptionalSize(), 12, 100},
		{FOptionalSize(), 50.f, FOptionalSize(), 80, 50},
		{10.f, 50.f, 200.f, 80, 200},
	};
	for (const FCase& Case : Cases)
	{
		const TSharedRef<SBox> Box = SNew(SBox).MinDesiredWidth(Case.Min).MaxDesiredWidth(Case.Max).WidthOverride(
			Case.Override)[SNew(SSpacer).Size(FVector2D(Case.Content, 5))];
		// The prepass alone computes desired sizes, so no viewport is needed. The height of 5
		// passes through because only the width is bounded.
		Box->SlatePrepass();
		EXPECT_EQ(Box->GetDesiredSize(), FVector2D(Case.Expected, 5)) << Case.Content;
	}
}

TEST_F(FSlateTest, CollapsedTakesNoRoomHiddenKeepsItAndNeitherPaints)
{
	EVisibility Middle = EVisibility::Visible;
	TSharedPtr<SBox> Last;
	const TSharedRef<SWidget> Root = SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[SNew(SBox).HeightOverride(40)]
		+ SVerticalBox::Slot()
			  .AutoHeight()[SNew(SBorder)
								.Visibility_Lambda([&Middle] { return Middle; })
								.BorderImage(FCoreStyle::Get().GetBrush(TEXT("WhiteBrush")))[SNew(SBox).HeightOverride(30)]]
		+ SVerticalBox::Slot().AutoHeight()[SAssignNew(Last, SBox).HeightOverride(20)];

	FSlateTestKit::LayOut(*Viewport, Root, FVector2D(100, 200));
	EXPECT_EQ(FSlateTestKit::RectOf(*Last).Top, 74.0); // 40 + 30 + the border's padding of 2 above and below
	// Only the border has a brush; the plain boxes draw nothing. That is why the whole draw list
	// must be empty once the border is collapsed or hidden.
	EXPECT_EQ(FSlateTestKit::DrawList(ESlateDrawElementType::Box).Num(), 1);

	Middle = EVisibility::Collapsed;
	FSlateTestKit::Frame();
	// The border's 30 and its padding of 4 both vanish, leaving the first box's 40.
	EXPECT_EQ(FSlateTestKit::RectOf(*Last).Top, 40.0);
	EXPECT_TRUE(FSlateTestKit::DrawList().IsEmpty());

	Middle = EVisibility::Hidden;
	FSlateTestKit::Frame();
	// Hidden gives the same position as visible: layout still counts the border and only painting
	// leaves it out.
	EXPECT_EQ(FSlateTestKit::RectOf(*Last).Top, 74.0);
	EXPECT_TRUE(FSlateTestKit::DrawList().IsEmpty());
}

// Slots share the whole area instead of dividing it. Centre lies at (200 - 20) / 2 = 90 and (300 -
// 10) / 2 = 145; the padding of 135 lifts Bottom to 300 - 135 - 64 = 101.
TEST_F(FSlateTest, OverlaySlotsAlignInsideTheirPadding)
{
	TSharedPtr<SBox> Centre, Bottom, Whole;
	const TSharedRef<SWidget> Root = SNew(SOverlay) + SOverlay::Slot()[SAssignNew(Whole, SBox)]
		+ SOverlay::Slot()
			  .HAlign(HAlign_Center)
			  .VAlign(VAlign_Center)[SAssignNew(Centre, SBox).WidthOverride(20).HeightOverride(10)]
		+ SOverlay::Slot()
			  .HAlign(HAlign_Left)
			  .VAlign(VAlign_Bottom)
			  .Padding(0, 0, 0, 135)[SAssignNew(Bottom, SBox).WidthOverride(50).HeightOverride(64)];
	FSlateTestKit::LayOut(*Viewport, Root, FVector2D(200, 300));
	ExpectRect(*Whole, 0, 0, 200, 300, "Whole");
	ExpectRect(*Centre, 90, 145, 20, 10, "Centre");
	ExpectRect(*Bottom, 0, 101, 50, 64, "Bottom");
	// The largest slot decides on each axis, with its padding included; the slots are not added
	// up.
	EXPECT_EQ(Root->GetDesiredSize(), FVector2D(50, 64 + 135));
}

TEST_F(FSlateTest, SlotsAddedLaterAndRequiredArgumentsReachTheWidget)
{

	TSharedPtr<SNeedsName> Named;
	// SAssignNew fills Named and also returns the widget, so both point to the same object.
	const TSharedRef<SNeedsName> Made = SAssignNew(Named, SNeedsName, FString(TEXT("Kiste")), 3).Width(12);
	EXPECT_EQ(Named, Made.ToSharedPtr());
	EXPECT_TRUE(Made->Name.Equals(TEXT("Kiste"), ESearchCase::CaseSensitive));
	EXPECT_EQ(Made->Count, 3);

	const TSharedRef<SVerticalBox> Box = SNew(SVerticalBox);
	Box->AddSlot().AutoHeight()[Made];
	// A slot added after construction has to set the child's parent just as a declared one does.
	EXPECT_EQ(Made->GetParentWidget().Get(), &Box.Get());
	Box->SlatePrepass();
	EXPECT_EQ(Box->GetDesiredSize().X, 12.0);
	// Made and Named keep the widget alive, so its link to the old parent must be cleared here and
	// does not vanish with the widget.
	Box->ClearChildren();
	EXPECT_FALSE(Made->GetParentWidget().IsValid());
}

TEST_F(FSlateTest, AKeyTheFocusedContentLeavesReachesTheCompoundAroundIt)
{
	App().SetInputRoutingMode(EInputRoutingMode::UIOnly);
	TArray<FString> Keys;
	// Focusable but not handling: Field logs the key, answers unhandled and so passes it to the
	// catcher around it. The catcher answers handled, which ends the route.
	const TSharedRef<SRecordingWidget> Field = MakeWidget(TEXT("Field"), true);
	const TSharedRef<SWidget> Root = SNew(SKeyCatcher).OnKey_Lambda([&Keys](const FKey& Key) {
		Keys.Add(Key.ToString());
		return FReply::Handled();
	})[Field];
	FSlateTestKit::LayOut(*Viewport, Root, FVector2D(100, 100));
	ASSERT_TRUE(App().SetKeyboardFocus(Field));
	App().QueueKeyEvent(EKeys::Enter, ESlateInputEvent::Pressed);
	App().PumpEvents();
	EXPECT_EQ(Log, (TArray<FString>{TEXT("Field:KeyDown Enter")}));
	EXPECT_EQ(Keys, (TArray<FString>{TEXT("Enter")}));
	EXPECT_TRUE(GameEvents.IsEmpty());
}
