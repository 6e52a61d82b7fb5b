/*
 * Resolves a path part by part, starting at its root, and reads a folder's entries only where the
 * exact part is missing.
 */
#include "Core/HAL/FileLookup.h"

#include <filesystem>
#include <system_error>

namespace
{
namespace fs = std::filesystem;

bool IsRegularFile(const fs::path& Path)
{
	std::error_code Error;
	return fs::is_regular_file(Path, Error);
}

// The entry of Folder whose name equals Part ignoring case; empty when none.
fs::path MatchInFolder(const fs::path& Folder, const std::string& Part)
{
	const FString Wanted(Part);
	std::error_code Error;
	fs::directory_iterator It(Folder.empty() ? fs::path(".") : Folder, Error);
	// Keeps the smallest matching name by bytes: of "Map.txt" and "map.txt", "Map.txt" wins
	// because capitals sort first.
	std::string Best;
	for (; !Error && It != fs::directory_iterator(); It.increment(Error))
	{
		const std::string Name = It->path().filename().string();
		FString Candidate;
		// A name that is not valid UTF-8 cannot be compared, so it is passed over.
		if (!FString::FromUtf8(Name, Candidate) || !Candidate.Equals(Wanted, ESearchCase::IgnoreCase))
		{
			continue;
		}
		if (Best.empty() || Name < Best)
		{
			Best = Name;
		}
	}
	return Best.empty() ? fs::path() : Folder / Best;
}
} // namespace

FString FFileLookup::FindFile(const FString& Path)
{
	if (Path.IsEmpty())
	{
		return FString();
	}
	const fs::path Wanted(Path.ToUtf8());
	if (IsRegularFile(Wanted))
	{
		return Path;
	}
	fs::path Found = Wanted.root_path();
	for (const fs::path& Part : Wanted.relative_path())
	{
		const std::string Name = Part.string();
		std::error_code Error;
		// Parts that exist as written are kept. For "Data/maps/a.txt" with "Data/Maps" on disk,
		// "Data" stays and "maps" becomes "Maps" before "a.txt" is tried inside it.
		if (Name.empty() || Name == "." || Name == ".." || fs::exists(Found / Part, Error))
		{
			Found /= Part;
			continue;
		}
		Found = MatchInFolder(Found, Name);
		if (Found.empty())
		{
			return FString();
		}
	}
	// The walk may end at a folder, which does not count as a file.
	return IsRegularFile(Found) ? FString(Found.string()) : FString();
}
