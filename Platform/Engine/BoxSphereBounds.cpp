#include "Engine/BoxSphereBounds.h"

FBoxSphereBounds::FBoxSphereBounds(const FBox& Box)
{
	if (!Box.IsValid()) return;
	Box.GetCenterAndExtents(Origin, BoxExtent);
	SphereRadius = BoxExtent.Size();
}

// The box around the eight moved corners, found from the centre and the
// three moved half axes: half the work of moving every corner.
FBoxSphereBounds FBoxSphereBounds::TransformBy(const FTransform& Transform) const
{
	return TransformByUnplaced(Transform).WithOriginMovedBy(Transform.GetTranslation());
}

FBoxSphereBounds FBoxSphereBounds::TransformByUnplaced(const FTransform& Transform) const
{
	const FVector Extent = Transform.TransformVector(FVector(BoxExtent.X, 0, 0)).GetAbs()
		+ Transform.TransformVector(FVector(0, BoxExtent.Y, 0)).GetAbs()
		+ Transform.TransformVector(FVector(0, 0, BoxExtent.Z)).GetAbs();
	return FBoxSphereBounds(Transform.TransformVector(Origin), Extent, Extent.Size());
}
