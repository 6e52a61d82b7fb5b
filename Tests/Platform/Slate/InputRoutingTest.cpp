/*
 * Follows queued input on its way through the application: PumpEvents hands each event to the
 * registered processors, then to the widgets, then to the game, and the routing mode decides which
 * of the last two take part. The tests queue events, pump them, and compare two records, Log for
 * what the widgets saw and GameEvents, read through GameLog, for what the game saw. Both keep
 * growing until a test resets them, so a check covers everything since the last reset. Other tests
 * cover refused input, held keys, ticking and the platform cursor.
 */
#include "TestWidgets.h"

#include "ExactText.h"
#include "Slate/Application/HeadlessCursor.h"
#include "Slate/Input/InputProcessor.h"

namespace
{
// Counts what it sees; swallows mouse buttons when asked.
class FTestProcessor : public IInputProcessor
{
public:
	// Returned by both mouse handlers; true ends the event's way before the widgets and the game
	// see it.
	bool bSwallowMouse = false;
	int32 KeyDowns = 0;
	int32 MouseDowns = 0;
	int32 MouseUps = 0;
	int32 Ticks = 0;

	void Tick(const float, FSlateApplication&, TSharedRef<ICursor>) override { ++Ticks; }
	bool HandleKeyDownEvent(FSlateApplication&, const FKeyEvent&) override
	{
		++KeyDowns;
		// False lets the key go on, so a registered processor can count keys without changing
		// where they end up.
		return false;
	}
	bool HandleMouseButtonDownEvent(FSlateApplication& App, const FPointerEvent& Event) override
	{
		++MouseDowns;
		// The button is already among the pressed ones when a processor sees it.
		EXPECT_TRUE(App.GetPressedMouseButtons().Contains(Event.GetEffectingButton()));
		return bSwallowMouse;
	}
	bool HandleMouseButtonUpEvent(FSlateApplication&, const FPointerEvent&) override
	{
		++MouseUps;
		return bSwallowMouse;
	}
};

const TCHAR* ModeName(EInputRoutingMode Mode)
{
	switch (Mode)
	{
	case EInputRoutingMode::GameOnly: return TEXT("GameOnly");
	case EInputRoutingMode::UIOnly: return TEXT("UIOnly");
	default: return TEXT("GameAndUI");
	}
}
} // namespace

TEST_F(FSlateTest, RoutingModeDecidesWhetherWidgetsAndTheGameSeeAKey)
{
	// bWidgetHandles sets the widget up; bWidgetSees and bGameSees are the expected results.
	struct FCase
	{
		EInputRoutingMode Mode;
		bool bWidgetHandles;
		bool bWidgetSees;
		bool bGameSees;
	};
	// In the GameOnly row the widget is willing to handle the key, so its silence is due to the
	// mode alone. Under UIOnly a key stays from the game even when no widget handles it, while
	// under GameAndUI the game gets just what the widget left.
	const FCase Cases[] = {
		{EInputRoutingMode::GameOnly, true, false, true},
		{EInputRoutingMode::UIOnly, false, true, false},
		{EInputRoutingMode::UIOnly, true, true, false},
		{EInputRoutingMode::GameAndUI, false, true, true},
		{EInputRoutingMode::GameAndUI, true, true, false},
	};
	const TSharedRef<SRecordingWidget> Panel = MakeWidget(TEXT("Panel"), true);
	Viewport->AddOverlayWidget(Panel, 5);
	ASSERT_TRUE(App().SetKeyboardFocus(Panel));
	for (const FCase& Case : Cases)
	{
		// Both records are emptied for each row, or the events of the row before would count for
		// this one.
		Log.Reset();
		GameEvents.Reset();
		Panel->bHandles = Case.bWidgetHandles;
		App().SetInputRoutingMode(Case.Mode);
		ASSERT_TRUE(App().QueueKeyEvent(EKeys::Escape, ESlateInputEvent::Pressed));
		App().QueueKeyEvent(EKeys::Escape, ESlateInputEvent::Released);
		// The result counts the events taken from the queue, here a press and a release, whoever
		// received them in the end.
		EXPECT_EQ(App().PumpEvents(), 2);
		EXPECT_EQ(Log.Contains(TEXT("Panel:KeyDown Escape")), Case.bWidgetSees) << FString(ModeName(Case.Mode));
		const TArray<FString> Expected
			= Case.bGameSees ? TArray<FString>{TEXT("KeyDown Escape"), TEXT("KeyUp Escape")} : TArray<FString>{};
		EXPECT_TEXT_EQ(GameLog(), Expected) << FString(ModeName(Case.Mode)) << Case.bWidgetHandles;
	}
}

