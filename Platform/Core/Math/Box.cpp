/*
 * Grows boxes by points or other boxes and rebuilds them under a transform; the first point added
 * to an empty box becomes both its corners.
 */
#include "Core/Math/Box.h"

#include "Core/Math/Transform.h"

FBox& FBox::operator+=(const FVector& Point)
{
	if (!bIsValid)
	{
		*this = FBox(Point, Point);
		return *this;
	}
	Min = FVector(FMath::Min(Min.X, Point.X), FMath::Min(Min.Y, Point.Y), FMath::Min(Min.Z, Point.Z));
	Max = FVector(FMath::Max(Max.X, Point.X), FMath::Max(Max.Y, Point.Y), FMath::Max(Max.Z, Point.Z));
	return *this;
}

FBox& FBox::operator+=(const FBox& Other)
{
	if (Other.bIsValid)
	{
		*this += Other.Min;
		*this += Other.Max;
	}
	return *this;
}

FBox FBox::TransformBy(const FTransform& Transform) const
{
	if (!bIsValid) return FBox();
	FBox Result;
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		// Bits 0 to 2 choose Max for X, Y and Z: corner 5 is Max.X, Min.Y, Max.Z.
		const FVector Point((Corner & 1) ? Max.X : Min.X, (Corner & 2) ? Max.Y : Min.Y, (Corner & 4) ? Max.Z : Min.Z);
		Result += Transform.TransformPosition(Point);
	}
	return Result;
}
