/*
 * Drives the single-line and multi-line text boxes through the application's event queue and
 * checks their text, commits, focus, drawing and what gets through to the game. A box has to be
 * laid out in the viewport and focused before typed characters reach it. Type and Press queue
 * events and then pump them, so the checks that follow see the finished result. Commits and
 * Changes collect what the callbacks of the boxes from MakeBox report. The fixture routes input to
 * both game and UI, which gives the checks for empty GameEvents their meaning.
 */
#include "ExactText.h"
#include "SlateTestKit.h"
#include "TestWidgets.h"

#include "Core/Log.h"
#include "Slate/Widgets/BoxPanel.h"
#include "Slate/Widgets/EditableTextBox.h"
#include "Slate/Widgets/MultiLineEditableTextBox.h"

namespace
{
// A compound parent that takes no key itself and records those that reach it.
class SKeyCatcher : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SKeyCatcher) {}
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	TArray<FString> Keys;

	void Construct(const FArguments& InArgs) { ChildSlot[InArgs._Content]; }
	FReply OnKeyDown(const FGeometry&, const FKeyEvent& Event) override
	{
		Keys.Add(Event.GetKey().ToString());
		return FReply::Handled();
	}
};

class FTextEntryTest : public FSlateTest
{
protected:
	TArray<FString> Commits;
	int32 Changes = 0;

	void SetUp() override
	{
		// Has to run first: it replaces the application, and a routing mode set earlier would be
		// lost with the old one.
		FSlateTest::SetUp();
		App().SetInputRoutingMode(EInputRoutingMode::GameAndUI);
	}

	TSharedRef<SEditableTextBox> MakeBox(bool bPassword = false)
	{
		return SNew(SEditableTextBox)
			.HintText(TEXT("Kontoname"))
			.IsPassword(bPassword)
			.OnTextChanged_Lambda([this](const FString&) { ++Changes; })
			.OnTextCommitted_Lambda([this](const FString& Text, ETextCommit::Type Reason) {
				// Indexed by the commit reason, so the order must match the values of ETextCommit.
				// Clearing the focus from a box holding "Anna" is recorded as "Anna|OnCleared".
				static const TCHAR* const Names[]
					= {TEXT("Default"), TEXT("OnEnter"), TEXT("OnUserMovedFocus"), TEXT("OnCleared")};
				Commits.Add(Text + TEXT("|") + Names[Reason]);
			});
	}
	// Sends one character event per TCHAR and no key events, so it tests text input apart from the
	// keys. The whole text is queued before the first character is handled; an empty text queues
	// nothing.
	static void Type(const FString& Text)
	{
		for (int32 Index = 0; Index < Text.Len(); ++Index) App().QueueCharacterEvent(Text[Index]);
		App().PumpEvents();
	}
	// Shift goes down before the key and up after it, so the key arrives while Shift is held. No
	// character event is sent: pressing A this way enters no text.
	static void Press(const FKey& Key, bool bShift = false)
	{
		if (bShift) App().QueueKeyEvent(EKeys::LeftShift, ESlateInputEvent::Pressed);
		App().QueueKeyEvent(Key, ESlateInputEvent::Pressed);
		App().QueueKeyEvent(Key, ESlateInputEvent::Released);
		if (bShift) App().QueueKeyEvent(EKeys::LeftShift, ESlateInputEvent::Released);
		App().PumpEvents();
	}
};
} // namespace

