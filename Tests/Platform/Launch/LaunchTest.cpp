/*
 * Runs the launcher's whole entry point on a temporary project and checks the exit status,
 * journal, content folder and network module lifetime. The fixture prepares the folder, Configure
 * writes the game configuration and Run builds the argument list for VelmoraMain. Two further
 * tests need no project and check the configuration parser and the switch parser directly.
 */
#include "TempFolder.h"
#include "TestGame.h"

#include "Core/Misc/FileHelper.h"
#include "Core/Misc/Paths.h"
#include "Launch/GameConfig.h"
#include "Launch/Launch.h"
#include "Launch/LaunchSettings.h"
#include "Net/HttpModule.h"
#include "Net/WebSocketsModule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
// A project folder of its own, with the configuration naming the test game mode.
class LaunchTest : public ::testing::Test
{
protected:
	FTempFolder Folder;
	// Must stay below Folder: members are initialised in the order of declaration, and this one
	// reads Folder's path.
	std::filesystem::path Project = Folder.Path();

	void SetUp() override
	{
		FTestGame::Reset();
		// A fatal failure in SetUp keeps the test body from running without a folder.
		ASSERT_FALSE(Folder.Path().empty());
		std::filesystem::create_directories(Project / "Config");
	}

	void Configure(const char* Text)
	{
		const FString Path(FString((Project / "Config" / "DefaultGame.ini").string()));
		ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(Text), *Path));
	}

	// Puts the program name, the project and the fixed step before the test's own switches, so one
	// switch makes four arguments. The list is taken by value because argv needs writable
	// characters.
	int32 Run(std::vector<std::string> Switches)
	{
		Switches.insert(Switches.begin(), {"Velmora", "-VelmoraProject=" + Project.string(), "-VelmoraFixedStep=0.125"});
		std::vector<char*> ArgV;
		// Pointers are collected only after the insertion above, which may move the strings.
		// Switches must then stay unchanged until VelmoraMain returns.
		for (std::string& Switch : Switches) ArgV.push_back(Switch.data());
		return VelmoraMain(int32(ArgV.size()), ArgV.data());
	}
};
} // namespace

TEST_F(LaunchTest, HeadlessRunWithAFrameLimitExitsWithTheRequestedStatus)
{
	Configure("; test\n[Game]\nGameMode=/Script/VelmoraLaunchTests.TestGameMode\n");
	// The third tick requests the exit, well before the limit of ten frames, so both the status
	// and the tick count are 3.
	FTestGame::ExitAtFrame = 3;
	FTestGame::ExitStatus = 3;
	EXPECT_EQ(Run({"-VelmoraFrames=10"}), 3);
	const std::vector<std::string>& Journal = FTestGame::Journal();
	// Guards front, back and the index below against a short journal.
	ASSERT_GE(Journal.size(), 3u);
	EXPECT_EQ(Journal.front(), "StartupModule");
	EXPECT_EQ(Journal[1], "BeginPlay GameMode ready=1");
	EXPECT_EQ(Journal.back(), "ShutdownModule");
	EXPECT_EQ(std::count(Journal.begin(), Journal.end(), "Tick GameMode"), 3);

	// Sets ExitAtFrame back to 0, so the second run ends by its frame limit alone and returns 0.
	FTestGame::Reset();
	EXPECT_EQ(Run({"-VelmoraFrames=2"}), 0);
	EXPECT_EQ(std::count(FTestGame::Journal().begin(), FTestGame::Journal().end(), "Tick GameMode"), 2);
}

TEST_F(LaunchTest, ContentFolderIsTheProjectsUnlessASwitchNamesOne)
{
	Configure("[Game]\nGameMode=/Script/VelmoraLaunchTests.TestGameMode\n");
	Run({"-VelmoraFrames=1"});
	EXPECT_TRUE(FPaths::ProjectContentDir().Equals(FString(Project.string()) + TEXT("/Content/")));
	const std::string Content = (Project / "Elsewhere").string();
	// The switch is given without a closing slash, yet the reported folder ends in one, as the
	// default does.
	Run({"-VelmoraFrames=1", "-VelmoraContent=" + Content});
	EXPECT_TRUE(FPaths::ProjectContentDir().Equals(FString(Content) + TEXT("/")));
}

