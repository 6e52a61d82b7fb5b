#pragma once
// Stand-in for the engine's widget geometry: where a widget was laid out on
// the desktop and its local size; translation and uniform scale only.

#include "Core/Math/Vector2D.h"
#include "Slate/Layout/SlateRect.h"

// Where a draw element goes: a desktop rectangle and the scale of its widget.
struct FPaintGeometry
{
	FVector2D AbsolutePosition;
	FVector2D AbsoluteSize;
	float Scale = 1.0f;

	FPaintGeometry() = default;
	FPaintGeometry(const FVector2D& InPosition, const FVector2D& InSize, float InScale)
		: AbsolutePosition(InPosition), AbsoluteSize(InSize), Scale(InScale)
	{
	}
	FSlateRect GetRect() const { return FSlateRect::FromPointAndExtent(AbsolutePosition, AbsoluteSize); }
};

class FGeometry
{
public:
	FGeometry() = default;
	// Scale must not be 0.
	FGeometry(const FVector2D& InAbsolutePosition, const FVector2D& InLocalSize, float InScale = 1.0f)
		: AbsolutePosition(InAbsolutePosition), LocalSize(InLocalSize), Scale(InScale)
	{
	}

	const FVector2D& GetLocalSize() const { return LocalSize; }
	const FVector2D& GetAbsolutePosition() const { return AbsolutePosition; }
	FVector2D GetAbsoluteSize() const { return LocalSize * double(Scale); }
	float GetScale() const { return Scale; }

	FVector2D LocalToAbsolute(const FVector2D& LocalPoint) const { return AbsolutePosition + LocalPoint * double(Scale); }
	FVector2D AbsoluteToLocal(const FVector2D& AbsolutePoint) const { return (AbsolutePoint - AbsolutePosition) / double(Scale); }
	// A child placed at LocalOffset inside this geometry, at the same scale.
	FGeometry MakeChild(const FVector2D& LocalOffset, const FVector2D& ChildLocalSize) const
	{
		return FGeometry(LocalToAbsolute(LocalOffset), ChildLocalSize, Scale);
	}
	FPaintGeometry ToPaintGeometry() const { return FPaintGeometry(AbsolutePosition, GetAbsoluteSize(), Scale); }
	FPaintGeometry ToPaintGeometry(const FVector2D& LocalOffset, const FVector2D& PaintLocalSize) const
	{
		return FPaintGeometry(LocalToAbsolute(LocalOffset), PaintLocalSize * double(Scale), Scale);
	}
	// The desktop rectangle the widget covers.
	FSlateRect GetLayoutBoundingRect() const { return FSlateRect::FromPointAndExtent(AbsolutePosition, GetAbsoluteSize()); }

	// The left and top edges belong to the widget, the right and bottom ones do not.
	bool IsUnderLocation(const FVector2D& AbsolutePoint) const
	{
		const FVector2D Local = AbsoluteToLocal(AbsolutePoint);
		return Local.X >= 0 && Local.Y >= 0 && Local.X < LocalSize.X && Local.Y < LocalSize.Y;
	}

	friend bool operator==(const FGeometry& A, const FGeometry& B)
	{
		return A.AbsolutePosition == B.AbsolutePosition && A.LocalSize == B.LocalSize && A.Scale == B.Scale;
	}

private:
	FVector2D AbsolutePosition;
	FVector2D LocalSize;
	float Scale = 1.0f;
};
