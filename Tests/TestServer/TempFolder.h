#pragma once

// A fresh folder under the system's temporary folder for a test's files,
// removed with everything in it by the destructor.

#include <string>

class FTempFolder
{
public:
	FTempFolder();
	~FTempFolder();
	FTempFolder(const FTempFolder&) = delete;
	FTempFolder& operator=(const FTempFolder&) = delete;

	// Empty when the folder could not be made.
	const std::string& Path() const { return Folder; }

private:
	std::string Folder;
};
