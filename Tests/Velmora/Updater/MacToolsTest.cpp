// The stand-ins of the macOS tools, run as the updater runs them: through the
// process layer's tool table, with one argument string.

#include "TempFolder.h"
#include "UpdateKit.h"

#include "Core/HAL/PlatformProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace
{
// Success needs two things at once: the process layer could run the tool, and the tool ended with
// exit code 0.
struct FToolRun
{
	bool bSucceeded = false;
	std::string Output;
};

// Needed because all arguments travel in one string and the case names put blanks into paths, as
// in "staging-link climbing out". It escapes nothing, so the path itself must hold no double
// quote.
std::string Quoted(const std::string& Path)
{
	return "\"" + Path + "\"";
}

FToolRun RunMacTool(const TCHAR* Tool, const std::string& Arguments)
{
	// Starts at a failing value, so a run that never sets the code cannot pass as success.
	int32 Code = -1;
	FString Output;
	const bool bRan = FPlatformProcess::ExecProcess(Tool, *FString(Arguments), &Code, &Output, nullptr);
	return {bRan && Code == 0, Output.TrimStartAndEnd().ToUtf8()};
}

class FMacToolsTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// With an empty folder path, Path("evil") would become "/evil" and the tests would work at
		// the root of the disk.
		ASSERT_FALSE(Folder.Path().empty());
		Spec.Identifier = "com.example.velmora.morrowkin";
	}

	std::string Path(const std::string& Name) const { return Folder.Path() + "/" + Name; }

	// The bundle zipped as a package, with the extra entries and links its description names.
	std::string Package()
	{
		// Every call writes the same file name, so the archive always reflects Spec as it stands
		// at that moment; set Spec before calling. EXPECT is used because a fatal gtest assertion
		// cannot stand in a function that returns a value.
		FPackage Made;
		EXPECT_TRUE(Kit.BuildPackage(Spec, "packages/v1-1.zip", Made));
		return Kit.DownloadFolder() + "/packages/v1-1.zip";
	}

	FTempFolder Folder;
	// Must stay below Folder: members are initialised in the order of declaration, and this one
	// reads the folder's path.
	FUpdateKit Kit{Folder.Path() + "/kit"};
	FBundleSpec Spec;
};

TEST_F(FMacToolsTest, DittoUnpacksKeepingExecutableBits)
{
	// The target is relative to the link's own folder and stays in the bundle, so this link has to
	// be accepted.
	Spec.Links = {{"Velmora.app/Contents/Resources/inside", "readme.txt"}};
	const std::string Target = Path("staging");
	ASSERT_TRUE(RunMacTool(TEXT("/usr/bin/ditto"), "-xk " + Quoted(Package()) + " " + Quoted(Target)).bSucceeded);

	struct stat Info
	{
	};
	ASSERT_EQ(stat((Target + "/Velmora.app/Contents/MacOS/Velmora").c_str(), &Info), 0);
	// The mask cuts the file type out of st_mode and leaves the permission bits.
	EXPECT_EQ(Info.st_mode & 0777, 0755u);
	ASSERT_EQ(stat((Target + "/Velmora.app/Contents/Info.plist").c_str(), &Info), 0);
	EXPECT_EQ(Info.st_mode & 0111, 0u);
	// read_symlink gives the stored text without resolving it, which shows that the link was
	// written unchanged and not replaced by a copy of the file.
	EXPECT_EQ(fs::read_symlink(Target + "/Velmora.app/Contents/Resources/inside"), "readme.txt");
}

