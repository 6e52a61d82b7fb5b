/*
 * Exercises the button widget through queued mouse events, as the application would receive them,
 * and through the draw list it produces. The fixture lays out one button whose enabled state and
 * click are bound to the fixture's own members, so a test flips a flag and reads a counter. Each
 * click goes through the event queue and is followed by a frame, so the state and the painting are
 * up to date for the checks. Further tests cover a disabled parent and a click bound to a method
 * of the owning widget.
 */
#include "SlateTestKit.h"
#include "TestWidgets.h"

#include "Slate/Widgets/Button.h"
#include "Slate/Widgets/Overlay.h"

namespace
{
// Builds its button with a click bound to its own method.
class SCounterPanel : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SCounterPanel) {}
	SLATE_END_ARGS()

	void Construct(const FArguments&) { ChildSlot[SAssignNew(Button, SButton).OnClicked(this, &SCounterPanel::Count)]; }
	FReply Count()
	{
		++Clicks;
		return FReply::Handled();
	}
	TSharedPtr<SButton> Button;
	int32 Clicks = 0;
};

// The lambdas given to the button capture this, so bEnabled acts on the button without a call to
// it, and Clicks counts its callbacks.
class FButtonTest : public FSlateTest
{
protected:
	int32 Clicks = 0;
	bool bEnabled = true;
	TSharedPtr<SButton> Button;

	void SetUp() override
	{
		FSlateTest::SetUp();
		// In this mode input that no widget handles goes on to the game, so the game's log shows
		// what the button let through.
		App().SetInputRoutingMode(EInputRoutingMode::GameAndUI);
		const TSharedRef<SWidget> Root = SNew(SOverlay)
			+ SOverlay::Slot()
				  .HAlign(HAlign_Left)
				  .VAlign(VAlign_Top)
				  .Padding(10)[SAssignNew(Button, SButton)
								   .ContentPadding(FMargin(10, 7))
								   .ButtonColorAndOpacity(FLinearColor(0.2f, 0.36f, 0.29f, 1))
								   .IsEnabled_Lambda([this] { return bEnabled; })
								   .OnClicked_Lambda([this] {
									   ++Clicks;
									   return FReply::Handled();
								   })[SNew(STextBlock).Text(FString(TEXT("Heiltrank [Q]")))]];
		// Widgets need a layout before they can be hit, because positions are looked up in their
		// arranged geometry.
		FSlateTestKit::LayOut(*Viewport, Root, FVector2D(400, 300));
	}

	// Queues press and release together and pumps once, so both are handled in order within one
	// call. Different points for Down and Up model a pointer that leaves the button while pressed.
	void Click(const FVector2D& Down, const FVector2D& Up)
	{
		App().QueueMouseButtonEvent(EKeys::LeftMouseButton, ESlateInputEvent::Pressed, Down);
		App().QueueMouseButtonEvent(EKeys::LeftMouseButton, ESlateInputEvent::Released, Up);
		App().PumpEvents();
		FSlateTestKit::Frame();
	}
	// Taken from the current layout. An offset of 5 by 5 stays within the content padding of 10 by
	// 7, so the point hits the button itself and not its text.
	FVector2D Inside() const { return FSlateTestKit::RectOf(*Button).GetTopLeft() + FVector2D(5, 5); }
};
} // namespace

TEST_F(FButtonTest, PressAndReleaseOverTheButtonClickOnce)
{
	Click(Inside(), Inside());
	EXPECT_EQ(Clicks, 1);
	// Released away from the button: no click; the game saw neither press nor release.
	Click(Inside(), FVector2D(390, 290));
	EXPECT_EQ(Clicks, 1);
	// The release elsewhere must still end the pressed state, or the button would stay stuck down.
	EXPECT_FALSE(Button->IsPressed());
	// A right press is no click and goes on to the game.
	App().QueueMouseButtonEvent(EKeys::RightMouseButton, ESlateInputEvent::Pressed, Inside());
	App().PumpEvents();
	EXPECT_EQ(Clicks, 1);
	// The right press is the sole entry, which also proves that neither left click before it
	// leaked to the game.
	EXPECT_EQ(GameLog(), (TArray<FString>{TEXT("KeyDown RightMouseButton")}));
}

TEST_F(FButtonTest, ADisabledButtonRefusesTheClickAndPaintsGreyed)
{
	const FSlateRect Rect = FSlateTestKit::RectOf(*Button);
	// The left and top alignment in the slot keeps the button at its desired size instead of
	// stretching it over the viewport.
	EXPECT_EQ(Rect.GetSize(), Button->GetDesiredSize());
	const TArray<FSlateDrawElement> EnabledList = FSlateTestKit::DrawList();
	// One element for the button's background and one for its text, in that order.
	ASSERT_EQ(EnabledList.Num(), 2);
	EXPECT_EQ(EnabledList[0].Effect, ESlateDrawEffect::None);
	// The button's own colour is multiplied with the tint of the style's brush; it does not
	// replace it.
	EXPECT_EQ(EnabledList[0].Tint,
		FLinearColor(0.2f, 0.36f, 0.29f, 1) * FCoreStyle::Get().GetBrush(TEXT("Button"))->TintColor.GetSpecifiedColor());

	bEnabled = false;
	FSlateTestKit::Frame();
	Click(Inside(), Inside());
	EXPECT_EQ(Clicks, 0);
	const TArray<FSlateDrawElement> DisabledList = FSlateTestKit::DrawList();
	ASSERT_EQ(DisabledList.Num(), 2);
	// The effect reaches the text as well, though only the button around it was disabled.
	for (const FSlateDrawElement& Element : DisabledList) EXPECT_EQ(Element.Effect, ESlateDrawEffect::DisabledEffect);
	EXPECT_TRUE(DisabledList[0].Brush.ResourceName == FName(TEXT("Button.Disabled")));
	EXPECT_TRUE(DescribeDrawElement(DisabledList[1]).Contains(TEXT(" disabled ")));

	// The bound state comes back by itself.
	bEnabled = true;
	FSlateTestKit::Frame();
	Click(Inside(), Inside());
	EXPECT_EQ(Clicks, 1);
}

TEST_F(FButtonTest, ChildrenOfADisabledParentTakeNoInput)
{
	TArray<FString> Seen;
	const TSharedRef<SRecordingWidget> Inner = MakeShared<SRecordingWidget>(FString(TEXT("Inner")), Seen);
	// It would take the press if it were asked, so an empty log means that it was never reached.
	Inner->bHandles = true;
	const TSharedRef<SButton> Parent = SNew(SButton).IsEnabled(false)[Inner];
	FSlateTestKit::LayOut(*Viewport, Parent, FVector2D(100, 100));
	App().QueueMouseButtonEvent(EKeys::LeftMouseButton, ESlateInputEvent::Pressed, FVector2D(50, 50));
	App().PumpEvents();
	EXPECT_TRUE(Seen.IsEmpty());
	// The widget's own flag stays true; only the answer that takes the parents into account turns
	// false.
	EXPECT_FALSE(Inner->IsEnabledInTree());
	EXPECT_TRUE(Inner->IsEnabled());
}

TEST_F(FButtonTest, AClickCanRunTheOwnersMethod)
{
	const TSharedRef<SCounterPanel> Panel = SNew(SCounterPanel);
	FSlateTestKit::LayOut(*Viewport, Panel, FVector2D(100, 100));
	// The panel's button fills the 100 by 100 viewport, so the middle hits it. The count read
	// below is the panel's, not the fixture's.
	Click(FVector2D(50, 50), FVector2D(50, 50));
	EXPECT_EQ(Panel->Clicks, 1);
}