TEST_F(FTextEntryTest, TypingAndEditingKeysChangeTheText)
{
	const TSharedRef<SEditableTextBox> Box = MakeBox();
	FSlateTestKit::LayOut(*Viewport, Box, FVector2D(400, 100));
	ASSERT_TRUE(App().SetKeyboardFocus(Box));

	Type(TEXT("Al"));
	Press(EKeys::BackSpace);
	Type(TEXT("nna"));
	EXPECT_TEXT_EQ(Box->GetText(), TEXT("Anna"));
	// One change per edit: two letters, one BackSpace, three letters.
	EXPECT_EQ(Changes, 6);

	struct FCase
	{
		const TCHAR* Start;
		TArray<FKey> Keys;
		bool bShift;
		const TCHAR* Typed;
		const TCHAR* Expected;
	};
	// The keys start from a caret at the end of the text. In "Anna" two Lefts put it between "An"
	// and "na", so x gives "Anxna"; with Shift held they select "na" instead, and x replaces it,
	// giving "Anx".
	const FCase Cases[] = {
		{TEXT("Anna"), {EKeys::Home, EKeys::Delete}, false, TEXT(""), TEXT("nna")},
		{TEXT("Anna"), {EKeys::Left, EKeys::Left}, false, TEXT("x"), TEXT("Anxna")},
		{TEXT("Anna"), {EKeys::Left, EKeys::Left}, true, TEXT("x"), TEXT("Anx")},
		{TEXT("Anna"), {EKeys::Home, EKeys::Right, EKeys::End}, false, TEXT("!"), TEXT("Anna!")},
		{TEXT("Anna"), {EKeys::Left, EKeys::BackSpace}, false, TEXT(""), TEXT("Ana")},
		// A character outside the basic plane is one character to the caret.
		{TEXT("a\xD83D\xDE00"), {EKeys::BackSpace}, false, TEXT("b"), TEXT("ab")},
		// Control characters are refused, typed or not.
		{TEXT("Anna"), {}, false, TEXT("\t\n\r\x7F\x1B"), TEXT("Anna")},
	};
	for (const FCase& Case : Cases)
	{
		// Each case reuses the same box, so setting the text must also drop the caret and
		// selection left by the case before.
		Box->SetText(FString(Case.Start));
		for (const FKey& Key : Case.Keys) Press(Key, Case.bShift);
		Type(Case.Typed);
		EXPECT_TEXT_EQ(Box->GetText(), Case.Expected)
			<< FString(Case.Start).ToUtf8() << " typed " << FString(Case.Typed).ToUtf8();
	}
	// The last case left "Anna" with the caret at its end. A single-line box refuses an insertion
	// with a line break as a whole, so "zwei" does not get in either, and " Bert" is then appended
	// to the unchanged text.
	EXPECT_FALSE(Box->InsertTextAtCursor(TEXT("zwei\nZeilen")));
	EXPECT_TRUE(Box->InsertTextAtCursor(TEXT(" Bert")));
	EXPECT_TEXT_EQ(Box->GetText(), TEXT("Anna Bert"));
	// Typed text never reaches the game; neither do the keys that type it.
	EXPECT_TRUE(GameEvents.IsEmpty());
	// A key press without its character changes no text, yet the focused box must still keep it
	// from the game.
	App().QueueKeyEvent(EKeys::W, ESlateInputEvent::Pressed);
	App().PumpEvents();
	EXPECT_TRUE(GameEvents.IsEmpty());
}

// Produces three commits of the same text. Enter commits and leaves the focus in the box, or Tab
// could not move it on from there; losing the focus commits again even though nothing was edited
// since.
TEST_F(FTextEntryTest, EnterAndFocusLossCommitWithTheirReasons)
{
	TSharedPtr<SEditableTextBox> Name;
	TSharedPtr<SEditableTextBox> Other;
	FSlateTestKit::LayOut(*Viewport,
		SNew(SVerticalBox)
			+ SVerticalBox::Slot()
				  .AutoHeight()[SAssignNew(Name, SEditableTextBox)
									.OnTextCommitted_Lambda([this](const FString& Text, ETextCommit::Type Reason) {
										Commits.Add(Text + FString::Printf(TEXT("|%d"), int32(Reason)));
									})]
			+ SVerticalBox::Slot().AutoHeight()[SAssignNew(Other, SEditableTextBox)],
		FVector2D(400, 200));
	ASSERT_TRUE(App().SetKeyboardFocus(Name));
	Type(TEXT("Anna"));
	Press(EKeys::Enter);
	// Tab moves the focus on: the box loses it to the next field.
	Press(EKeys::Tab);
	EXPECT_EQ(App().GetKeyboardFocusedWidget(), Other);
	App().SetKeyboardFocus(Name);
	// Clearing the focus is reported as OnCleared, unlike the OnUserMovedFocus that Tab caused.
	App().ClearKeyboardFocus(EFocusCause::Cleared);
	const TArray<FString> Expected{FString::Printf(TEXT("Anna|%d"), int32(ETextCommit::OnEnter)),
		FString::Printf(TEXT("Anna|%d"), int32(ETextCommit::OnUserMovedFocus)),
		FString::Printf(TEXT("Anna|%d"), int32(ETextCommit::OnCleared))};
	ASSERT_EQ(Commits.Num(), Expected.Num());
	for (int32 Index = 0; Index < Expected.Num(); ++Index) EXPECT_TEXT_EQ(Commits[Index], Expected[Index]);
}

TEST_F(FTextEntryTest, KeysTheBoxDoesNotUseBubbleToItsCompoundParent)
{
	TSharedPtr<SKeyCatcher> Catcher;
	const TSharedRef<SEditableTextBox> Box = MakeBox();
	FSlateTestKit::LayOut(*Viewport, SAssignNew(Catcher, SKeyCatcher)[Box], FVector2D(400, 100));
	App().SetKeyboardFocus(Box);
	// The box uses up A, which it expects as text, and Left, which moves the caret. Enter commits
	// and still bubbles on, so a form around the box can react to it; that is the single commit
	// counted below. Escape bubbles without committing.
	for (const FKey& Key : {EKeys::A, EKeys::Left, EKeys::Enter, EKeys::Escape, EKeys::Up, EKeys::F5}) Press(Key);
	EXPECT_EQ(Catcher->Keys, (TArray<FString>{TEXT("Enter"), TEXT("Escape"), TEXT("Up"), TEXT("F5")}));
	EXPECT_EQ(Commits.Num(), 1);
}

