/*
 * Makes the folder with mkdtemp, which fills in the six X of Pattern in place, and removes it
 * recursively.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>

FTempFolder::FTempFolder()
{
	std::string Pattern = (std::filesystem::temp_directory_path() / "velmora-testserver-XXXXXX").string();
	if (mkdtemp(Pattern.data()))
	{
		Folder = Pattern;
	}
}

FTempFolder::~FTempFolder()
{
	if (!Folder.empty())
	{
		std::error_code Ignored;
		std::filesystem::remove_all(Folder, Ignored);
	}
}
