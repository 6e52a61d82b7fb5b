/*
 * Checks a file lookup that tolerates wrong upper and lower case in folder and file names and
 * returns the path as it is spelled on disk. An exact match wins, and an empty result means that
 * no file was found. Each test works in a folder of its own.
 */
#include "Core/HAL/FileLookup.h"
#include "Core/Misc/FileHelper.h"
#include "Core/HAL/FileManager.h"
#include "ExactText.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

TEST(FileLookup, PrefersTheExactNameAndFallsBackToOneThatDiffersInCase)
{
	FTestFolder Folder;
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(*(Folder / TEXT("Raw/scenes")), true));
	// This name and the next differ only in case, so the test needs a file system that keeps them
	// as two files.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("{}"), *(Folder / TEXT("Raw/scenes/Ash.json"))));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("{}"), *(Folder / TEXT("Raw/scenes/ash.json"))));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("{}"), *(Folder / TEXT("Raw/scenes/Frost.JSON"))));

	EXPECT_TEXT_EQ(FFileLookup::FindFile(Folder / TEXT("Raw/scenes/ash.json")), Folder / TEXT("Raw/scenes/ash.json"));
	EXPECT_TEXT_EQ(FFileLookup::FindFile(Folder / TEXT("Raw/scenes/Ash.json")), Folder / TEXT("Raw/scenes/Ash.json"));
	// Two candidates: the one that sorts first by its bytes ("A" before "a").
	EXPECT_TEXT_EQ(FFileLookup::FindFile(Folder / TEXT("Raw/scenes/ASH.json")), Folder / TEXT("Raw/scenes/Ash.json"));
	// Case may differ in any part of the path, the folder and the extension included.
	EXPECT_TEXT_EQ(FFileLookup::FindFile(Folder / TEXT("raw/SCENES/frost.json")), Folder / TEXT("Raw/scenes/Frost.JSON"));
}

TEST(FileLookup, FindsNoFolderAndNothingThatIsMissing)
{
	FTestFolder Folder;
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(*(Folder / TEXT("Raw/scenes")), true));
	// The second entry matches an existing folder when case is ignored, but only files count.
	for (const TCHAR* Missing : {TEXT("Raw/scenes/moria.json"), TEXT("Raw/Scenes"), TEXT("Other/ash.json")})
	{
		EXPECT_TRUE(FFileLookup::FindFile(Folder / Missing).IsEmpty()) << FString(Missing).ToUtf8();
	}
	EXPECT_TRUE(FFileLookup::FindFile(FString()).IsEmpty());
}
