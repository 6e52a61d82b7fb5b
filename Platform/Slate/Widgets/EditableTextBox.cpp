/*
 * Edits a text of one or more lines, and measures, scrolls and paints it. Key, character and mouse
 * handlers move Caret and Anchor, the two ends of the selection, or change EditText through
 * Replace, which reports each change. MakeLayout works the lines out afresh for each caller, from
 * the text as displayed. A password shows one mark per character, so indexes into EditText and
 * into the display can differ: ToDisplay and ToText convert between them, and the layout methods
 * take display indexes only. Scroll is shared by the mouse handlers and OnPaint.
 */
#include "Slate/Widgets/EditableTextBox.h"

#include "Core/Char.h"
#include "Slate/Application/SlateApplication.h"
#include "Slate/Fonts/SlateFontService.h"
#include "Slate/Fonts/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace
{
const FLinearColor TextColor(0.92f, 0.92f, 0.92f, 1.0f);
const FLinearColor HintColor(0.5f, 0.5f, 0.5f, 1.0f);
// Wrapping, the desired size and scrolling all leave this much room, so that a caret after the
// last character still fits.
constexpr float CaretWidth = 1.0f;

// Keys that name something other than a character.
bool IsCommandKey(const FKey& Key)
{
	// Modifier keys are not listed, as TypesCharacter deals with them before it asks here.
	static const FKey* const Commands[] = {&EKeys::Enter, &EKeys::Escape, &EKeys::Tab, &EKeys::BackSpace, &EKeys::Delete,
		&EKeys::Insert, &EKeys::Home, &EKeys::End, &EKeys::PageUp, &EKeys::PageDown, &EKeys::CapsLock, &EKeys::Pause,
		&EKeys::Left, &EKeys::Right, &EKeys::Up, &EKeys::Down, &EKeys::F1, &EKeys::F2, &EKeys::F3, &EKeys::F4, &EKeys::F5,
		&EKeys::F6, &EKeys::F7, &EKeys::F8, &EKeys::F9, &EKeys::F10, &EKeys::F11, &EKeys::F12};
	for (const FKey* Command : Commands)
	{
		if (Key == *Command) return true;
	}
	return false;
}
} // namespace

void SEditableTextBox::Construct(const FArguments& InArgs)
{
	ConstructEditor(InArgs._Text, InArgs._HintText, InArgs._Font, InArgs._IsPassword, InArgs._Padding, InArgs._OnTextChanged,
		InArgs._OnTextCommitted);
}

// SetText filters by bMultiLine, so that flag must have its final value before this runs, or the
// line breaks of the first text are lost.
void SEditableTextBox::ConstructEditor(const TAttribute<FString>& InText, const TAttribute<FString>& InHintText,
	const TAttribute<FSlateFontInfo>& InFont, const TAttribute<bool>& InIsPassword, const TAttribute<FMargin>& InPadding,
	const FOnTextChanged& InOnTextChanged, const FOnTextCommitted& InOnTextCommitted)
{
	HintText = InHintText;
	Font = InFont;
	bIsPassword = InIsPassword;
	Padding = InPadding;
	OnTextChanged = InOnTextChanged;
	OnTextCommitted = InOnTextCommitted;
	SetText(InText);
}

// Reads the attribute once and keeps no binding to it. The caret goes to the end with nothing
// selected, and OnTextChanged does not run.
void SEditableTextBox::SetText(const TAttribute<FString>& InText)
{
	// What code puts in obeys the typing rules too: refused characters are dropped.
	const FString& Text = InText.Get();
	EditText.Reset();
	for (int32 Index = 0; Index < Text.Len(); ++Index)
	{
		// With "a\r\nb", a multi-line box keeps "a\nb" and a single-line one "ab".
		if (Accepts(Text[Index])) EditText.AppendChar(Text[Index]);
	}
	Caret = Anchor = EditText.Len();
}

