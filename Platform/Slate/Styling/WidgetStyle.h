#pragma once
// Stand-in for the engine's inherited widget style: the colour and opacity
// that a parent multiplies into everything its children paint.

#include "Core/Math/Color.h"

class FWidgetStyle
{
public:
	FWidgetStyle& BlendColorAndOpacityTint(const FLinearColor& InTint)
	{
		ColorAndOpacityTint *= InTint;
		return *this;
	}
	const FLinearColor& GetColorAndOpacityTint() const { return ColorAndOpacityTint; }

private:
	FLinearColor ColorAndOpacityTint = FLinearColor::White;
};
