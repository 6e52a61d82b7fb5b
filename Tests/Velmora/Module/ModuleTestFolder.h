#pragma once
// A temporary folder per test, used as profile root, home and working
// folder, with the environment the module reads cleared and the command
// line emptied; all of it is put back afterwards.

#include "TempFolder.h"
#include "TestEnvironment.h"

#include "Core/Array.h"
#include "Core/String.h"

#include <gtest/gtest.h>

class FModuleTest : public testing::Test
{
protected:
	FString Root;
	// The profile root, SKARVEL_PROFILE_TEST_ROOT.
	FString Folder;

	void SetUp() override;
	void TearDown() override;

	void SetEnv(const TCHAR* Name, const TCHAR* Value);

private:
	FTempFolder Temp;
	FTestEnvironment Environment;
};

// The names directly in a folder, sorted; empty when it does not exist.
TArray<FString> FolderEntries(const FString& Folder);