TEST_F(FSlateTest, KeysBubbleFromTheFocusedWidgetThroughItsParents)
{
	// A form whose root catches the keys its text field leaves unhandled.
	const TSharedRef<SRecordingWidget> Root = MakeWidget(TEXT("Root"), false, true);
	const TSharedRef<SRecordingWidget> Field = MakeWidget(TEXT("Field"), true);
	Root->SetContent(Field);
	Viewport->AddOverlayWidget(Root, 10);
	App().SetInputRoutingMode(EInputRoutingMode::GameAndUI);
	ASSERT_TRUE(App().SetKeyboardFocus(Field));

	App().QueueKeyEvent(EKeys::Enter, ESlateInputEvent::Pressed);
	App().PumpEvents();
	// The order in Log is the bubbling order, child before parent. Root handles the key, which is
	// why the game gets nothing although the mode would allow it.
	EXPECT_TEXT_EQ(Log, (TArray<FString>{TEXT("Field:KeyDown Enter"), TEXT("Root:KeyDown Enter")}));
	EXPECT_TRUE(GameEvents.IsEmpty());

	// A hidden form takes no keys; they go on to the game.
	Log.Reset();
	// Only the parent is collapsed; that is enough to keep the key from Field, which held the
	// focus.
	Root->SetVisibility(EVisibility::Collapsed);
	App().QueueKeyEvent(EKeys::SpaceBar, ESlateInputEvent::Pressed);
	App().PumpEvents();
	EXPECT_TRUE(Log.IsEmpty());
	EXPECT_TEXT_EQ(GameLog(), (TArray<FString>{TEXT("KeyDown SpaceBar")}));
}

TEST_F(FSlateTest, UnhandledClicksReachTheGameOnlyWhenTheModeAllows)
{
	const TSharedRef<SRecordingWidget> Form = MakeWidget(TEXT("Form"));
	Viewport->AddOverlayWidget(Form, 10);
	// Presses and releases the right button and returns what the game saw. It resets GameEvents
	// but not Log, so Log collects widget events over several calls. The release lies one pixel
	// further right, which lets the position checks tell the two events apart.
	const auto Click = [this]() {
		GameEvents.Reset();
		App().QueueMouseButtonEvent(EKeys::RightMouseButton, ESlateInputEvent::Pressed, FVector2D(40, 50));
		App().QueueMouseButtonEvent(EKeys::RightMouseButton, ESlateInputEvent::Released, FVector2D(41, 50));
		App().PumpEvents();
		return GameLog();
	};
	App().SetInputRoutingMode(EInputRoutingMode::UIOnly);
	EXPECT_TRUE(Click().IsEmpty());
	EXPECT_TEXT_EQ(Log, (TArray<FString>{TEXT("Form:MouseDown RightMouseButton"), TEXT("Form:MouseUp RightMouseButton")}));

	App().SetInputRoutingMode(EInputRoutingMode::GameAndUI);
	EXPECT_TEXT_EQ(Click(), (TArray<FString>{TEXT("KeyDown RightMouseButton"), TEXT("KeyUp RightMouseButton")}));
	// The first game event is the press and carries its own position, while the cursor has already
	// moved on to that of the release.
	EXPECT_EQ(GameEvents[0].ScreenPosition, FVector2D(40, 50));
	EXPECT_EQ(App().GetCursorPos(), FVector2D(41, 50));

	// Once the form handles the button, GameAndUI keeps both the press and the release from the
	// game.
	Form->bHandles = true;
	EXPECT_TRUE(Click().IsEmpty());
}

TEST_F(FSlateTest, AReleaseReachesTheGameThatSawThePress)
{
	App().SetInputRoutingMode(EInputRoutingMode::GameAndUI);
	App().QueueKeyEvent(EKeys::W, ESlateInputEvent::Pressed);
	App().QueueMouseButtonEvent(EKeys::LeftMouseButton, ESlateInputEvent::Pressed, FVector2D(10, 10));
	// The presses are pumped before the mode changes, so they are routed under GameAndUI and the
	// game holds both as pressed.
	App().PumpEvents();
	// The login form takes the input while both are held.
	App().SetInputRoutingMode(EInputRoutingMode::UIOnly);
	App().QueueKeyEvent(EKeys::W, ESlateInputEvent::Released);
	App().QueueMouseButtonEvent(EKeys::LeftMouseButton, ESlateInputEvent::Released, FVector2D(10, 10));
	// The game never saw A go down, so this release is not passed on. W and the mouse button were
	// seen going down, and their releases arrive despite UIOnly; without them the game would go on
	// treating both as held.
	App().QueueKeyEvent(EKeys::A, ESlateInputEvent::Released);
	App().PumpEvents();
	EXPECT_TEXT_EQ(GameLog(),
		(TArray<FString>{TEXT("KeyDown W"), TEXT("KeyDown LeftMouseButton"), TEXT("KeyUp W"), TEXT("KeyUp LeftMouseButton")}));
}

