#pragma once
// Stand-in for the engine's widget colour: a linear colour that widgets take
// as their colour arguments.

#include "Core/Math/Color.h"

class FSlateColor
{
public:
	FSlateColor() = default;
	FSlateColor(const FLinearColor& InColor) : Color(InColor) {}

	const FLinearColor& GetSpecifiedColor() const { return Color; }
	bool operator==(const FSlateColor& Other) const { return Color == Other.Color; }

private:
	FLinearColor Color = FLinearColor::White;
};
