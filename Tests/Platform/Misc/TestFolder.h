#pragma once
// A fresh temporary folder per test, removed with everything in it afterwards.

#include "Core/HAL/FileManager.h"
#include "Core/Misc/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

class FTestFolder
{
public:
	FTestFolder()
	{
		std::string Template = "/tmp/velmora-misc-XXXXXX";
		if (mkdtemp(Template.data())) Root = FString(Template);
		EXPECT_FALSE(Root.IsEmpty());
	}
	~FTestFolder() { IFileManager::Get().DeleteDirectory(*Root, true); }
	FTestFolder(const FTestFolder&) = delete;
	FTestFolder& operator=(const FTestFolder&) = delete;

	FString operator/(const TCHAR* Name) const { return FPaths::Combine(Root, Name); }
	const FString& Path() const { return Root; }

private:
	FString Root;
};
