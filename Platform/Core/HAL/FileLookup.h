#pragma once
// Finds a file the way a file system that ignores case would: the exact path
// first, and only after an exact miss each missing part of the path matched
// against its folder's entries ignoring case. Linux itself compares exactly.

#include "Core/String.h"

struct FFileLookup
{
	// The path of the regular file as it exists on disk, or empty when there is
	// none. Where several entries match a part ignoring case, the one that sorts
	// first (by its bytes) wins, so the answer never depends on folder order.
	static FString FindFile(const FString& Path);
};