// Refuses control codes, tab and carriage return among them. The halves of a surrogate pair pass
// one by one, so characters outside the basic plane get in.
bool SEditableTextBox::Accepts(TCHAR Character) const
{
	if (Character == TEXT('\n')) return bMultiLine;
	return Character >= 0x20 && !(Character >= 0x7F && Character <= 0x9F);
}

// All or nothing, unlike SetText: one refused character leaves text and selection as they were.
// Otherwise the text takes the place of the selection.
bool SEditableTextBox::InsertTextAtCursor(const FString& Text)
{
	for (int32 Index = 0; Index < Text.Len(); ++Index)
	{
		if (!Accepts(Text[Index])) return false;
	}
	Replace(std::min(Caret, Anchor), std::max(Caret, Anchor), Text);
	return true;
}

void SEditableTextBox::SelectAllText()
{
	Anchor = 0;
	Caret = EditText.Len();
}

// Needs 0 <= Start <= End <= the text's length. With "hello", 1, 3 and "XY" the text becomes
// "hXYlo" and the caret stands at 3.
void SEditableTextBox::Replace(int32 Start, int32 End, const FString& With)
{
	// Backspace at the start and Delete at the end of the text arrive here with an empty range;
	// nothing changes, so nothing is reported.
	if (Start == End && With.IsEmpty())
	{
		Caret = Anchor = Start;
		return;
	}
	EditText = EditText.Left(Start) + With + EditText.Mid(End);
	Caret = Anchor = Start + With.Len();
	// Reported last, when text and caret agree again, so a handler can call back into the box.
	OnTextChanged.ExecuteIfBound(EditText);
}

// Steps over a surrogate pair as one character, so the caret does not stop inside it. In an "a", a
// pair and a "b", index 3 steps left to 1, and StepRight takes 1 back to 3. A lone half counts as
// one step.
int32 SEditableTextBox::StepLeft(int32 Index) const
{
	if (Index <= 0) return 0;
	return Index >= 2 && FChar::IsLowSurrogate(EditText[Index - 1]) && FChar::IsHighSurrogate(EditText[Index - 2]) ? Index - 2
																												   : Index - 1;
}

int32 SEditableTextBox::StepRight(int32 Index) const
{
	const int32 Length = EditText.Len();
	if (Index >= Length) return Length;
	return Index + 1 < Length && FChar::IsHighSurrogate(EditText[Index]) && FChar::IsLowSurrogate(EditText[Index + 1])
		? Index + 2
		: Index + 1;
}

// Leaving Anchor where it is makes or stretches a selection; moving it along drops the selection.
void SEditableTextBox::MoveCaret(int32 To, bool bExtend)
{
	Caret = std::clamp(To, 0, EditText.Len());
	if (!bExtend) Anchor = Caret;
}

// Goes by line breaks in the text, not by wrapped lines. A break belongs to the line it ends: in
// "ab\ncd", index 2 has its start at 0 and index 3 at 3.
int32 SEditableTextBox::LogicalLineStart(int32 Index) const
{
	if (!bMultiLine) return 0;
	while (Index > 0 && EditText[Index - 1] != TEXT('\n')) --Index;
	return Index;
}

int32 SEditableTextBox::LogicalLineEnd(int32 Index) const
{
	if (!bMultiLine) return EditText.Len();
	while (Index < EditText.Len() && EditText[Index] != TEXT('\n')) ++Index;
	return Index;
}

// Moves by one logical line; only the sign of Lines counts. In "hello\nab", going down from index
// 4 (column 4) aims at 6 + 4 = 10 and is held to 8, the end of "ab".
void SEditableTextBox::MoveVertically(int32 Lines, bool bExtend)
{
	const int32 Start = LogicalLineStart(Caret);
	const int32 Column = Caret - Start;
	int32 Target = Start;
	if (Lines < 0)
	{
		// On the first line, up goes to the start of the text; on the last, down goes to its end.
		if (Start == 0) return MoveCaret(0, bExtend);
		Target = LogicalLineStart(Start - 1);
	}
	else
	{
		const int32 End = LogicalLineEnd(Caret);
		if (End >= EditText.Len()) return MoveCaret(End, bExtend);
		Target = End + 1;
	}
	MoveCaret(std::min(Target + Column, LogicalLineEnd(Target)), bExtend);
}