TEST_F(FSlateTest, ASwallowedClickStillCountsAsPressed)
{
	// The test keeps its own pointer, so the counters can still be read after the processor is
	// unregistered.
	const TSharedPtr<FTestProcessor> Processor = MakeShared<FTestProcessor>().ToSharedPtr();
	Processor->bSwallowMouse = true;
	ASSERT_TRUE(App().RegisterInputPreProcessor(Processor));
	// A second registration of the same processor is refused; otherwise one click would be counted
	// twice.
	EXPECT_FALSE(App().RegisterInputPreProcessor(Processor));
	const TSharedRef<SRecordingWidget> Panel = MakeWidget(TEXT("Panel"));
	Viewport->AddOverlayWidget(Panel, 5);
	App().SetInputRoutingMode(EInputRoutingMode::GameAndUI);

	App().QueueMouseButtonEvent(EKeys::LeftMouseButton, ESlateInputEvent::Pressed, FVector2D(5, 5));
	App().PumpEvents();
	EXPECT_EQ(Processor->MouseDowns, 1);
	EXPECT_TRUE(Log.IsEmpty());
	EXPECT_TRUE(GameEvents.IsEmpty());
	// The set of pressed buttons is kept apart from routing: swallowing hides the click from
	// widgets and game, not from this set. The release below clears it in the same way.
	EXPECT_TRUE(App().GetPressedMouseButtons().Contains(EKeys::LeftMouseButton));

	App().QueueMouseButtonEvent(EKeys::LeftMouseButton, ESlateInputEvent::Released, FVector2D(5, 5));
	App().PumpEvents();
	EXPECT_EQ(Processor->MouseUps, 1);
	EXPECT_TRUE(App().GetPressedMouseButtons().IsEmpty());

	// Keys pass the processor, and once it is gone clicks pass too.
	App().QueueKeyEvent(EKeys::I, ESlateInputEvent::Pressed);
	App().PumpEvents();
	EXPECT_EQ(Processor->KeyDowns, 1);
	EXPECT_TEXT_EQ(GameLog(), (TArray<FString>{TEXT("KeyDown I")}));
	App().UnregisterInputPreProcessor(Processor);
	App().QueueMouseButtonEvent(EKeys::LeftMouseButton, ESlateInputEvent::Pressed, FVector2D(5, 5));
	App().PumpEvents();
	// The count stays at 1 from the first click, as the processor no longer takes part, and the
	// panel sees this one.
	EXPECT_EQ(Processor->MouseDowns, 1);
	EXPECT_TEXT_EQ(Log, (TArray<FString>{TEXT("Panel:MouseDown LeftMouseButton")}));

	App().Tick(0.1f);
	// Zero covers two things: pumping events does not tick a processor, and an unregistered one is
	// left out of Tick.
	EXPECT_EQ(Processor->Ticks, 0);
}

TEST_F(FSlateTest, ProcessorsTickAndRunInTheirOrder)
{
	const TSharedPtr<FTestProcessor> First = MakeShared<FTestProcessor>().ToSharedPtr();
	const TSharedPtr<FTestProcessor> Front = MakeShared<FTestProcessor>().ToSharedPtr();
	Front->bSwallowMouse = true;
	App().RegisterInputPreProcessor(First);
	// Index 0 puts Front ahead of First although it is registered later. Front swallows the
	// button, so First never sees it, but swallowing has no effect on ticks: both get theirs.
	App().RegisterInputPreProcessor(Front, 0);
	App().QueueMouseButtonEvent(EKeys::MiddleMouseButton, ESlateInputEvent::Pressed, FVector2D(1, 1));
	App().PumpEvents();
	EXPECT_EQ(Front->MouseDowns, 1);
	EXPECT_EQ(First->MouseDowns, 0);
	App().Tick(0.1f);
	EXPECT_EQ(First->Ticks, 1);
	EXPECT_EQ(Front->Ticks, 1);
}

