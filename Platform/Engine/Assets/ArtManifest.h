#pragma once
// The game's art manifest: JSON files in the content folder's "Art/" that
// describe the skeletons, meshes, animation clips and materials loaded by
// object path below "/Game/". Content/Art/README.md gives the format.

#include "Engine/Assets/AssetDescription.h"

class FArtManifest
{
public:
	// Every "*.json" file of Folder, in name order. A file that cannot be read
	// or holds no JSON object, and an entry that is incomplete or out of range,
	// are logged and left out; the rest is read.
	static TArray<FAssetDescription> ReadFolder(const FString& Folder);
	// One manifest file's text; false when it is no JSON object.
	static bool Read(const FString& Text, const FString& Source, TArray<FAssetDescription>& Out);
};
