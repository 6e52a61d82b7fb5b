#pragma once
// Stand-in for the engine's single-line text field: a box with a text the
// player types (UTF-16), a hint shown while it is empty, a font, password
// masking, a caret and a selection, and the text handed over on Enter and on
// focus loss.

#include "Core/Delegate.h"
#include "Slate/Layout/Margin.h"
#include "Slate/Styling/CoreStyle.h"
#include "Slate/Widgets/LeafWidget.h"

using FOnTextChanged = TDelegate<void(const FString&)>;
using FOnTextCommitted = TDelegate<void(const FString&, ETextCommit::Type)>;

// Editing: typed characters replace the selection; Backspace and Delete,
// Left and Right (with Shift extending the selection), Home and End, and
// Control+A. Control characters, typed or inserted, are refused. Keys that
// type characters, and the modifier keys, are handled (they never reach the game); Enter commits
// with OnEnter and, like every other key the box does not use, goes on to
// the parents. A password box draws, measures and reports (accessible
// text) only one masking character per typed character; its text is
// readable only through GetText.
class SEditableTextBox : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SEditableTextBox) : _Font(FCoreStyle::GetDefaultFont()), _IsPassword(false), _Padding(FMargin(6.0f, 4.0f)) {}
	// Read once, at construction.
	SLATE_ATTRIBUTE(FString, Text)
	SLATE_ATTRIBUTE(FString, HintText)
	SLATE_ATTRIBUTE(FSlateFontInfo, Font)
	SLATE_ATTRIBUTE(bool, IsPassword)
	SLATE_ATTRIBUTE(FMargin, Padding)
	SLATE_EVENT(FOnTextChanged, OnTextChanged)
	SLATE_EVENT(FOnTextCommitted, OnTextCommitted)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	const FString& GetText() const { return EditText; }
	// Caret to the end, no selection; no change event.
	void SetText(const TAttribute<FString>& InText);
	void SetHintText(TAttribute<FString> InHintText) { HintText = std::move(InHintText); }
	void SetFont(TAttribute<FSlateFontInfo> InFont) { Font = std::move(InFont); }
	void SetIsPassword(TAttribute<bool> InIsPassword) { bIsPassword = std::move(InIsPassword); }
	void SetOnTextCommitted(FOnTextCommitted InOnTextCommitted) { OnTextCommitted = std::move(InOnTextCommitted); }
	void SetOnTextChanged(FOnTextChanged InOnTextChanged) { OnTextChanged = std::move(InOnTextChanged); }
	// As pasted: replaces the selection; false, and nothing changes, when Text holds a refused character.
	bool InsertTextAtCursor(const FString& Text);
	void SelectAllText();
	// Code units before the caret.
	int32 GetCaretIndex() const { return Caret; }
	// What assistive technology reads: the text, or the masking characters of a password.
	FString GetAccessibleText() const { return DisplayText(); }

	bool SupportsKeyboardFocus() const override { return true; }
	FReply OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent) override;
	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void OnFocusLost(const FFocusEvent& InFocusEvent) override;

	static constexpr TCHAR MaskCharacter = 0x2022;

protected:
	// The multi-line box: Enter and pasted line breaks make new lines, lines
	// wrap at the box's width, and the box scrolls to keep the caret in view.
	bool bMultiLine = false;

	void ConstructEditor(const TAttribute<FString>& InText, const TAttribute<FString>& InHintText,
		const TAttribute<FSlateFontInfo>& InFont, const TAttribute<bool>& InIsPassword, const TAttribute<FMargin>& InPadding,
		const FOnTextChanged& InOnTextChanged, const FOnTextCommitted& InOnTextCommitted);
	FVector2D ComputeDesiredSize(float) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
		bool bParentEnabled) const override;

private:
	// The drawn lines: each a run of the displayed text.
	struct FLayout
	{
		FString Display;
		TArray<float> PenX;
		TArray<int32> LineStarts;
		TArray<int32> LineEnds;
		float LineHeight = 0;
		float Width = 0;
	};

	FString EditText;
	int32 Caret = 0;
	int32 Anchor = 0;
	TAttribute<FString> HintText;
	TAttribute<FSlateFontInfo> Font;
	TAttribute<bool> bIsPassword;
	TAttribute<FMargin> Padding;
	FOnTextChanged OnTextChanged;
	FOnTextCommitted OnTextCommitted;
	mutable FVector2D Scroll;

	bool Accepts(TCHAR Character) const;
	bool IsPassword() const { return bIsPassword.Get(); }
	FString DisplayText() const;
	// Text index to displayed index and back (a password shows one mark per code point).
	int32 ToDisplay(int32 TextIndex) const;
	int32 ToText(int32 DisplayIndex) const;
	FLayout MakeLayout(float WrapWidth) const;
	float WrapWidth(const FGeometry& Geometry) const;
	int32 LineOf(const FLayout& Layout, int32 DisplayIndex) const;
	FVector2D CaretOffset(const FLayout& Layout, int32 DisplayIndex) const;
	int32 IndexAt(const FLayout& Layout, const FVector2D& LocalInText) const;

	bool HasSelection() const { return Caret != Anchor; }
	void Replace(int32 Start, int32 End, const FString& With);
	void DeleteSelection() { Replace(std::min(Caret, Anchor), std::max(Caret, Anchor), FString()); }
	int32 StepLeft(int32 Index) const;
	int32 StepRight(int32 Index) const;
	void MoveCaret(int32 To, bool bExtend);
	void MoveVertically(int32 Lines, bool bExtend);
	int32 LogicalLineStart(int32 Index) const;
	int32 LogicalLineEnd(int32 Index) const;
	void Commit(ETextCommit::Type Reason) const;
	static bool TypesCharacter(const FKeyEvent& InKeyEvent);
};
