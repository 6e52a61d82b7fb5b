#pragma once
// Stand-in for the engine's multi-line text field: the single-line field's
// editing, with Enter and pasted line breaks making new lines, Up and Down
// moving between lines, lines wrapped at the box's width, and the box
// scrolling (also by the wheel) to keep the caret in view. Its text is
// handed over on focus loss only.

#include "Slate/Widgets/EditableTextBox.h"

class SMultiLineEditableTextBox : public SEditableTextBox
{
public:
	SLATE_BEGIN_ARGS(SMultiLineEditableTextBox) : _Font(FCoreStyle::GetDefaultFont()), _Padding(FMargin(6.0f, 4.0f)) {}
	// Read once, at construction.
	SLATE_ATTRIBUTE(FString, Text)
	SLATE_ATTRIBUTE(FString, HintText)
	SLATE_ATTRIBUTE(FSlateFontInfo, Font)
	SLATE_ATTRIBUTE(FMargin, Padding)
	SLATE_EVENT(FOnTextChanged, OnTextChanged)
	SLATE_EVENT(FOnTextCommitted, OnTextCommitted)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs)
	{
		bMultiLine = true;
		ConstructEditor(
			InArgs._Text, InArgs._HintText, InArgs._Font, false, InArgs._Padding, InArgs._OnTextChanged, InArgs._OnTextCommitted);
	}
};
