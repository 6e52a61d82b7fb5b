/*
 * Tests the game viewport as the root of the widget tree: the stacking of overlay widgets, hit
 * testing, keyboard focus and ticking. Recording widgets from the shared fixture write the input
 * they receive to a log or count their ticks, and the tests compare these with what the tree's
 * state calls for. Adding a widget to the viewport makes it part of the tree, and taking it out
 * ends its parent link and its focus. Hits depend on stacking order and on the visibility of the
 * widget and its parents.
 */
#include "TestWidgets.h"

#include "ExactText.h"

namespace
{
// Turns the overlay list into names so that a whole order can be compared at once. Names is keyed
// by widget address; a widget not in it gives an empty string and so a mismatch.
TArray<FString> Order(const SGameViewport& Viewport, const TMap<SWidget*, FString>& Names)
{
	TArray<FString> Result;
	for (const TSharedRef<SWidget>& Widget : Viewport.GetOverlayWidgets()) Result.Add(Names.FindRef(&Widget.Get()));
	return Result;
}
} // namespace

TEST_F(FSlateTest, OverlayKeepsZOrderStableForEqualZ)
{
	const TSharedRef<SRecordingWidget> GameUI = MakeWidget(TEXT("GameUI"));
	const TSharedRef<SRecordingWidget> Login = MakeWidget(TEXT("Login"));
	const TSharedRef<SRecordingWidget> Probe = MakeWidget(TEXT("Probe"));
	const TSharedRef<SRecordingWidget> Second = MakeWidget(TEXT("Second"));
	const TMap<SWidget*, FString> Names = {{&GameUI.Get(), TEXT("GameUI")}, {&Login.Get(), TEXT("Login")},
		{&Probe.Get(), TEXT("Probe")}, {&Second.Get(), TEXT("Second")}};

	// Added out of order on purpose: Z 100, 10, 5, 10 must be listed as 5, 10, 10, 100, with Login
	// before Second because it was added first.
	Viewport->AddOverlayWidget(Probe, 100);
	Viewport->AddOverlayWidget(Login, 10);
	Viewport->AddOverlayWidget(GameUI, 5);
	Viewport->AddOverlayWidget(Second, 10);
	EXPECT_TEXT_EQ(Order(*Viewport, Names), (TArray<FString>{TEXT("GameUI"), TEXT("Login"), TEXT("Second"), TEXT("Probe")}));
	EXPECT_EQ(Login->GetParentWidget().Get(), Viewport.Get());

	// Adding again moves the widget to its new Z, behind the others of that Z.
	Viewport->AddOverlayWidget(GameUI, 10);
	EXPECT_TEXT_EQ(Order(*Viewport, Names), (TArray<FString>{TEXT("Login"), TEXT("Second"), TEXT("GameUI"), TEXT("Probe")}));

	EXPECT_TRUE(Viewport->RemoveOverlayWidget(Second));
	// Removing a widget that is no longer there reports false and changes nothing.
	EXPECT_FALSE(Viewport->RemoveOverlayWidget(Second));
	EXPECT_EQ(Second->GetParentWidget(), nullptr);
	EXPECT_TEXT_EQ(Order(*Viewport, Names), (TArray<FString>{TEXT("Login"), TEXT("GameUI"), TEXT("Probe")}));

	Viewport->RemoveAllOverlayWidgets();
	EXPECT_TRUE(Viewport->GetOverlayWidgets().IsEmpty());
	EXPECT_EQ(Probe->GetParentWidget(), nullptr);
}

