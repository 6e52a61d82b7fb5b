#pragma once
// Stand-in for the engine's bounds: a box (origin and half extent) with the
// sphere around it. Components keep their world bounds in this form; meshes
// give their local bounds in it.

#include "Core/Math/Box.h"
#include "Core/Math/Transform.h"
#include "Core/Math/Vector.h"

struct FBoxSphereBounds
{
	FVector Origin = FVector::ZeroVector;
	FVector BoxExtent = FVector::ZeroVector;
	double SphereRadius = 0;

	FBoxSphereBounds() = default;
	FBoxSphereBounds(const FVector& InOrigin, const FVector& InBoxExtent, double InSphereRadius)
		: Origin(InOrigin), BoxExtent(InBoxExtent), SphereRadius(InSphereRadius)
	{
	}
	// An invalid (empty) box gives zero bounds at the origin.
	explicit FBoxSphereBounds(const FBox& Box);

	FBox GetBox() const { return FBox(Origin - BoxExtent, Origin + BoxExtent); }
	// The box around the transformed box (its eight corners).
	FBoxSphereBounds TransformBy(const FTransform& Transform) const;
	// TransformBy before the transform's translation is added: adding it
	// (WithOriginMovedBy) gives TransformBy to the bit, so a move alone need not
	// turn the box again.
	FBoxSphereBounds TransformByUnplaced(const FTransform& Transform) const;
	FBoxSphereBounds WithOriginMovedBy(const FVector& Translation) const
	{
		return FBoxSphereBounds(Origin + Translation, BoxExtent, SphereRadius);
	}
	bool operator==(const FBoxSphereBounds& Other) const
	{
		return Origin == Other.Origin && BoxExtent == Other.BoxExtent && SphereRadius == Other.SphereRadius;
	}
};