void SEditableTextBox::Commit(ETextCommit::Type Reason) const
{
	OnTextCommitted.ExecuteIfBound(EditText, Reason);
}

// Tells whether a key press belongs to typing. OnKeyDown then reports it handled although the
// character itself comes later, through OnKeyChar.
bool SEditableTextBox::TypesCharacter(const FKeyEvent& InKeyEvent)
{
	const FKey& Key = InKeyEvent.GetKey();
	const bool bKeyboard = Key.IsValid() && !Key.IsMouseButton() && !Key.IsGamepadKey() && !Key.IsAxis()
		&& Key != EKeys::MouseScrollUp && Key != EKeys::MouseScrollDown;
	// A modifier alone is part of typing (Shift for capitals), not a game command.
	if (bKeyboard && Key.IsModifierKey()) return true;
	return bKeyboard && !IsCommandKey(Key) && !InKeyEvent.IsControlDown() && !InKeyEvent.IsAltDown()
		&& !InKeyEvent.IsCommandDown();
}

FReply SEditableTextBox::OnKeyChar(const FGeometry&, const FCharacterEvent& InCharacterEvent)
{
	const TCHAR Character = InCharacterEvent.GetCharacter();
	// A carriage return is refused even in multi-line text; OnKeyDown inserts the line break for
	// Enter.
	if (!Accepts(Character)) return FReply::Unhandled();
	InsertTextAtCursor(FString().AppendChar(Character));
	return FReply::Handled();
}

// The order of the tests matters: Enter inserts a break in multi-line text before the committing
// branch is reached, and Ctrl+A is caught before TypesCharacter turns down keys held with Ctrl.
FReply SEditableTextBox::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	const FKey& Key = InKeyEvent.GetKey();
	const bool bShift = InKeyEvent.IsShiftDown();
	// A selection changes what the keys do. With Anchor 1 and Caret 3, Backspace removes both
	// characters, and Left without Shift goes to 1, the near edge, not to 2.
	if (Key == EKeys::BackSpace)
		HasSelection() ? DeleteSelection() : Replace(StepLeft(Caret), Caret, FString());
	else if (Key == EKeys::Delete)
		HasSelection() ? DeleteSelection() : Replace(Caret, StepRight(Caret), FString());
	else if (Key == EKeys::Left)
		MoveCaret(HasSelection() && !bShift ? std::min(Caret, Anchor) : StepLeft(Caret), bShift);
	else if (Key == EKeys::Right)
		MoveCaret(HasSelection() && !bShift ? std::max(Caret, Anchor) : StepRight(Caret), bShift);
	else if (Key == EKeys::Home)
		MoveCaret(InKeyEvent.IsControlDown() ? 0 : LogicalLineStart(Caret), bShift);
	else if (Key == EKeys::End)
		MoveCaret(InKeyEvent.IsControlDown() ? EditText.Len() : LogicalLineEnd(Caret), bShift);
	else if (bMultiLine && (Key == EKeys::Up || Key == EKeys::Down))
		MoveVertically(Key == EKeys::Up ? -1 : 1, bShift);
	else if (bMultiLine && Key == EKeys::Enter)
		InsertTextAtCursor(TEXT("\n"));
	else if (Key == EKeys::A && InKeyEvent.IsControlDown())
		SelectAllText();
	else if (Key == EKeys::Enter)
	{
		Commit(ETextCommit::OnEnter);
		// Unhandled although it committed, so that the key can go on to other handlers.
		return FReply::Unhandled();
	}
	else if (!TypesCharacter(InKeyEvent))
		return FReply::Unhandled();
	return FReply::Handled();
}

