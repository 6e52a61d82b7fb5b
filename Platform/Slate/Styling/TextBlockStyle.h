#pragma once
// Stand-in for the engine's text style: font, colour and shadow of a text
// block that is given no font or colour of its own.

#include "Core/Math/Vector2D.h"
#include "Slate/Fonts/SlateFontInfo.h"
#include "Slate/Styling/SlateColor.h"

struct FTextBlockStyle
{
	FSlateFontInfo Font;
	FSlateColor ColorAndOpacity = FLinearColor::White;
	FVector2D ShadowOffset = FVector2D::ZeroVector;
	FLinearColor ShadowColorAndOpacity = FLinearColor::Black;
};
