/*
 * Plays mouse and keyboard input against laid-out buttons and tiles and checks clicks, capture,
 * double clicks and tool tips. The fixture replaces the clock with a fake one, so the time between
 * two clicks is exactly what a test advances. Widgets are laid out first, because pointer events
 * are aimed at positions in the view; events are then queued and pumped, and the results read from
 * Clicks, Log and GameEvents.
 */
#include "ExactText.h"
#include "PointerTestWidgets.h"
#include "SlateTestKit.h"
#include "TestWidgets.h"

#include "Core/HAL/PlatformTime.h"
#include "Slate/Widgets/BoxPanel.h"
#include "Slate/Widgets/Button.h"

namespace
{
class FMouseInteractionTest : public FSlateTest
{
protected:
	// Shared by all buttons from MakeButton, whose handlers capture the fixture and so must not be
	// called after it is gone.
	int32 Clicks = 0;

	void SetUp() override
	{
		FSlateTest::SetUp();
		FPlatformTime::SetFakeSeconds(100);
		App().SetInputRoutingMode(EInputRoutingMode::GameAndUI);
	}
	void TearDown() override
	{
		// The fake clock is global; left in place it would stand still for the tests that follow.
		FPlatformTime::UseRealClock();
		FSlateTest::TearDown();
	}

	TSharedRef<SButton> MakeButton(bool bEnabled = true)
	{
		return SNew(SButton).IsEnabled(bEnabled).OnClicked_Lambda([this] {
			++Clicks;
			return FReply::Handled();
		})[SNew(STextBlock).Text(TEXT("Anmelden"))];
	}
	// The widget at the top left of a 640 x 480 view, at its desired size.
	void LayOutTopLeft(const TSharedRef<SWidget>& Widget)
	{
		// Auto-sized slots keep the widget at its desired size, so a point such as (400, 400) lies
		// beside a small one.
		FSlateTestKit::LayOut(*Viewport,
			SNew(SVerticalBox)
				+ SVerticalBox::Slot().AutoHeight()[SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth()[Widget]],
			FVector2D(640, 480));
	}
	// Both events are pumped together at one point, so no fake time passes between press and
	// release.
	static void Click(const FVector2D& At, const FKey& Button = EKeys::LeftMouseButton)
	{
		App().QueueMouseButtonEvent(Button, ESlateInputEvent::Pressed, At);
		App().QueueMouseButtonEvent(Button, ESlateInputEvent::Released, At);
		App().PumpEvents();
	}
	static void Press(const FKey& Key)
	{
		App().QueueKeyEvent(Key, ESlateInputEvent::Pressed);
		App().QueueKeyEvent(Key, ESlateInputEvent::Released);
		App().PumpEvents();
	}
};
} // namespace

TEST_F(FMouseInteractionTest, EnterOnAFocusedButtonClicksItAndGoesNoFurther)
{
	const TSharedRef<SRecordingWidget> Form = MakeWidget(TEXT("Form"), false, true);
	const TSharedRef<SButton> Button = MakeButton();
	Form->SetContent(Button);
	LayOutTopLeft(Form);
	ASSERT_TRUE(App().SetKeyboardFocus(Button));
	Press(EKeys::Enter);
	Press(EKeys::SpaceBar);
	// Enter and the space bar click once each. The form would log any key the button left over, so
	// the empty Log shows that the releases were taken too.
	EXPECT_EQ(Clicks, 2);
	EXPECT_TRUE(Log.IsEmpty());
	EXPECT_TRUE(GameEvents.IsEmpty());

	// A disabled button takes no key; it goes on to the form.
	Button->SetEnabled(false);
	Press(EKeys::Enter);
	EXPECT_EQ(Clicks, 2);
	EXPECT_EQ(Log, (TArray<FString>{TEXT("Form:KeyDown Enter"), TEXT("Form:KeyUp Enter")}));
}

TEST_F(FMouseInteractionTest, AClickOnADisabledButtonEndsThere)
{
	const TSharedRef<SRecordingWidget> Panel = MakeWidget(TEXT("Panel"));
	Panel->SetContent(MakeButton(false));
	LayOutTopLeft(Panel);
	Click(FVector2D(5, 5));
	EXPECT_EQ(Clicks, 0);
	// A disabled button still stops the mouse: neither the panel around it nor the game sees the
	// click, whereas keys pass through it to the parent.
	EXPECT_TRUE(Log.IsEmpty());
	EXPECT_TRUE(GameEvents.IsEmpty());
	// Beside the interface the click is the game's.
	Click(FVector2D(400, 400));
	EXPECT_EQ(GameLog(), (TArray<FString>{TEXT("KeyDown LeftMouseButton"), TEXT("KeyUp LeftMouseButton")}));
}

TEST_F(FMouseInteractionTest, APressedButtonHoldsTheCaptureUntilTheRelease)
{
	const TSharedRef<SButton> Button = MakeButton();
	LayOutTopLeft(Button);
	App().QueueMouseButtonEvent(EKeys::LeftMouseButton, ESlateInputEvent::Pressed, FVector2D(5, 5));
	App().PumpEvents();
	EXPECT_TRUE(App().HasMouseCapture(*Button));
	// Released away from it: the release still reaches the button, which does not click.
	App().QueueMouseButtonEvent(EKeys::LeftMouseButton, ESlateInputEvent::Released, FVector2D(400, 400));
	App().PumpEvents();
	EXPECT_FALSE(App().GetMouseCaptor().IsValid());
	EXPECT_FALSE(Button->IsPressed());
	EXPECT_EQ(Clicks, 0);
	EXPECT_TRUE(GameEvents.IsEmpty());

	// A captor that leaves the tree gives the capture up.
	App().QueueMouseButtonEvent(EKeys::LeftMouseButton, ESlateInputEvent::Pressed, FVector2D(5, 5));
	App().PumpEvents();
	ASSERT_TRUE(App().HasMouseCapture(*Button));
	// No release is queued this time; removing the widgets alone must clear both the capture and
	// the pressed state.
	Viewport->RemoveAllOverlayWidgets();
	EXPECT_FALSE(App().GetMouseCaptor().IsValid());
	EXPECT_FALSE(Button->IsPressed());
}

