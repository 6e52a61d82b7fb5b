#pragma once
// A fresh temporary folder per test, removed with everything in it
// afterwards, with its paths in the platform's strings.

#include "TempFolder.h"

#include "Core/Misc/Paths.h"

#include <gtest/gtest.h>

class FTestFolder
{
public:
	FTestFolder() { EXPECT_FALSE(Root.IsEmpty()); }

	FString operator/(const TCHAR* Name) const { return FPaths::Combine(Root, Name); }
	const FString& Path() const { return Root; }

private:
	FTempFolder Folder;
	FString Root = FString(Folder.Path());
};
