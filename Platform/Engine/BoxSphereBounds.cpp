#include "Engine/BoxSphereBounds.h"

FBoxSphereBounds::FBoxSphereBounds(const FBox& Box)
{
	if (!Box.IsValid()) return;
	Box.GetCenterAndExtents(Origin, BoxExtent);
	SphereRadius = BoxExtent.Size();
}

FBoxSphereBounds FBoxSphereBounds::TransformBy(const FTransform& Transform) const
{
	return FBoxSphereBounds(GetBox().TransformBy(Transform));
}
