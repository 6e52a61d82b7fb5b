/*
 * Builds the named brushes and text styles and looks them up by name, with a fallback for unknown
 * names. The one shared set is made on the first call of FCoreStyle::Get and is const from then
 * on, so pointers and references handed out stay good for as long as that static lives.
 */
#include "Slate/Styling/CoreStyle.h"

FSlateStyleSet::FSlateStyleSet()
{
	AddBrush(TEXT("WhiteBrush"), FSlateColorBrush(FLinearColor::White));
	AddBrush(TEXT("NoBrush"), FSlateNoResource());
	FSlateBrush Border = FSlateRoundedBoxBrush(FLinearColor(0.05f, 0.05f, 0.05f, 1.0f), 4.0f);
	AddBrush(TEXT("Border"), Border);
	AddBrush(TEXT("Button"), FSlateRoundedBoxBrush(FLinearColor(0.16f, 0.17f, 0.18f, 1.0f), 4.0f));
	AddBrush(TEXT("Button.Pressed"), FSlateRoundedBoxBrush(FLinearColor(0.09f, 0.10f, 0.11f, 1.0f), 4.0f));
	AddBrush(TEXT("Button.Disabled"), FSlateRoundedBoxBrush(FLinearColor(0.10f, 0.10f, 0.10f, 0.6f), 4.0f));
	AddBrush(TEXT("ToolTip.Background"), FSlateRoundedBoxBrush(FLinearColor(0.02f, 0.02f, 0.02f, 0.95f), 3.0f));
	AddBrush(TEXT("EditableTextBox"), FSlateRoundedBoxBrush(FLinearColor(0.03f, 0.03f, 0.03f, 1.0f), 3.0f));
	AddBrush(TEXT("EditableTextBox.Caret"), FSlateColorBrush(FLinearColor::White));
	AddBrush(TEXT("EditableTextBox.Selection"), FSlateColorBrush(FLinearColor(0.10f, 0.30f, 0.60f, 0.8f)));
	AddBrush(TEXT("ScrollBar.Thumb"), FSlateRoundedBoxBrush(FLinearColor(0.5f, 0.5f, 0.5f, 0.6f), 2.0f));

	FTextBlockStyle Normal;
	// GetTextStyle falls back to this entry without a null check, so "NormalText" must stay
	// registered.
	Normal.Font = FCoreStyle::GetDefaultFont();
	TextStyles.Add(TEXT("NormalText"), Normal);
}

void FSlateStyleSet::AddBrush(const TCHAR* Name, FSlateBrush Brush)
{
	// The key is also written into the brush, which lets DescribeDrawElement print it after
	// "brush=".
	Brush.ResourceName = FName(Name);
	Brushes.Add(FString(Name), Brush);
}

const FSlateBrush* FSlateStyleSet::GetBrush(const FName& Name) const
{
	const FSlateBrush* Brush = Brushes.Find(Name.ToString());
	// The fallback is a member, not null, so callers may dereference the result; MakeBox skips it
	// as NoDrawType.
	return Brush ? Brush : &NoBrush;
}

const FTextBlockStyle& FSlateStyleSet::GetTextStyle(const FName& Name) const
{
	const FTextBlockStyle* Style = TextStyles.Find(Name.ToString());
	return Style ? *Style : *TextStyles.Find(TEXT("NormalText"));
}

const FSlateStyleSet& FCoreStyle::Get()
{
	// The constructor must not call Get, or it would enter this initialisation again.
	static const FSlateStyleSet Style;
	return Style;
}
