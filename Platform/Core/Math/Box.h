#pragma once
// Stand-in for the engine's FBox: an axis-aligned box in double precision that
// starts empty (invalid) and grows by points and boxes.

#include "Core/Math/Vector.h"

struct FTransform;

struct FBox
{
	FVector Min;
	FVector Max;

	// The empty box: invalid until a point is added.
	constexpr FBox() = default;
	constexpr FBox(const FVector& InMin, const FVector& InMax) : Min(InMin), Max(InMax), bIsValid(true) {}
	static FBox BuildAABB(const FVector& Origin, const FVector& Extent) { return FBox(Origin - Extent, Origin + Extent); }

	bool IsValid() const { return bIsValid; }

	FBox& operator+=(const FVector& Point);
	FBox& operator+=(const FBox& Other);
	FBox operator+(const FVector& Point) const { return FBox(*this) += Point; }
	FBox operator+(const FBox& Other) const { return FBox(*this) += Other; }
	constexpr bool operator==(const FBox& Other) const
	{
		return bIsValid == Other.bIsValid && (!bIsValid || (Min == Other.Min && Max == Other.Max));
	}

	FVector GetCenter() const { return (Min + Max) * 0.5; }
	// Half the size along each axis.
	FVector GetExtent() const { return (Max - Min) * 0.5; }
	FVector GetSize() const { return Max - Min; }
	void GetCenterAndExtents(FVector& OutCenter, FVector& OutExtent) const
	{
		OutCenter = GetCenter();
		OutExtent = GetExtent();
	}

	// Grown by W (or per axis) on every side; an invalid box stays invalid.
	FBox ExpandBy(double W) const { return ExpandBy(FVector(W)); }
	FBox ExpandBy(const FVector& V) const { return bIsValid ? FBox(Min - V, Max + V) : FBox(); }
	// The box around the eight transformed corners; an invalid box stays invalid.
	FBox TransformBy(const FTransform& Transform) const;

private:
	bool bIsValid = false;
};