FReply SEditableTextBox::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton) return FReply::Handled();
	const FLayout Layout = MakeLayout(WrapWidth(MyGeometry));
	const FMargin Margin = Padding.Get();
	// Undoes what Place does in OnPaint: takes off the padding and adds the scroll, which gives a
	// point within the text.
	const FVector2D Local
		= MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition()) - FVector2D(Margin.Left, Margin.Top) + Scroll;
	MoveCaret(ToText(IndexAt(Layout, Local)), MouseEvent.IsShiftDown());
	return FReply::Handled().SetUserFocus(AsShared(), EFocusCause::Mouse);
}

FReply SEditableTextBox::OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (!bMultiLine) return FReply::Unhandled();
	const FLayout Layout = MakeLayout(WrapWidth(MyGeometry));
	const FMargin Margin = Padding.Get();
	const double Room = MyGeometry.GetLocalSize().Y - Margin.Top - Margin.Bottom;
	const double Content = Layout.LineHeight * Layout.LineStarts.Num();
	// Leaves the wheel to others when all lines fit. It also keeps the upper bound of the clamp
	// below above zero.
	if (Content <= Room) return FReply::Unhandled();
	// Three lines a notch: with lines of 20, 400 of content and room for 100, a delta of -1 takes
	// the scroll from 50 to 110; 300 is the most.
	Scroll.Y = std::clamp(Scroll.Y - MouseEvent.GetWheelDelta() * Layout.LineHeight * 3, 0.0, Content - Room);
	return FReply::Handled();
}

void SEditableTextBox::OnFocusLost(const FFocusEvent& InFocusEvent)
{
	Anchor = Caret;
	Commit(InFocusEvent.GetCause() == EFocusCause::Cleared ? ETextCommit::OnCleared : ETextCommit::OnUserMovedFocus);
}

FString SEditableTextBox::DisplayText() const
{
	if (!IsPassword()) return EditText;
	FString Masked;
	// Steps by whole characters, so a surrogate pair gets a single mark.
	for (int32 Index = 0; Index < EditText.Len(); Index = StepRight(Index)) Masked.AppendChar(MaskCharacter);
	return Masked;
}

int32 SEditableTextBox::ToDisplay(int32 TextIndex) const
{
	if (!IsPassword()) return TextIndex;
	int32 Marks = 0;
	for (int32 Index = 0; Index < TextIndex; Index = StepRight(Index)) ++Marks;
	return Marks;
}

// The inverse of ToDisplay: with an "a", a pair and a "b", text index 3 is display index 2, and
// back.
int32 SEditableTextBox::ToText(int32 DisplayIndex) const
{
	if (!IsPassword()) return DisplayIndex;
	int32 Index = 0;
	for (int32 Mark = 0; Mark < DisplayIndex && Index < EditText.Len(); ++Mark) Index = StepRight(Index);
	return Index;
}

float SEditableTextBox::WrapWidth(const FGeometry& Geometry) const
{
	// Not laid out yet: unwrapped, until the first arrangement gives the width.
	if (!bMultiLine || Geometry.GetLocalSize().X <= 0) return 0;
	const FMargin Margin = Padding.Get();
	// At least 1, because 0 would mean unwrapped when the padding is wider than the box.
	return std::max(1.0f, float(Geometry.GetLocalSize().X) - Margin.Left - Margin.Right - CaretWidth);
}

