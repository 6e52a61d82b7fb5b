#pragma once
// Placing a child inside its slot along one axis: the slot's padding first,
// then the alignment (fill takes the whole room; otherwise the child's
// desired size, never more than the room).

#include "Slate/Layout/Margin.h"
#include "Slate/Types/SlateEnums.h"

#include <algorithm>

struct FAxisPlacement
{
	double Offset = 0;
	double Size = 0;
};

enum class EAxisAlignment : uint8
{
	Fill,
	Start,
	Center,
	End,
};

inline EAxisAlignment AxisAlignment(EHorizontalAlignment Alignment)
{
	switch (Alignment)
	{
	case HAlign_Left: return EAxisAlignment::Start;
	case HAlign_Center: return EAxisAlignment::Center;
	case HAlign_Right: return EAxisAlignment::End;
	default: return EAxisAlignment::Fill;
	}
}

inline EAxisAlignment AxisAlignment(EVerticalAlignment Alignment)
{
	switch (Alignment)
	{
	case VAlign_Top: return EAxisAlignment::Start;
	case VAlign_Center: return EAxisAlignment::Center;
	case VAlign_Bottom: return EAxisAlignment::End;
	default: return EAxisAlignment::Fill;
	}
}

inline FAxisPlacement AlignAxis(double Room, double Desired, double MarginStart, double MarginEnd, EAxisAlignment Alignment)
{
	const double Available = std::max(0.0, Room - MarginStart - MarginEnd);
	if (Alignment == EAxisAlignment::Fill) return FAxisPlacement{MarginStart, Available};
	const double Size = std::min(Desired, Available);
	switch (Alignment)
	{
	case EAxisAlignment::Start: return FAxisPlacement{MarginStart, Size};
	case EAxisAlignment::Center: return FAxisPlacement{MarginStart + (Available - Size) / 2, Size};
	default: return FAxisPlacement{Room - MarginEnd - Size, Size};
	}
}

// The child's rectangle inside a room of RoomSize, as offset and size.
struct FPlacement
{
	FVector2D Offset;
	FVector2D Size;
};

inline FPlacement AlignChild(const FVector2D& RoomSize, const FVector2D& Desired, const FMargin& Padding,
	EHorizontalAlignment HAlign, EVerticalAlignment VAlign)
{
	const FAxisPlacement X = AlignAxis(RoomSize.X, Desired.X, Padding.Left, Padding.Right, AxisAlignment(HAlign));
	const FAxisPlacement Y = AlignAxis(RoomSize.Y, Desired.Y, Padding.Top, Padding.Bottom, AxisAlignment(VAlign));
	return FPlacement{FVector2D(X.Offset, Y.Offset), FVector2D(X.Size, Y.Size)};
}
