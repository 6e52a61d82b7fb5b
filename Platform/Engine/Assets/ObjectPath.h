#pragma once
// Object paths as assets are named by: "/Game/Art/Props/Barrel/Barrel.Barrel"
// is the object "Barrel" in the package "/Game/Art/Props/Barrel/Barrel". Only
// the mount points "/Game/" (the game's art) and "/Engine/" (built into the
// platform) exist. A path is never turned into a file name; the strict form
// still keeps outside text from reaching anything but a name lookup.

#include "Core/String.h"

struct FObjectPath
{
	FString PackageName;
	FString ObjectName;

	// False for anything but "/Mount/Folder/.../Package.Object" with a known
	// mount (ignoring case) and plain names: no empty, "." or ".." segments, no
	// dots in the package, no backslashes, colons or control characters.
	static bool Split(const FString& Path, FObjectPath& Out);
	// "/Game/" ignoring case.
	bool IsGame() const;
};
