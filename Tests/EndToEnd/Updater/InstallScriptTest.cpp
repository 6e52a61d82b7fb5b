// The real install script on fake bundles: it waits for the old client to
// end, swaps the new bundle in, restarts it with "-update-job=" and the
// profile, and keeps the new bundle once it acknowledged the job.

#include "ChildProcess.h"
#include "TempFolder.h"
#include "UpdateKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{
constexpr const char* JobId = "0123456789abcdef0123456789abcdef";

TEST(FInstallScriptTest, SwapsTheBundleAndRestartsItWithTheJob)
{
	FTempFolder Folder;
	ASSERT_FALSE(Folder.Path().empty());
	const std::string Target = Folder.Path() + "/Apps/Velmora.app";
	const std::string Staged = Folder.Path() + "/Apps/.skarvel-update-" + JobId + "/Velmora.app";
	const std::string Job = Folder.Path() + "/profile/updates/jobs/" + JobId;
	const std::string Restarted = Folder.Path() + "/restarted.txt";
	fs::create_directories(Job);
	ASSERT_TRUE(WriteWholeFile(Target + "/Contents/MacOS/Velmora", "#!/bin/sh\necho old\n", true));
	// The new client notes how it was started and acknowledges the job, as a real one would.
	ASSERT_TRUE(WriteWholeFile(Staged + "/Contents/MacOS/Velmora",
		"#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + Restarted + "'\nprintf '%s' $$ > '" + Job + "/ack'\n", true));

	// The "old client": the script must wait until it has ended.
	const auto Started = std::chrono::steady_clock::now();
	const pid_t OldClient = StartChild({"/bin/sleep", "1"});
	ASSERT_GT(OldClient, 0);
	const pid_t Script = StartChild({"/bin/sh", std::string(VELMORA_SOURCE_DIR) + "/Content/Raw/updater/install.sh", Target,
		Staged, Job, std::to_string(OldClient), JobId, "abc_1"});
	ASSERT_GT(Script, 0);
	EXPECT_EQ(WaitForChild(OldClient, std::chrono::seconds(10)), 0);
	EXPECT_EQ(WaitForChild(Script, std::chrono::seconds(60)), 0) << ReadWholeFile(Job + "/install.log");

	EXPECT_GE(std::chrono::steady_clock::now() - Started, std::chrono::milliseconds(900));
	EXPECT_EQ(ReadWholeFile(Restarted), std::string("-update-job=") + JobId + "\n-profile=abc_1\n");
	EXPECT_NE(ReadWholeFile(Target + "/Contents/MacOS/Velmora").find("restarted.txt"), std::string::npos);
	EXPECT_FALSE(fs::exists(Staged));
	EXPECT_FALSE(fs::exists(Target + ".skarvel-old-" + JobId));
}

TEST(FInstallScriptTest, RefusesArgumentsThatAreNotAJob)
{
	FTempFolder Folder;
	ASSERT_FALSE(Folder.Path().empty());
	const std::string Target = Folder.Path() + "/Velmora.app";
	ASSERT_TRUE(WriteWholeFile(Target + "/Contents/MacOS/Velmora", "old", true));
	const std::string Script = std::string(VELMORA_SOURCE_DIR) + "/Content/Raw/updater/install.sh";
	for (const std::vector<std::string>& Words : std::vector<std::vector<std::string>>{
			 {Target, Folder.Path(), Folder.Path(), "1", "NOTAJOB0123456789abcdef012345678", "1"},
			 {Target, Folder.Path(), Folder.Path(), "1;rm", JobId, "1"},
			 {Folder.Path() + "/Velmora", Folder.Path(), Folder.Path(), "1", JobId, "1"},
			 {Target, Folder.Path(), Folder.Path(), "1", JobId}})
	{
		std::vector<std::string> Arguments = {"/bin/sh", Script};
		Arguments.insert(Arguments.end(), Words.begin(), Words.end());
		EXPECT_EQ(RunTool(Arguments), 2);
	}
	EXPECT_EQ(ReadWholeFile(Target + "/Contents/MacOS/Velmora"), "old");
}
} // namespace