// The real text may come out of GetText alone, so the test brings the box into several states
// (focused, typed into, with a selection, hovered) and then searches what was drawn and what was
// logged.
TEST_F(FTextEntryTest, APasswordShowsOnlyMaskingCharactersEverywhere)
{
	const FString Secret = TEXT("geheim7");
	const TSharedRef<SEditableTextBox> Box = MakeBox(true);
	Box->SetToolTipText(TEXT("Passwort"));
	FSlateTestKit::LayOut(*Viewport, Box, FVector2D(400, 100));
	// Starts before the focus and the typing, so log lines written while the secret is entered are
	// caught.
	FLogCapture Capture;
	App().SetKeyboardFocus(Box);
	Type(Secret);
	Press(EKeys::Left, true);
	App().QueueMouseMoveEvent(FVector2D(20, 10));
	App().PumpEvents();
	// Two frames of 0.6 seconds leave the mouse resting long enough for the tooltip to appear,
	// which is checked at the end.
	FSlateTestKit::Frame(2, 0.6f);

	EXPECT_TEXT_EQ(Box->GetText(), Secret);
	// One mask per TCHAR, seven for "geheim7". The searches below look for "geheim" without the
	// digit, so a text cut short by its last character is found as well.
	FString Masks;
	for (int32 Index = 0; Index < Secret.Len(); ++Index) Masks.AppendChar(SEditableTextBox::MaskCharacter);
	EXPECT_TEXT_EQ(Box->GetAccessibleText(), Masks);
	EXPECT_EQ(FSlateTestKit::TextElements(Masks).Num(), 1);
	for (const FString& Line : FSlateTestKit::DrawLogLines()) EXPECT_FALSE(Line.Contains(TEXT("geheim"))) << Line.ToUtf8();
	for (const FString& Line : Capture.Lines()) EXPECT_FALSE(Line.Contains(TEXT("geheim"))) << Line.ToUtf8();
	EXPECT_TEXT_EQ(App().GetVisibleToolTipText(), TEXT("Passwort"));
}

TEST_F(FTextEntryTest, TheHintShowsWhileTheBoxIsEmptyAndAClickFocusesIt)
{
	const TSharedRef<SEditableTextBox> Box = MakeBox();
	FSlateTestKit::LayOut(*Viewport, Box, FVector2D(400, 100));
	EXPECT_EQ(FSlateTestKit::TextElements(TEXT("Kontoname")).Num(), 1);
	App().QueueMouseButtonEvent(EKeys::LeftMouseButton, ESlateInputEvent::Pressed, FVector2D(10, 10));
	App().QueueMouseButtonEvent(EKeys::LeftMouseButton, ESlateInputEvent::Released, FVector2D(10, 10));
	App().PumpEvents();
	EXPECT_EQ(App().GetKeyboardFocusedWidget(), Box.ToSharedPtr());
	Type(TEXT("Anna"));
	// The draw list shows the last painted frame; without a new one the hint would still be in it.
	FSlateTestKit::Frame();
	EXPECT_TRUE(FSlateTestKit::TextElements(TEXT("Kontoname")).IsEmpty());
	EXPECT_EQ(FSlateTestKit::TextElements(TEXT("Anna")).Num(), 1);
	EXPECT_TRUE(GameEvents.IsEmpty());
}