TEST_F(FSlateTest, InvalidAndMisfiledInputIsRefused)
{
	// Each call breaks one rule: an unknown key name, a mouse button queued as a key, a double
	// click of a key, a key queued as a mouse button, a repeat of a mouse button, and an analog
	// value for a key that is no axis. The final pump returning 0 shows that a refused event
	// leaves nothing in the queue.
	EXPECT_FALSE(App().QueueKeyEvent(FKey(TEXT("Nonsense")), ESlateInputEvent::Pressed));
	EXPECT_FALSE(App().QueueKeyEvent(EKeys::LeftMouseButton, ESlateInputEvent::Pressed));
	EXPECT_FALSE(App().QueueKeyEvent(EKeys::Enter, ESlateInputEvent::DoubleClick));
	EXPECT_FALSE(App().QueueMouseButtonEvent(EKeys::Enter, ESlateInputEvent::Pressed, FVector2D()));
	EXPECT_FALSE(App().QueueMouseButtonEvent(EKeys::LeftMouseButton, ESlateInputEvent::Repeat, FVector2D()));
	EXPECT_FALSE(App().QueueAnalogEvent(EKeys::SpaceBar, 1.0f));
	EXPECT_EQ(App().PumpEvents(), 0);
}

TEST_F(FSlateTest, WheelAxesAndMovesReachTheGame)
{
	App().SetInputRoutingMode(EInputRoutingMode::GameAndUI);
	// A negative wheel delta reaches the game as MouseScrollDown. The event also sets the cursor
	// to (3, 4), from which the later move is measured: (13, 2) - (3, 4) = (10, -2).
	App().QueueMouseWheelEvent(-1.0f, FVector2D(3, 4));
	App().QueueAnalogEvent(EKeys::Gamepad_LeftX, 0.5f);
	App().QueueMouseMoveEvent(FVector2D(13, 2));
	App().QueueKeyEvent(EKeys::LeftShift, ESlateInputEvent::Pressed);
	App().QueueKeyEvent(EKeys::Tab, ESlateInputEvent::Repeat);
	App().PumpEvents();
	// A move belongs to no key, so its entry ends right after the space.
	EXPECT_TEXT_EQ(GameLog(),
		(TArray<FString>{TEXT("MouseWheel MouseScrollDown"), TEXT("Analog Gamepad_LeftX"), TEXT("MouseMove "),
			TEXT("KeyDown LeftShift"), TEXT("KeyDown Tab")}));
	EXPECT_FLOAT_EQ(GameEvents[1].AnalogValue, 0.5f);
	EXPECT_EQ(GameEvents[2].CursorDelta, FVector2D(10, -2));
	// A repeat is reported as a KeyDown like a first press; this flag alone tells them apart.
	EXPECT_TRUE(GameEvents[4].bIsRepeat);
	EXPECT_TRUE(App().GetModifierKeys().IsShiftDown());
}

TEST_F(FSlateTest, GoingInactiveReleasesWhatIsHeld)
{
	App().SetInputRoutingMode(EInputRoutingMode::GameAndUI);
	App().QueueMouseButtonEvent(EKeys::LeftMouseButton, ESlateInputEvent::Pressed, FVector2D(1, 1));
	App().QueueKeyEvent(EKeys::D, ESlateInputEvent::Pressed);
	App().PumpEvents();
	GameEvents.Reset();

	// No release is queued and nothing is pumped here: SetActive itself sends the releases for
	// everything held and empties the pressed buttons.
	App().SetActive(false);
	EXPECT_FALSE(App().IsActive());
	EXPECT_TRUE(App().GetPressedMouseButtons().IsEmpty());
	TArray<FString> Released = GameLog();
	// Sorted so that the check does not depend on the order in which held keys are let go.
	Released.Sort();
	EXPECT_TEXT_EQ(Released, (TArray<FString>{TEXT("KeyUp D"), TEXT("KeyUp LeftMouseButton")}));
}

TEST_F(FSlateTest, CursorPositionAndVisibilityGoToThePlatformCursor)
{
	const TSharedRef<FHeadlessCursor> Cursor = MakeShared<FHeadlessCursor>();
	App().SetPlatformCursor(Cursor);
	App().SetCursorPos(FVector2D(537.9, 302.2));
	EXPECT_EQ(App().GetCursorPos(), FVector2D(537.9, 302.2));
	// The application keeps the fraction, while the platform cursor gets whole pixels cut off, not
	// rounded: 537.9 becomes 537.
	EXPECT_EQ(Cursor->GetPositionX(), 537);
	EXPECT_EQ(Cursor->GetPositionY(), 302);
	App().GetPlatformCursor()->Show(true);
	EXPECT_TRUE(Cursor->IsShown());
}
