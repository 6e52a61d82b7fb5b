#include "Engine/Assets/BasicShapes.h"

const TCHAR* const FBasicShapes::MaterialPath = TEXT("/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial");

namespace
{
FAssetDescription Shape(const TCHAR* Name, const FVector& Extent, double Radius)
{
	FAssetDescription Description;
	Description.Kind = EAssetKind::StaticMesh;
	Description.Path = FString(TEXT("/Engine/BasicShapes/")) + Name + TEXT(".") + Name;
	Description.Source = TEXT("engine");
	Description.Bounds = FBoxSphereBounds(FVector::ZeroVector, Extent, Radius);
	Description.MaterialPaths.Add(FBasicShapes::MaterialPath);
	return Description;
}
} // namespace

// The torus's ring is 100 cm across with a 30 cm thick tube.
TArray<FAssetDescription> FBasicShapes::Describe()
{
	const FVector Half(50);
	// A round shape's farthest point lies on its rim: 50 cm out and 50 cm up.
	const double RimRadius = FVector(50, 0, 50).Size();
	TArray<FAssetDescription> Descriptions = {
		Shape(TEXT("Cube"), Half, Half.Size()),
		Shape(TEXT("Sphere"), Half, 50),
		Shape(TEXT("Cylinder"), Half, RimRadius),
		Shape(TEXT("Cone"), Half, RimRadius),
		Shape(TEXT("Torus"), FVector(50, 50, 15), 50),
	};
	FAssetDescription Material;
	Material.Kind = EAssetKind::Material;
	Material.Path = MaterialPath;
	Material.Source = TEXT("engine");
	SetVectorParameter(Material.VectorParameters, TEXT("Color"), FLinearColor::White);
	Descriptions.Add(Material);
	return Descriptions;
}
