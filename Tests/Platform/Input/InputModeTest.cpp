/*
 * Checks who receives keys and mouse buttons, who has the focus and whether the cursor shows in
 * the three input modes. A test sets a mode on the controller, queues events, pumps them through
 * the application and then compares what the widget saw with what the controller holds as pressed.
 */
#include "InputSession.h"

#include "Slate/Application/Cursor.h"

using FInputModeTest = FInputSession;

TEST_F(FInputModeTest, UiOnlyKeepsEverythingFromTheGameAndGameAndUiPassesWhatWidgetsLeave)
{
	// The form handles A alone but notes any key it is given, so B and C show what becomes of
	// unhandled keys.
	const TSharedRef<SKeyWidget> Form = MakeShared<SKeyWidget>(TSet<FKey>{EKeys::A});
	Viewport->AddViewportWidgetContent(Form, 10);

	Controller->SetInputMode(FInputModeUIOnly().SetWidgetToFocus(Form.ToSharedPtr()));
	EXPECT_EQ(App().GetInputRoutingMode(), EInputRoutingMode::UIOnly);
	EXPECT_TRUE(Form->HasKeyboardFocus());
	Press(EKeys::A);
	Press(EKeys::B);
	App().QueueMouseButtonEvent(EKeys::LeftMouseButton, ESlateInputEvent::Pressed, FVector2D(50, 50));
	Pump();
	EXPECT_EQ(Form->Seen, (TArray<FKey>{EKeys::A, EKeys::B}));
	// The form left B unhandled, and still it must not fall through to the game in this mode.
	EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::B));
	EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::LeftMouseButton));
	EXPECT_FALSE(Controller->WasInputKeyJustPressed(EKeys::B));

	EndFrame();
	Controller->SetInputMode(FInputModeGameAndUI().SetWidgetToFocus(Form.ToSharedPtr()));
	Press(EKeys::A);
	Press(EKeys::C);
	Pump();
	EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::A)) << "the widget handled it";
	// The same kind of unhandled key as B before, but here it goes on to the controller.
	EXPECT_TRUE(Controller->WasInputKeyJustPressed(EKeys::C));

	Controller->SetInputMode(FInputModeGameOnly());
	Press(EKeys::E);
	Pump();
	// A and B from the first mode plus A and C from the second make four; E would be the fifth.
	EXPECT_EQ(Form->Seen.Num(), 4) << "widgets get nothing in game-only mode";
	EXPECT_TRUE(Controller->IsInputKeyDown(EKeys::E));
}

TEST_F(FInputModeTest, GameAndUiFocusesTheGivenWidgetOrTheViewportAndTheCursorShows)
{
	const TSharedRef<SKeyWidget> Panel = MakeShared<SKeyWidget>();
	Viewport->AddViewportWidgetContent(Panel, 5);
	const TSharedRef<ICursor> Cursor = App().GetPlatformCursor();

	// As the game hands the input back after its login form.
	Controller->SetInputMode(FInputModeGameAndUI()
								 .SetLockMouseToViewportBehavior(EMouseLockMode::DoNotLock)
								 .SetHideCursorDuringCapture(false)
								 .SetWidgetToFocus(Viewport->GetGameViewportWidget()));
	Controller->SetShowMouseCursor(true);
	EXPECT_EQ(App().GetInputRoutingMode(), EInputRoutingMode::GameAndUI);
	EXPECT_TRUE(Viewport->GetGameViewportWidget()->HasKeyboardFocus());
	EXPECT_EQ(Viewport->GetMouseLockMode(), EMouseLockMode::DoNotLock);
	EXPECT_FALSE(Viewport->HideCursorDuringCapture());
	EXPECT_TRUE(Cursor->IsShown());

	Controller->SetInputMode(FInputModeGameAndUI().SetWidgetToFocus(Panel.ToSharedPtr()));
	EXPECT_TRUE(Panel->HasKeyboardFocus());
	EXPECT_FALSE(Viewport->GetGameViewportWidget()->HasKeyboardFocus());
	Controller->SetInputMode(FInputModeGameAndUI());
	EXPECT_TRUE(Viewport->GetGameViewportWidget()->HasKeyboardFocus()) << "no widget: the game viewport";

	// A cursor switched by the field alone follows in the next drawn frame.
	Controller->bShowMouseCursor = false;
	// Writing the field does not go through SetShowMouseCursor(), so the cursor is brought in line
	// when the viewport draws.
	Viewport->Draw();
	EXPECT_FALSE(Cursor->IsShown());
}

TEST_F(FInputModeTest, AWidgetThatCannotTakeTheFocusLeavesItWhereItWas)
{
	// Never added to the viewport, so it is no valid target for the focus.
	const TSharedRef<SKeyWidget> Outside = MakeShared<SKeyWidget>();
	Controller->SetInputMode(FInputModeGameOnly());
	Controller->SetInputMode(FInputModeUIOnly().SetWidgetToFocus(Outside.ToSharedPtr()));
	// The mode changes even though the focus request that came with it fails.
	EXPECT_EQ(App().GetInputRoutingMode(), EInputRoutingMode::UIOnly);
	EXPECT_TRUE(Viewport->GetGameViewportWidget()->HasKeyboardFocus()) << "a widget outside the viewport cannot have it";
}