TEST_F(FMacToolsTest, DittoRefusesEntriesThatLeaveTheTargetAndWritesNothing)
{
	struct FCase
	{
		const char* Name;
		std::vector<std::pair<std::string, std::string>> Entries;
		std::vector<std::pair<std::string, std::string>> Links;
	};
	// Both parent cases aim at the same place: from "staging-parent", "../evil" lands beside the
	// target, at Path("evil"). The last link sits two folders deep but climbs three, so it
	// resolves to "../outside".
	const FCase Cases[] = {
		{"parent", {{"../evil", "x"}}, {}},
		{"deeper parent", {{"Velmora.app/../../evil", "x"}}, {}},
		{"absolute", {{"/tmp/velmora-evil", "x"}}, {}},
		{"absolute link", {}, {{"Velmora.app/passwd", "/etc/passwd"}}},
		{"link climbing out", {}, {{"Velmora.app/Contents/up", "../../../outside"}}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Spec.ExtraEntries = Case.Entries;
		Spec.Links = Case.Links;
		const std::string Target = Path(std::string("staging-") + Case.Name);
		// Made beforehand because fs::is_empty throws for a path that does not exist. Each case
		// has its own folder, so nothing left by one can disturb the next.
		fs::create_directories(Target);
		EXPECT_FALSE(RunMacTool(TEXT("/usr/bin/ditto"), "-xk " + Quoted(Package()) + " " + Quoted(Target)).bSucceeded);
		EXPECT_TRUE(fs::is_empty(Target));
		EXPECT_FALSE(fs::exists(Path("evil")));
	}
	EXPECT_FALSE(fs::exists("/tmp/velmora-evil"));
}

TEST_F(FMacToolsTest, CodesignVerifiesTheBundlesDigestList)
{
	struct FCase
	{
		const char* Name;
		// Applied to a freshly written bundle after its digest list exists, so the list still
		// describes the state before the change.
		std::function<void(const std::string& App)> Change;
		bool bValid;
	};
	// A changed file fails on its digest, an added one because it is not listed, and a removed one
	// because fewer files are found than listed. The link is refused as a link, whatever it points
	// to.
	const FCase Cases[] = {
		{"as built", [](const std::string&) {}, true},
		{"changed file", [](const std::string& App) { WriteWholeFile(App + "/Contents/Resources/readme.txt", "x"); }, false},
		{"added file", [](const std::string& App) { WriteWholeFile(App + "/Contents/Resources/new.txt", "x"); }, false},
		{"removed file", [](const std::string& App) { fs::remove(App + "/Contents/Resources/readme.txt"); }, false},
		{"link inside", [](const std::string& App) { fs::create_symlink("/etc/passwd", App + "/Contents/link"); }, false},
		{"no digest list", [](const std::string& App) { fs::remove(App + "/Contents/_CodeSignature/CodeResources"); }, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const std::string Root = Path(std::string("bundle-") + Case.Name);
		ASSERT_TRUE(WriteBundle(Spec, Root));
		Case.Change(Root + "/Velmora.app");
		EXPECT_EQ(RunMacTool(TEXT("/usr/bin/codesign"), "--verify --deep --strict " + Quoted(Root + "/Velmora.app")).bSucceeded,
			Case.bValid);
	}
	EXPECT_FALSE(RunMacTool(TEXT("/usr/bin/codesign"), "--verify --deep --strict " + Quoted(Path("missing.app"))).bSucceeded);
}

TEST_F(FMacToolsTest, LipoReadsFatAndThinHeaders)
{
	struct FCase
	{
		const char* Name;
		std::string Bytes;
		bool bRead;
		const char* Output;
	};
	// The lengths are passed explicitly because the bytes contain zeros; without the 8, the string
	// would end after its fifth byte, at the first \x00.
	const std::string ThinIntel = std::string("\xcf\xfa\xed\xfe\x07\x00\x00\x01", 8) + std::string(24, '\0');
	const std::string ThinArmBigEndian = std::string("\xfe\xed\xfa\xcf\x01\x00\x00\x0c", 8) + std::string(24, '\0');
	const std::string TooManySlices = std::string("\xca\xfe\xba\xbe\x00\x00\x00\x2d", 8) + std::string(64, '\0');
	const std::string UnknownCpu = std::string("\xca\xfe\xba\xbe\x00\x00\x00\x01\x00\x00\x00\x63", 12) + std::string(16, '\0');
	const FCase Cases[] = {
		{"thin x86_64", ThinIntel, true, "x86_64"},
		{"thin arm64 big endian", ThinArmBigEndian, true, "arm64"},
		{"class file, not fat", TooManySlices, false, ""},
		{"unknown cpu", UnknownCpu, false, ""},
		{"text", "#!/bin/sh\n", false, ""},
		{"empty", "", false, ""},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const std::string File = Path(std::string("macho-") + Case.Name);
		ASSERT_TRUE(WriteWholeFile(File, Case.Bytes));
		const FToolRun Result = RunMacTool(TEXT("/usr/bin/lipo"), "-archs " + Quoted(File));
		EXPECT_EQ(Result.bSucceeded, Case.bRead);
		// A refused file has no output worth fixing in a test, so the text is compared for
		// readable ones alone.
		if (Case.bRead)
		{
			EXPECT_EQ(Result.Output, Case.Output);
		}
	}
	// The bundle's program holds two architectures, so the answer is both names in one line,
	// parted by a blank.
	ASSERT_TRUE(WriteBundle(Spec, Path("fat")));
	const FToolRun Fat = RunMacTool(TEXT("/usr/bin/lipo"), "-archs " + Quoted(Path("fat/Velmora.app/Contents/MacOS/Velmora")));
	EXPECT_TRUE(Fat.bSucceeded);
	EXPECT_EQ(Fat.Output, "arm64 x86_64");
}

TEST_F(FMacToolsTest, PlistBuddyPrintsTopLevelValues)
{
	const std::string Plist = Path("Info.plist");
	// The text makes the reader work: "&amp;" must come back as "&", the comment between two
	// entries must be skipped, and an empty <true/> element must print as a word.
	ASSERT_TRUE(WriteWholeFile(Plist,
		"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x\">\n"
		"<plist version=\"1.0\"><dict>\n<key>CFBundleIdentifier</key><string>com.example.a&amp;b</string>\n"
		"<!-- a comment --><key>SkarvelBuild</key><integer>42</integer>\n<key>Flag</key><true/>\n"
		"<key>Nested</key><dict><key>Inner</key><string>tief</string></dict>\n"
		"<key>List</key><array><string>a</string><string>b</string></array>\n</dict></plist>\n"));
	const std::vector<std::pair<std::string, std::string>> Found = {
		{"CFBundleIdentifier", "com.example.a&b"},
		{"SkarvelBuild", "42"},
		{"Flag", "true"},
		{"Nested:Inner", "tief"},
	};
	for (const auto& [Key, Value] : Found)
	{
		// The quotes keep the command together as one word: -c "Print :Flag" is an option and a
		// single value. A colon inside the key steps into a nested dictionary, as in Nested:Inner.
		const FToolRun Result = RunMacTool(TEXT("/usr/libexec/PlistBuddy"), "-c \"Print :" + Key + "\" " + Quoted(Plist));
		EXPECT_TRUE(Result.bSucceeded) << Key;
		EXPECT_EQ(Result.Output, Value) << Key;
	}
	EXPECT_FALSE(RunMacTool(TEXT("/usr/libexec/PlistBuddy"), "-c \"Print :Missing\" " + Quoted(Plist)).bSucceeded);
	EXPECT_FALSE(
		RunMacTool(TEXT("/usr/libexec/PlistBuddy"), "-c \"Print :SkarvelBuild\" " + Quoted(Path("none.plist"))).bSucceeded);
	// The <string> is closed by </dict>. The value of A stands before the damage, yet the whole
	// file has to be refused.
	ASSERT_TRUE(WriteWholeFile(Path("broken.plist"), "<plist><dict><key>A</key><string>x</dict></plist>"));
	EXPECT_FALSE(RunMacTool(TEXT("/usr/libexec/PlistBuddy"), "-c \"Print :A\" " + Quoted(Path("broken.plist"))).bSucceeded);
}

TEST_F(FMacToolsTest, AMissingStandInFailsInsteadOfRunningSomethingElse)
{
	FPlatformProcess::SetToolStandIn(TEXT("/usr/bin/lipo"), FString(Path("no-such-program")));
	// Starts at 0, so the -1 expected below must have been written by ExecProcess.
	int32 Code = 0;
	EXPECT_FALSE(FPlatformProcess::ExecProcess(TEXT("/usr/bin/lipo"), TEXT("-archs /bin/sh"), &Code, nullptr, nullptr));
	EXPECT_EQ(Code, -1);
	// The replacement outlives this test's fixture, so it is taken back here; the checks above are
	// EXPECTs, so a failure there still reaches this line.
	FPlatformProcess::ClearToolStandIns();
	// The return value says that the program ran, the code what it answered: true together with 1
	// is a tool that started and failed. RunMacTool therefore looks at both.
	EXPECT_TRUE(FPlatformProcess::ExecProcess(TEXT("/usr/bin/lipo"), TEXT("-archs /nonexistent"), &Code, nullptr, nullptr));
	EXPECT_EQ(Code, 1) << "the built stand-in answers again";
}
} // namespace