// PenX is also read at the end of the last line, so it needs one entry more than the text has
// characters.
SEditableTextBox::FLayout SEditableTextBox::MakeLayout(float InWrapWidth) const
{
	FLayout Layout;
	Layout.Display = DisplayText();
	FSlateFontService& Fonts = FSlateFontService::Get();
	Fonts.MeasurePenPositions(Layout.Display, Font.Get(), Layout.PenX);
	Layout.LineHeight = Fonts.GetLineHeight(Font.Get());
	const FTextLayout Lines = FTextLayout::Break(Layout.Display, Layout.PenX, Layout.LineHeight, InWrapWidth);
	// The lines are runs of the text in order; between two of them lie one
	// line break or the spaces a wrap swallowed.
	int32 Start = 0;
	// Finds each line's place in the display by adding up lengths, so the lines must be unaltered
	// runs of it. "ab cd" wrapped after "ab" gives 0 to 2 and 3 to 5. CaretOffset and IndexAt need
	// at least one line, even for empty text.
	for (const FTextLine& Line : Lines.Lines)
	{
		Layout.LineStarts.Add(Start);
		Layout.LineEnds.Add(Start + Line.Text.Len());
		Layout.Width = std::max(Layout.Width, Line.Width);
		Start += Line.Text.Len();
		// Skips one break only, so blank lines survive: "a\n\nb" gives lines starting at 0, 2 and
		// 3.
		if (Start < Layout.Display.Len() && Layout.Display[Start] == TEXT('\n'))
			++Start;
		else
			while (Start < Layout.Display.Len() && Layout.Display[Start] == TEXT(' ')) ++Start;
	}
	return Layout;
}

int32 SEditableTextBox::LineOf(const FLayout& Layout, int32 DisplayIndex) const
{
	int32 Line = 0;
	while (Line + 1 < Layout.LineStarts.Num() && Layout.LineStarts[Line + 1] <= DisplayIndex) ++Line;
	return Line;
}

FVector2D SEditableTextBox::CaretOffset(const FLayout& Layout, int32 DisplayIndex) const
{
	const int32 Line = LineOf(Layout, DisplayIndex);
	// An index among the spaces swallowed by a wrap is shown at the end of the line before them.
	const int32 At = std::min(DisplayIndex, Layout.LineEnds[Line]);
	// Pen positions run on through the whole text, so the one at the line's start is taken off.
	return FVector2D(Layout.PenX[At] - Layout.PenX[Layout.LineStarts[Line]], double(Layout.LineHeight) * Line);
}

// Finds the gap between characters nearest to a point; points above or below the text count for
// the first or last line. With gaps at 0, 10 and 18, an X of 6 gives the second; on a tie the
// earlier one stays.
int32 SEditableTextBox::IndexAt(const FLayout& Layout, const FVector2D& LocalInText) const
{
	const int32 Line
		= std::clamp(int32(std::floor(LocalInText.Y / std::max(1.0f, Layout.LineHeight))), 0, Layout.LineStarts.Num() - 1);
	const int32 Start = Layout.LineStarts[Line];
	int32 Best = Start;
	for (int32 Index = Start; Index <= Layout.LineEnds[Line]; ++Index)
	{
		const double X = Layout.PenX[Index] - Layout.PenX[Start];
		if (std::abs(X - LocalInText.X) < std::abs(Layout.PenX[Best] - Layout.PenX[Start] - LocalInText.X)) Best = Index;
	}
	return Best;
}

FVector2D SEditableTextBox::ComputeDesiredSize(float) const
{
	// Wraps to the width of the last arrangement, so the height asked for follows a new width only
	// afterwards.
	const FLayout Layout = MakeLayout(WrapWidth(GetCachedGeometry()));
	FVector2D Hint = FSlateFontService::Get().Measure(HintText.Get(), Font.Get());
	const FMargin Margin = Padding.Get();
	// The hint counts even while there is text, so the box does not shrink below it as typing
	// starts.
	const double Width = std::max(double(Layout.Width), Hint.X) + CaretWidth;
	return FVector2D(Width, double(Layout.LineHeight) * Layout.LineStarts.Num()) + Margin.GetDesiredSize();
}

