/*
 * Implements the static mesh class and its material lookup, which turns a bad index into null.
 */
#include "Engine/Assets/StaticMesh.h"

IMPLEMENT_VELMORA_CLASS(UStaticMesh, "/Script/Engine") {}

UMaterialInterface* UStaticMesh::GetMaterial(int32 MaterialIndex) const
{
	return Materials.IsValidIndex(MaterialIndex) ? Materials[MaterialIndex].Get() : nullptr;
}
