#pragma once
// Stand-in for the engine's core and application styles: the named brushes
// ("WhiteBrush", "NoBrush", "Border", "Button", "Button.Pressed",
// "Button.Disabled", "ScrollBar.Thumb", "ToolTip.Background", "EditableTextBox",
// "EditableTextBox.Caret", "EditableTextBox.Selection"), the named text styles ("NormalText")
// and the default font family, DejaVu Sans.

#include "Core/Map.h"
#include "Core/Name.h"
#include "Slate/Styling/SlateBrush.h"
#include "Slate/Styling/TextBlockStyle.h"

#include <type_traits>

class FSlateStyleSet
{
public:
	FSlateStyleSet();

	// A name the style does not know gives the no-draw brush.
	const FSlateBrush* GetBrush(const FName& Name) const;
	// "NormalText"; a name the style does not know gives it too.
	template <typename WidgetStyleType>
	const WidgetStyleType& GetWidgetStyle(const FName& Name) const
	{
		static_assert(std::is_same_v<WidgetStyleType, FTextBlockStyle>, "the style holds text block styles only");
		return GetTextStyle(Name);
	}
	const FTextBlockStyle& GetTextStyle(const FName& Name) const;

private:
	TMap<FString, FSlateBrush> Brushes;
	TMap<FString, FTextBlockStyle> TextStyles;
	FSlateNoResource NoBrush;

	void AddBrush(const TCHAR* Name, FSlateBrush Brush);
};

class FCoreStyle
{
public:
	static const FSlateStyleSet& Get();
	// The default font family in a typeface ("Regular", "Bold") at a size.
	static FSlateFontInfo GetDefaultFontStyle(const FName& TypefaceFontName, float Size)
	{
		return FSlateFontInfo(TypefaceFontName, Size);
	}
	static FSlateFontInfo GetDefaultFont() { return GetDefaultFontStyle(TEXT("Regular"), 10.0f); }
};

// The application's style is the core style.
class FAppStyle
{
public:
	static const FSlateStyleSet& Get() { return FCoreStyle::Get(); }
	static const FSlateBrush* GetBrush(const FName& Name) { return Get().GetBrush(Name); }
};