TEST_F(FSlateTest, HigherZTakesTheClickAndHitTestVisibilityDecides)
{
	const TSharedRef<SRecordingWidget> Below = MakeWidget(TEXT("Below"));
	const TSharedRef<SRecordingWidget> Above = MakeWidget(TEXT("Above"));
	const TSharedRef<SRecordingWidget> Inner = MakeWidget(TEXT("Inner"));
	// Nested in Above, so a hit on Inner has Above as its parent on the way up.
	Above->SetContent(Inner);
	Viewport->AddOverlayWidget(Above, 10);
	Viewport->AddOverlayWidget(Below, 5);
	App().SetInputRoutingMode(EInputRoutingMode::UIOnly);
	// Clears the log first and returns a copy, so each result holds one press and stays as it was
	// when the next press clears the log.
	const auto Click = [this]() {
		Log.Reset();
		App().QueueMouseButtonEvent(EKeys::LeftMouseButton, ESlateInputEvent::Pressed, FVector2D(100, 100));
		App().PumpEvents();
		return Log;
	};

	// The deepest widget first, then its parents; the one below is not under them.
	EXPECT_TEXT_EQ(Click(), (TArray<FString>{TEXT("Inner:MouseDown LeftMouseButton"), TEXT("Above:MouseDown LeftMouseButton")}));
	// Above can no longer be hit itself, but its child can, and the event still passes through
	// Above on its way up. The log therefore does not change.
	Above->SetVisibility(EVisibility::SelfHitTestInvisible);
	EXPECT_TEXT_EQ(Click(), (TArray<FString>{TEXT("Inner:MouseDown LeftMouseButton"), TEXT("Above:MouseDown LeftMouseButton")}));
	// With Above still invisible to hits itself, nothing is left to hit in this branch, and the
	// press falls through to Below.
	Inner->SetVisibility(EVisibility::HitTestInvisible);
	EXPECT_TEXT_EQ(Click(), (TArray<FString>{TEXT("Below:MouseDown LeftMouseButton")}));
	Inner->SetVisibility(EVisibility::Visible);
	// Inner is visible again, but a collapsed parent takes its whole branch out of hit testing.
	Above->SetVisibility(EVisibility::Collapsed);
	EXPECT_TEXT_EQ(Click(), (TArray<FString>{TEXT("Below:MouseDown LeftMouseButton")}));

	// Outside the viewport nothing is hit.
	Log.Reset();
	// The viewport is 1280 wide, so x 1279 is the last column inside and 1280 the first outside.
	App().QueueMouseButtonEvent(EKeys::LeftMouseButton, ESlateInputEvent::Pressed, FVector2D(1280, 10));
	App().PumpEvents();
	EXPECT_TRUE(Log.IsEmpty());
}

TEST_F(FSlateTest, FocusNeedsAFocusableWidgetInTheTree)
{
	const TSharedRef<SRecordingWidget> Field = MakeWidget(TEXT("Field"), true);
	const TSharedRef<SRecordingWidget> Plain = MakeWidget(TEXT("Plain"));
	// Focusable but not yet in the tree, so the request is refused.
	EXPECT_FALSE(App().SetKeyboardFocus(Field));
	Viewport->AddOverlayWidget(Field, 10);
	Viewport->AddOverlayWidget(Plain, 5);

	// The opposite case: in the tree but not focusable.
	EXPECT_FALSE(App().SetKeyboardFocus(Plain));
	EXPECT_TRUE(App().SetKeyboardFocus(Field));
	EXPECT_TRUE(Field->HasKeyboardFocus());
	EXPECT_EQ(App().GetKeyboardFocusedWidget().Get(), &Field.Get());

	App().SetAllUserFocusToGameViewport();
	EXPECT_TRUE(Viewport->HasKeyboardFocus());
	EXPECT_FALSE(Field->HasKeyboardFocus());
	// The viewport has the focus itself, and the question covers only widgets below it.
	EXPECT_FALSE(Viewport->HasFocusedDescendants());

	App().ClearKeyboardFocus();
	EXPECT_EQ(App().GetKeyboardFocusedWidget(), nullptr);
}