// Box, selection, text and caret take four layers in that order. The topmost is returned whether
// or not the caret is drawn.
int32 SEditableTextBox::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	const ESlateDrawEffect Effect = DrawEffectFor(bParentEnabled);
	const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint();
	const FSlateStyleSet& Style = FCoreStyle::Get();
	FSlateDrawElement::MakeBox(
		OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), Style.GetBrush(TEXT("EditableTextBox")), Effect, Tint);

	const FMargin Margin = Padding.Get();
	const FVector2D Inner(AllottedGeometry.GetLocalSize().X - Margin.Left - Margin.Right,
		AllottedGeometry.GetLocalSize().Y - Margin.Top - Margin.Bottom);
	const FVector2D Origin(Margin.Left, Margin.Top);
	const FLayout Layout = MakeLayout(WrapWidth(AllottedGeometry));
	const FSlateFontInfo DrawFont = Font.Get();

	// Scrolled so that the caret stays in view.
	const FVector2D CaretAt = CaretOffset(Layout, ToDisplay(Caret));
	// With 100 of room and the caret at 150, Scroll.X becomes 51, which puts the caret at 99, just
	// inside.
	if (CaretAt.X - Scroll.X > Inner.X - CaretWidth) Scroll.X = CaretAt.X - Inner.X + CaretWidth;
	if (CaretAt.X < Scroll.X) Scroll.X = CaretAt.X;
	if (CaretAt.Y + Layout.LineHeight - Scroll.Y > Inner.Y) Scroll.Y = CaretAt.Y + Layout.LineHeight - Inner.Y;
	if (CaretAt.Y < Scroll.Y) Scroll.Y = CaretAt.Y;
	Scroll.X = std::max(0.0, Scroll.X);
	Scroll.Y = std::max(0.0, Scroll.Y);

	// The clip is in absolute coordinates, hence the scaling of its size; it keeps scrolled text
	// out of the padding.
	OutDrawElements.PushClip(
		FSlateRect::FromPointAndExtent(AllottedGeometry.LocalToAbsolute(Origin), Inner * double(AllottedGeometry.GetScale())));
	const auto Place = [&](const FVector2D& Offset, const FVector2D& Size) {
		return AllottedGeometry.ToPaintGeometry(Origin + Offset - Scroll, Size);
	};
	if (EditText.IsEmpty())
	{
		// With no text the caret is at zero and the scroll has just followed it there, so the hint
		// starts at the top left.
		const FString Hint = HintText.Get();
		if (!Hint.IsEmpty())
		{
			FSlateDrawElement::MakeText(OutDrawElements, LayerId + 2,
				Place(FVector2D::ZeroVector, FSlateFontService::Get().Measure(Hint, DrawFont)), Hint, DrawFont, Effect,
				HintColor * Tint);
		}
	}
	const int32 SelectionStart = ToDisplay(std::min(Caret, Anchor));
	const int32 SelectionEnd = ToDisplay(std::max(Caret, Anchor));
	for (int32 Line = 0; Line < Layout.LineStarts.Num(); ++Line)
	{
		const int32 Start = Layout.LineStarts[Line];
		const int32 End = Layout.LineEnds[Line];
		const double Y = double(Layout.LineHeight) * Line;
		const int32 From = std::max(Start, SelectionStart);
		const int32 To = std::min(End, SelectionEnd);
		if (From < To)
		{
			FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 1,
				Place(FVector2D(Layout.PenX[From] - Layout.PenX[Start], Y),
					FVector2D(Layout.PenX[To] - Layout.PenX[From], Layout.LineHeight)),
				Style.GetBrush(TEXT("EditableTextBox.Selection")), Effect, Tint);
		}
		if (End > Start)
		{
			FSlateDrawElement::MakeText(OutDrawElements, LayerId + 2,
				Place(FVector2D(0, Y), FVector2D(Layout.PenX[End] - Layout.PenX[Start], Layout.LineHeight)),
				Layout.Display.Mid(Start, End - Start), DrawFont, Effect, TextColor * Tint);
		}
	}
	if (HasKeyboardFocus())
	{
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 3, Place(CaretAt, FVector2D(CaretWidth, Layout.LineHeight)),
			Style.GetBrush(TEXT("EditableTextBox.Caret")), Effect, Tint);
	}
	OutDrawElements.PopClip();
	return LayerId + 3;
}
