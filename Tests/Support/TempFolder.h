#pragma once
// A fresh folder under the system's temporary folder for one test's files,
// removed with everything in it when the object goes. Standard library only,
// so that every test program can use it, the server's included.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class FTempFolder
{
public:
	FTempFolder()
	{
		std::error_code Error;
		std::string Pattern = (std::filesystem::temp_directory_path(Error) / "velmora-test-XXXXXX").string();
		if (!Error && mkdtemp(Pattern.data()))
		{
			Folder = Pattern;
		}
	}
	~FTempFolder()
	{
		std::error_code Ignored;
		if (!Folder.empty())
		{
			std::filesystem::remove_all(Folder, Ignored);
		}
	}
	FTempFolder(const FTempFolder&) = delete;
	FTempFolder& operator=(const FTempFolder&) = delete;

	// Empty when the folder could not be made.
	const std::string& Path() const { return Folder; }

private:
	std::string Folder;
};