TEST_F(FSlateTest, AWidgetThatLeavesTheTreeLosesTheFocus)
{
	const TSharedRef<SRecordingWidget> Form = MakeWidget(TEXT("Form"));
	const TSharedRef<SRecordingWidget> Field = MakeWidget(TEXT("Field"), true);
	Form->SetContent(Field);
	Viewport->AddOverlayWidget(Form, 10);

	ASSERT_TRUE(App().SetKeyboardFocus(Field));
	EXPECT_TRUE(Form->HasFocusedDescendants());
	// Only the parent is removed, yet the focused field goes with it, because it too has left the
	// tree.
	Viewport->RemoveOverlayWidget(Form);
	EXPECT_EQ(App().GetKeyboardFocusedWidget(), nullptr);
	// Coming back does not bring the focus back.
	Viewport->AddOverlayWidget(Form, 10);
	EXPECT_FALSE(Field->HasKeyboardFocus());

	// Replacing a panel's content drops the focus inside the old content.
	ASSERT_TRUE(App().SetKeyboardFocus(Field));
	// The new content takes the place of the field, which loses its parent along with the focus.
	Form->SetContent(MakeWidget(TEXT("NewContent")));
	EXPECT_EQ(App().GetKeyboardFocusedWidget(), nullptr);
	EXPECT_EQ(Field->GetParentWidget(), nullptr);

	// So does a widget that dies while it has the focus.
	TSharedPtr<SRecordingWidget> Short = MakeWidget(TEXT("Short"), true).ToSharedPtr();
	Viewport->AddOverlayWidget(Short.ToSharedRef(), 1);
	ASSERT_TRUE(App().SetKeyboardFocus(Short));
	Viewport->RemoveAllOverlayWidgets();
	// Lets go of the test's own reference; the application must then answer with null and not with
	// a widget that is gone.
	Short.Reset();
	EXPECT_EQ(App().GetKeyboardFocusedWidget(), nullptr);
}

TEST_F(FSlateTest, TickReachesEveryShownWidgetWithTheUiTime)
{
	const TSharedRef<SRecordingWidget> Shown = MakeWidget(TEXT("Shown"));
	const TSharedRef<SRecordingWidget> Child = MakeWidget(TEXT("Child"));
	const TSharedRef<SRecordingWidget> Collapsed = MakeWidget(TEXT("Collapsed"));
	const TSharedRef<SRecordingWidget> UnderCollapsed = MakeWidget(TEXT("UnderCollapsed"));
	Shown->SetContent(Child);
	Collapsed->SetContent(UnderCollapsed);
	// Hides the branch before the first tick, so a single tick in either widget would show in the
	// counts.
	Collapsed->SetVisibility(EVisibility::Collapsed);
	Viewport->AddOverlayWidget(Shown, 1);
	Viewport->AddOverlayWidget(Collapsed, 2);

	App().Tick(0.25f);
	App().Tick(0.25f);
	EXPECT_EQ(Shown->Ticks, 2);
	EXPECT_EQ(Child->Ticks, 2);
	// A widget receives the time added up over the ticks, 0.25 + 0.25, and not the length of the
	// last step.
	EXPECT_DOUBLE_EQ(Child->LastTickTime, 0.5);
	EXPECT_EQ(Collapsed->Ticks, 0);
	EXPECT_EQ(UnderCollapsed->Ticks, 0);
	// Ticking also arranges the tree: the child has been given the full size of the viewport
	// through its parent.
	EXPECT_EQ(Child->GetCachedGeometry().GetLocalSize(), FVector2D(1280, 720));
}

TEST_F(FSlateTest, TypeNamesAreTheClassNames)
{
	EXPECT_TEXT_EQ(Viewport->GetTypeAsString(), FString(TEXT("SGameViewport")));
	// The name is that of the concrete class, though the widget comes from the fixture's helper.
	EXPECT_TEXT_EQ(MakeWidget(TEXT("W"))->GetTypeAsString(), FString(TEXT("SRecordingWidget")));
}
