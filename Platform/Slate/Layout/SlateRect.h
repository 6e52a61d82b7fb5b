#pragma once
// Stand-in for the engine's layout rectangle: left, top, right and bottom
// edges in desktop pixels; clipping and culling work with it.

#include "Core/Math/Vector2D.h"

#include <algorithm>

struct FSlateRect
{
	double Left = 0;
	double Top = 0;
	double Right = 0;
	double Bottom = 0;

	constexpr FSlateRect() = default;
	constexpr FSlateRect(double InLeft, double InTop, double InRight, double InBottom)
		: Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom)
	{
	}
	static FSlateRect FromPointAndExtent(const FVector2D& TopLeft, const FVector2D& Size)
	{
		return FSlateRect(TopLeft.X, TopLeft.Y, TopLeft.X + Size.X, TopLeft.Y + Size.Y);
	}

	FVector2D GetTopLeft() const { return FVector2D(Left, Top); }
	FVector2D GetSize() const { return FVector2D(Right - Left, Bottom - Top); }
	bool IsEmpty() const { return !(Right > Left) || !(Bottom > Top); }
	// Empty (and at the first edge) when the two do not overlap.
	FSlateRect IntersectionWith(const FSlateRect& Other) const
	{
		FSlateRect Result(
			std::max(Left, Other.Left), std::max(Top, Other.Top), std::min(Right, Other.Right), std::min(Bottom, Other.Bottom));
		if (Result.Right < Result.Left) Result.Right = Result.Left;
		if (Result.Bottom < Result.Top) Result.Bottom = Result.Top;
		return Result;
	}
	bool Overlaps(const FSlateRect& Other) const
	{
		return Left < Other.Right && Other.Left < Right && Top < Other.Bottom && Other.Top < Bottom;
	}

	constexpr bool operator==(const FSlateRect& Other) const
	{
		return Left == Other.Left && Top == Other.Top && Right == Other.Right && Bottom == Other.Bottom;
	}
};
