#pragma once
// The engine's built-in assets below "/Engine/BasicShapes/": the 100 cm
// shapes Cube, Sphere, Cylinder, Cone and Torus, each centred on its origin
// with one slot holding "BasicShapeMaterial", whose "Color" is white.

#include "Engine/Assets/AssetDescription.h"

struct FBasicShapes
{
	static const TCHAR* const MaterialPath;
	static TArray<FAssetDescription> Describe();
};