TEST_F(FMouseInteractionTest, ADoubleClickNeedsBothTimeAndDistance)
{
	const TSharedRef<STestTile> Tile = MakeShared<STestTile>(TEXT("Feld"), TEXT(""), Log);
	LayOutTopLeft(Tile);
	// Seconds and Distance separate the second click from the first; Second is the entry the tile
	// should log for it.
	struct FCase
	{
		double Seconds;
		double Distance;
		const TCHAR* Second;
	};
	// Both limits are inclusive: a click exactly at the longest time and distance still counts as
	// double, while 0.01 s or 1 px more makes it a new single click.
	const FCase Cases[] = {
		{0.2, 0, TEXT("Feld:Double")},
		{FSlateApplication::DoubleClickSeconds, FSlateApplication::DoubleClickDistance, TEXT("Feld:Double")},
		{FSlateApplication::DoubleClickSeconds + 0.01, 0, TEXT("Feld:Down")},
		{0.2, FSlateApplication::DoubleClickDistance + 1, TEXT("Feld:Down")},
	};
	for (const FCase& Case : Cases)
	{
		// Ten seconds put the first click of this row out of reach of the last one of the row
		// before, which would otherwise pair with it.
		FPlatformTime::AdvanceFakeSeconds(10);
		Log.Reset();
		Click(FVector2D(20, 20));
		FPlatformTime::AdvanceFakeSeconds(Case.Seconds);
		Click(FVector2D(20 + Case.Distance, 20));
		// Two clicks give two entries, since the tile logs presses and not releases.
		ASSERT_EQ(Log.Num(), 2);
		EXPECT_TEXT_EQ(Log[0], TEXT("Feld:Down"));
		EXPECT_TEXT_EQ(Log[1], Case.Second) << Case.Seconds << " s, " << Case.Distance << " px";
	}
	// A third quick press starts afresh.
	FPlatformTime::AdvanceFakeSeconds(10);
	Log.Reset();
	// No time passes between the three. The second press uses up the first, so the third has no
	// partner and logs Down again.
	for (int32 Index = 0; Index < 3; ++Index) Click(FVector2D(20, 20));
	EXPECT_EQ(Log, (TArray<FString>{TEXT("Feld:Down"), TEXT("Feld:Double"), TEXT("Feld:Down")}));
}

TEST_F(FMouseInteractionTest, AToolTipShowsAfterItsDelayAndHidesOnLeaveOrPress)
{
	FString Text = TEXT("Schaden 12.0");
	const TSharedRef<STestTile> Tile = MakeShared<STestTile>(TEXT("Feld"), TEXT(""), Log);
	Tile->SetToolTipText(TAttribute<FString>::CreateLambda([&Text] { return Text; }));
	LayOutTopLeft(Tile);
	App().QueueMouseMoveEvent(FVector2D(30, 20));
	App().PumpEvents();
	// The waiting time is given as the frame's delta. After 0.3 s nothing shows, after 0.6 s in
	// total the tip does, so the delay lies between the two.
	FSlateTestKit::Frame(1, 0.3f);
	EXPECT_TRUE(App().GetVisibleToolTipText().IsEmpty());
	EXPECT_TRUE(FSlateTestKit::TextElements(Text).IsEmpty());
	FSlateTestKit::Frame(1, 0.3f);
	EXPECT_TEXT_EQ(App().GetVisibleToolTipText(), Text);
	const TArray<FSlateDrawElement> Shown = FSlateTestKit::TextElements(Text);
	ASSERT_EQ(Shown.Num(), 1);
	// Near the pointer, below and to the right of it.
	EXPECT_GT(Shown[0].Position.X, 30);
	EXPECT_LT(Shown[0].Position.X, 80);
	EXPECT_GT(Shown[0].Position.Y, 20);
	// A bound text follows its source.
	Text = TEXT("Schaden 14.0");
	FSlateTestKit::Frame();
	EXPECT_EQ(FSlateTestKit::TextElements(Text).Num(), 1);

	Click(FVector2D(30, 20));
	// The pointer still rests on the tile for longer than the delay, yet the tip does not come
	// back after a press.
	FSlateTestKit::Frame(1, 1.0f);
	EXPECT_TRUE(App().GetVisibleToolTipText().IsEmpty());

	// Leaving and entering again starts the delay afresh, even with both moves in one pump.
	App().QueueMouseMoveEvent(FVector2D(400, 400));
	App().QueueMouseMoveEvent(FVector2D(30, 20));
	App().PumpEvents();
	FSlateTestKit::Frame(1, 0.6f);
	EXPECT_TEXT_EQ(App().GetVisibleToolTipText(), Text);
	App().QueueMouseMoveEvent(FVector2D(400, 400));
	App().PumpEvents();
	FSlateTestKit::Frame();
	EXPECT_TRUE(App().GetVisibleToolTipText().IsEmpty());
	EXPECT_TRUE(FSlateTestKit::TextElements(Text).IsEmpty());
}