TEST_F(LaunchTest, AnUnknownGameModeFallsBackToTheBaseGameMode)
{
	Configure("[Game]\nGameMode=/Script/VelmoraLaunchTests.Missing\n");
	EXPECT_EQ(Run({"-VelmoraFrames=2"}), 0);
	// The base game mode writes nothing to the journal, so only the module's two lines remain.
	EXPECT_EQ(FTestGame::Journal(), (std::vector<std::string>{"StartupModule", "ShutdownModule"}));
}

// The run makes the network modules and ends them before it returns: none is
// left for static destruction, and a late use is a clear fatal error.
TEST_F(LaunchTest, TheNetworkModulesEndWithTheRun)
{
	// This style starts the test binary afresh for each death check instead of carrying on from a
	// fork, which matters where threads may exist. The child repeats the steps above the check,
	// including the run.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	Configure("[Game]\nGameMode=/Script/VelmoraLaunchTests.TestGameMode\n");
	EXPECT_EQ(Run({"-VelmoraFrames=1"}), 0);
	EXPECT_DEATH(FHttpModule::Get(), "no FHttpModule");
	EXPECT_DEATH(FWebSocketsModule::Get(), "no FWebSocketsModule");
}

TEST(GameConfig, ReadsTheGameModeFromTheGameSection)
{
	struct FCase
	{
		const char* Text;
		const TCHAR* Expected;
	};
	// Section and key match regardless of case, and surrounding blanks and CRLF endings are
	// dropped. A key in another section, before any section or behind a # gives an empty class.
	const FCase Cases[] = {
		{"[Game]\nGameMode=/Script/Velmora.SkarvelPreviewGameMode\n", TEXT("/Script/Velmora.SkarvelPreviewGameMode")},
		{"; comment\r\n[ game ]\r\n  gamemode =  /Script/A.B  \r\n", TEXT("/Script/A.B")},
		{"[Other]\nGameMode=/Script/A.B\n", TEXT("")},
		{"GameMode=/Script/A.B\n", TEXT("")},
		{"[Game]\n# GameMode=/Script/A.B\n", TEXT("")},
		{"", TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Text);
		EXPECT_TRUE(FGameConfig::Parse(FString(Case.Text)).GameModeClass.Equals(Case.Expected));
	}
	// A file that cannot be opened gives the same empty result as a missing key.
	EXPECT_TRUE(FGameConfig::Load(TEXT("/nonexistent/DefaultGame.ini")).GameModeClass.IsEmpty());
}

TEST(LaunchSettings, ReadsTheLaunchersSwitchesAndIgnoresBadValues)
{
	const FLaunchSettings Given
		= FLaunchSettings::FromCommandLine(TEXT("-VelmoraFrames=12 -VelmoraSeconds=2.5 -VelmoraFixedStep=0.02 "
												"-VelmoraViewport=800x600 -VelmoraWindowed -VelmoraVerbose"));
	EXPECT_EQ(Given.MaxFrames, 12);
	EXPECT_DOUBLE_EQ(Given.MaxSeconds, 2.5);
	EXPECT_DOUBLE_EQ(Given.FixedStep, 0.02);
	EXPECT_EQ(Given.ViewportSize, FIntPoint(800, 600));
	EXPECT_TRUE(Given.bWindowed);
	EXPECT_TRUE(Given.bVerbose);

	// Each value fails differently: negative, not a number, zero, and a size without a height. All
	// of them leave the defaults, and HasLimit is false only because both the frame and the time
	// limit were refused.
	const FLaunchSettings Bad = FLaunchSettings::FromCommandLine(
		TEXT("-VelmoraFrames=-3 -VelmoraSeconds=abc -VelmoraFixedStep=0 -VelmoraViewport=800 -VelmoraWindowed -VelmoraHeadless"));
	EXPECT_FALSE(Bad.HasLimit());
	EXPECT_EQ(Bad.FixedStep, 0);
	EXPECT_EQ(Bad.ViewportSize, FIntPoint(1280, 720));
	EXPECT_FALSE(Bad.bWindowed) << "headless wins";
	EXPECT_FALSE(Bad.bVerbose);
}
