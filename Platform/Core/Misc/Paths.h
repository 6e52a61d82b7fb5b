#pragma once
// Stand-in for the engine's path helpers. Paths use "/"; the project and content
// folders are absolute and end with "/". The launcher sets the project folder
// (the working folder until then); the content folder is its "Content/" unless set.

#include "Core/String.h"

#include <initializer_list>

class FPaths
{
public:
	static FString ProjectDir();
	static FString ProjectContentDir();
	static void SetProjectDir(const FString& Dir);
	// An empty Dir goes back to the project's "Content/".
	static void SetProjectContentDir(const FString& Dir);

	// Joins the non-empty parts with exactly one "/" between them.
	template <typename... PartTypes>
	static FString Combine(const PartTypes&... Parts)
	{
		return CombineParts({FString(Parts)...});
	}
	// "a/b/c.txt": "c.txt", "c", "a/b", "txt" (".txt" with the dot).
	static FString GetCleanFilename(const FString& Path);
	static FString GetBaseFilename(const FString& Path);
	static FString GetPath(const FString& Path);
	static FString GetExtension(const FString& Path, bool bIncludeDot = false);
	// Everything that does not start at the root, the empty path included.
	static bool IsRelative(const FString& Path);
	// Against the working folder; "." and ".." segments resolved where they can be.
	static FString ConvertRelativePathToFull(const FString& Path);
	// Backslashes become "/".
	static void NormalizeFilename(FString& Path);
	// Resolves "." and ".." and doubled "/"; false (Path untouched) when ".."
	// would climb above the root or the start of a relative path.
	static bool CollapseRelativeDirectories(FString& Path);
	static bool FileExists(const FString& Path);
	static bool DirectoryExists(const FString& Path);

private:
	static FString CombineParts(std::initializer_list<FString> Parts);
};