TEST_F(FTextEntryTest, TheMultiLineBoxTakesLineBreaksWrapsAndScrolls)
{
	TSharedPtr<SMultiLineEditableTextBox> Box;
	FString Changed;
	FSlateTestKit::LayOut(*Viewport,
		SNew(SVerticalBox)
			+ SVerticalBox::Slot().MaxHeight(60)[SAssignNew(Box, SMultiLineEditableTextBox)
													 .Text(TEXT("Idee"))
													 .OnTextChanged_Lambda([&Changed](const FString& Text) { Changed = Text; })],
		FVector2D(200, 300));
	EXPECT_NE(Box->GetTypeAsString().Find(TEXT("EditableText")), INDEX_NONE);
	App().SetKeyboardFocus(Box);
	// Enter inserts a line break here instead of committing. The text grows from "Idee" to
	// "Idee\nzweite" and, by the insertion this box accepts, to three lines; the tab character is
	// refused as in the single-line box.
	Press(EKeys::Enter);
	Type(TEXT("zweite"));
	EXPECT_TRUE(Box->InsertTextAtCursor(TEXT("\ndritte")));
	Type(TEXT("\t"));
	EXPECT_TEXT_EQ(Box->GetText(), TEXT("Idee\nzweite\ndritte"));
	EXPECT_TEXT_EQ(Changed, Box->GetText());
	// From the end of "dritte" the caret must land behind "zweite", which also has six letters, so
	// the "!" closes the middle line.
	Press(EKeys::Up);
	Type(TEXT("!"));
	EXPECT_TEXT_EQ(Box->GetText(), TEXT("Idee\nzweite!\ndritte"));

	// Long words wrap at the box's width; the box scrolls to keep the caret in view.
	Box->SetText(TEXT("eins zwei drei vier fuenf sechs sieben acht neun zehn elf zwoelf dreizehn vierzehn fuenfzehn sechzehn "
					  "siebzehn achtzehn"));
	FSlateTestKit::Frame(2);
	const TArray<FSlateDrawElement> Lines = FSlateTestKit::DrawList(ESlateDrawElementType::Text);
	// With fewer than two lines the first and the last would be the same, and the scrolling checks
	// below would contradict each other.
	ASSERT_GE(Lines.Num(), 2);
	const FSlateRect BoxRect = FSlateTestKit::RectOf(*Box);
	EXPECT_LE(BoxRect.GetSize().Y, 60);
	for (const FSlateDrawElement& Line : Lines) EXPECT_LE(Line.Position.X + Line.Size.X, BoxRect.Right + 0.5);
	// The last line, with the caret, lies inside the box; the first has scrolled away.
	EXPECT_TRUE(Lines.Last().Text.EndsWith(TEXT("achtzehn"), ESearchCase::CaseSensitive));
	EXPECT_LE(Lines.Last().Position.Y + Lines.Last().Size.Y, BoxRect.Bottom + 0.5);
	// Lines holds what was painted, so element 0 is the topmost line still showing, not the first
	// line of the text.
	EXPECT_FALSE(Lines[0].Text.StartsWith(TEXT("eins"), ESearchCase::CaseSensitive));
}

TEST_F(FTextEntryTest, AFieldThatLeavesTheTreeGivesUpTheFocus)
{
	const TSharedRef<SEditableTextBox> Box = MakeBox();
	FSlateTestKit::LayOut(*Viewport, Box, FVector2D(400, 100));
	App().SetKeyboardFocus(Box);
	Type(TEXT("Anna"));
	// Removing the box has to end its focus at once, without a frame in between, and commit
	// exactly once. The "x" typed afterwards finds no focused field and must not reach the
	// detached box.
	Viewport->RemoveOverlayWidget(Box);
	EXPECT_FALSE(App().GetKeyboardFocusedWidget().IsValid());
	EXPECT_EQ(Commits, (TArray<FString>{TEXT("Anna|OnCleared")}));
	Type(TEXT("x"));
	EXPECT_TEXT_EQ(Box->GetText(), TEXT("Anna"));
}

// Tab skips the collapsed field and wraps around at the end: First, Last, First. Shift+Tab wraps
// the other way, from First back to Last.
TEST_F(FTextEntryTest, TabMovesTheFocusAmongTheShownFieldsButNotAwayFromTheGame)
{
	TSharedPtr<SEditableTextBox> First;
	TSharedPtr<SEditableTextBox> Hidden;
	TSharedPtr<SEditableTextBox> Last;
	FSlateTestKit::LayOut(*Viewport,
		SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[SAssignNew(First, SEditableTextBox)]
			+ SVerticalBox::Slot().AutoHeight()[SAssignNew(Hidden, SEditableTextBox).Visibility(EVisibility::Collapsed)]
			+ SVerticalBox::Slot().AutoHeight()[SAssignNew(Last, SEditableTextBox)],
		FVector2D(400, 200));
	App().SetKeyboardFocus(First);
	Press(EKeys::Tab);
	EXPECT_EQ(App().GetKeyboardFocusedWidget(), Last);
	Press(EKeys::Tab);
	EXPECT_EQ(App().GetKeyboardFocusedWidget(), First);
	Press(EKeys::Tab, true);
	EXPECT_EQ(App().GetKeyboardFocusedWidget(), Last);
	EXPECT_TRUE(GameEvents.IsEmpty());

	// With the game viewport focused, Tab is the game's key.
	App().SetAllUserFocusToGameViewport();
	Press(EKeys::Tab);
	EXPECT_EQ(App().GetKeyboardFocusedWidget(), StaticCastSharedPtr<SWidget>(Viewport));
	// GameEvents was empty up to here, so the log holds just this press and release, and the focus
	// has stayed on the viewport.
	EXPECT_EQ(GameLog(), (TArray<FString>{TEXT("KeyDown Tab"), TEXT("KeyUp Tab")}));
}
