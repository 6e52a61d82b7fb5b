// The local profile against a real file system: each test gets its own
// temporary folder as profile root, content folder and fake application
// bundle; command line, environment and executable path are restored after.

#include "SkarvelProfile.h"
#include "TempFolder.h"
#include "TestEnvironment.h"

#include "Core/HAL/FileManager.h"
#include "Core/HAL/PlatformMisc.h"
#include "Core/HAL/PlatformProcess.h"
#include "Core/Misc/CommandLine.h"
#include "Core/Misc/DateTime.h"
#include "Core/Misc/FileHelper.h"
#include "Core/Misc/Paths.h"
#include "ExactText.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Each test plants files under Folder, calls Start and then compares the profile's public fields
// with what lies on disk. Start sets the command line before Initialize, and SetUp has by then
// pointed the profile root, home, content folder and executable path into the temporary folder, so
// settings a case changes have to be in place before it calls Start. Status and acknowledgement
// files come from later WriteStatus calls on the same object. The PrivateWrite tests skip the
// profile and call AtomicPrivateWrite directly; it is declared here by hand, so the signature must
// match its definition or the test does not link.
bool AtomicPrivateWrite(const FString& Path, const FString& Text);

namespace
{
// 32 lower-case hex digits, the form the recovery and acknowledgement tables accept; they refuse
// the same id in upper case or with 31 digits.
const FString JobId = TEXT("0123456789abcdef0123456789abcdef");

// Rebuilds the temporary name the write uses, so a test can plant something there or check that
// nothing stayed behind. In process 4711, ziel.json gives ziel.json.tmp-4711. Test and tested code
// run in one process, so both arrive at the same number.
FString Temporary(const FString& Path)
{
	return Path + FString::Printf(TEXT(".tmp-%u"), FPlatformProcess::GetCurrentProcessId());
}

// Raw bytes, so a test can also plant text that is not UTF-8.
void Plant(const FString& Path, const std::string& Bytes)
{
	// The stream creates the file but not its folders, so these have to exist first.
	IFileManager::Get().MakeDirectory(*FPaths::GetPath(Path), true);
	std::ofstream(Path.ToUtf8(), std::ios::binary) << Bytes;
}

// The result of the load is dropped, so a caller cannot tell a failed read from an empty file;
// tests that care ask Exists or FileSize as well.
FString Read(const FString& Path)
{
	FString Text;
	FFileHelper::LoadFileToString(Text, *Path);
	return Text;
}

// Uses lstat, so a link is reported itself and not what it points to. The mask drops the file type
// and keeps the permission bits: a regular file with st_mode 0100600 gives 0600. No masked value
// can be -1, which leaves that free to mean "nothing there".
int32 Mode(const FString& Path)
{
	struct stat Info
	{
	};
	return lstat(Path.ToUtf8().c_str(), &Info) == 0 ? int32(Info.st_mode & 07777) : -1;
}

// True for folders, FIFOs and dangling links too, and for an entry with no permissions at all,
// since mode 0 differs from -1. An empty path counts as absent because lstat fails on it.
bool Exists(const FString& Path)
{
	return Mode(Path) != -1;
}

// Ignores whether the parse succeeded, so callers have to check the pointer before they use it.
TSharedPtr<FJsonObject> Parse(const FString& Text)
{
	TSharedPtr<FJsonObject> Object;
	FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object);
	return Object;
}

// Members are destroyed in reverse order and after TearDown, so Environment goes first and the
// temporary folder last.
class FProfileTest : public testing::Test
{
protected:
	FString Root;
	FString Folder;

	void SetUp() override
	{
		// A fatal failure in SetUp keeps the test body from running, so no test works with paths
		// built on an empty root.
		ASSERT_FALSE(Temp.Path().empty());
		Root = FString(Temp.Path());
		// Three levels that do not exist yet, so the first save has to create the whole chain.
		Folder = Root / TEXT("a/b/profile");
		FPlatformMisc::SetEnvironmentVar(TEXT("SKARVEL_PROFILE_TEST_ROOT"), *Folder);
		FPlatformMisc::SetEnvironmentVar(TEXT("HOME"), *(Root / TEXT("home")));
		FPaths::SetProjectContentDir(Root / TEXT("content"));
		// Lies outside a bundle by default; a test that wants a status file has to move the
		// executable first.
		FPlatformProcess::SetExecutablePathForTesting(Root / TEXT("bin/Velmora"));
	}

	// Content folder, executable path and clock are process-wide, so a value left behind would
	// reach the next test. The clock is put back even though just one test fakes it.
	void TearDown() override
	{
		FPaths::SetProjectContentDir(FString());
		FPlatformProcess::SetExecutablePathForTesting(FString());
		FDateTime::UseRealClock();
	}

	// The command line is set on every call, so a switch from the previous case does not linger.
	// Each call builds a new profile that reads the disk again, which lets a table loop replant
	// files between cases.
	FSkarvelProfile Start(const TCHAR* CommandLine = TEXT(""), bool bNetworkProbe = false)
	{
		FCommandLine::Set(CommandLine);
		FSkarvelProfile Profile;
		Profile.Initialize(bNetworkProbe);
		return Profile;
	}

	void ContentBuild(const std::string& Json) { Plant(Root / TEXT("content/Raw/client_version.json"), Json); }
	FString Bundle() const { return Root / TEXT("Velmora.app"); }
	// Sets the path alone; no bundle folder is created on disk. Tests call it before Start.
	void RunFromBundle() { FPlatformProcess::SetExecutablePathForTesting(Bundle() / TEXT("Contents/MacOS/Velmora")); }
	FString JobFile(const TCHAR* Name) const { return Folder / TEXT("updates/jobs") / JobId / Name; }

private:
	FTempFolder Temp;
	FTestEnvironment Environment;
};

TEST_F(FProfileTest, FirstSaveCreatesFolderAndPrivateFile)
{
	FSkarvelProfile Profile = Start();
	ASSERT_TRUE(Profile.bEnabled);
	EXPECT_TEXT_EQ(Profile.Directory, Folder);
	EXPECT_TEXT_EQ(Profile.ProfilePath, Folder / TEXT("profile_online_1.json"));
	EXPECT_EQ(Profile.Data->Values.Num(), 0);
	// Initialize leaves no trace on disk; the folder appears with the first Save.
	EXPECT_FALSE(Exists(Folder));

	// Capturing starts after Start and so covers the save, whose log lines must not contain the
	// token.
	FLogCapture Log;
	Profile.Data->SetStringField(TEXT("token"), TEXT("geheim-7f3a"));
	ASSERT_TRUE(Profile.Save());
	EXPECT_EQ(Mode(Profile.ProfilePath), 0600);
	EXPECT_TEXT_EQ(Read(Profile.ProfilePath), FString(TEXT("{\n\t\"token\": \"geheim-7f3a\"\n}")));
	EXPECT_FALSE(Exists(Temporary(Profile.ProfilePath)));
	for (const FString& Line : Log.Lines())
	{
		EXPECT_FALSE(Line.Contains(TEXT("geheim-7f3a"))) << Line;
	}
}

TEST_F(FProfileTest, SaveKeepsUnknownKeysAndTightensAnOpenFile)
{
	const FString Path = Folder / TEXT("profile_online_1.json");
	// "Camera_Zoom" is planted but "camera_zoom" is set below. Names match regardless of letter
	// case, so the value is replaced and two keys remain; a case-sensitive lookup would leave
	// three.
	Plant(Path, R"({"fremd": {"tiefe": [1, 2]}, "Camera_Zoom": 1})");
	// Readable by everyone beforehand, so the 0600 below has to come from Save and not from the
	// old file.
	chmod(Path.ToUtf8().c_str(), 0644);

	FSkarvelProfile Profile = Start();
	ASSERT_TRUE(Profile.bEnabled);
	Profile.Data->SetNumberField(TEXT("camera_zoom"), 2.5);
	ASSERT_TRUE(Profile.Save());

	EXPECT_EQ(Mode(Path), 0600);
	const TSharedPtr<FJsonObject> Saved = Parse(Read(Path));
	ASSERT_TRUE(Saved);
	EXPECT_EQ(Saved->GetObjectField(TEXT("fremd"))->GetArrayField(TEXT("tiefe")).Num(), 2);
	EXPECT_EQ(Saved->GetNumberField(TEXT("camera_zoom")), 2.5);
	EXPECT_EQ(Saved->Values.Num(), 2);
}

TEST_F(FProfileTest, UnusableProfileFileSwitchesOffAndIsNeverOverwritten)
{
	// Five ways to be unusable: an array as root, no JSON at all, an object without its closing
	// brace, a byte that cannot occur in UTF-8, and a second value after a complete first one.
	const std::string Contents[] = {"[]", "kein JSON", R"({"token": "abc")", "{\"a\": \"\xff\"}", "{} {}"};
	for (const std::string& Content : Contents)
	{
		SCOPED_TRACE(Content);
		const FString Path = Folder / TEXT("profile_online_1.json");
		Plant(Path, Content);

		FSkarvelProfile Profile = Start();
		EXPECT_FALSE(Profile.bEnabled);
		EXPECT_TEXT_EQ(Profile.ProfilePath, Path);
		// Data exists even when the profile is off, so callers can read and set fields without a
		// null check.
		ASSERT_TRUE(Profile.Data);
		EXPECT_EQ(Profile.Data->Values.Num(), 0);
		EXPECT_TRUE(Profile.StatusPath.IsEmpty());

		// Gives Save something to write, so its refusal comes from the profile being off and not
		// from a lack of data.
		Profile.Data->SetStringField(TEXT("token"), TEXT("neu"));
		EXPECT_FALSE(Profile.Save());
		// Compared as raw bytes, because loading as text could change the invalid byte and hide a
		// difference.
		std::ifstream File(Path.ToUtf8(), std::ios::binary);
		EXPECT_EQ(std::string(std::istreambuf_iterator<char>(File), {}), Content);
	}
}

TEST_F(FProfileTest, ProfileNameSwitch)
{
	struct FCase
	{
		FString CommandLine;
		bool bEnabled;
		FString Name;
	};
	// A name has 1 to 64 characters from ASCII letters, digits, underscore and hyphen: 64 times z
	// passes, 65 times does not. It becomes part of a file name, so dots and slashes, which could
	// lead to another folder, are refused along with the umlaut.
	const FCase Cases[] = {
		{TEXT("-profile=abc_1-X"), true, TEXT("abc_1-X")},
		{TEXT("-profile=") + FString(64, u'z'), true, FString(64, u'z')},
		{TEXT("-profile="), false, TEXT("1")},
		{TEXT("-profile=") + FString(65, u'z'), false, TEXT("1")},
		{TEXT("-profile=a.b"), false, TEXT("1")},
		{TEXT("-profile=../a"), false, TEXT("1")},
		{TEXT("-profile=a/b"), false, TEXT("1")},
		{TEXT("-profile=M\u00fcller"), false, TEXT("1")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.CommandLine);
		const FSkarvelProfile Profile = Start(*Case.CommandLine);
		EXPECT_EQ(Profile.bEnabled, Case.bEnabled);
		// A refused name falls back to "1", but the profile stays off, so the player's default
		// file is not used in its place.
		EXPECT_TRUE(Profile.ProfileName.Equals(Case.Name));
		if (Case.bEnabled)
		{
			EXPECT_TEXT_EQ(Profile.ProfilePath, Folder / (TEXT("profile_online_") + Case.Name + TEXT(".json")));
		}
	}
}

TEST_F(FProfileTest, RunsThatMustNotTouchThePlayersProfile)
{
	enum class ERoot
	{
		TestRoot,
		Relative,
		None
	};
	struct FCase
	{
		const char* What;
		const TCHAR* CommandLine;
		bool bProbe;
		ERoot Root;
		FString ApiUrl;
		bool bHome;
		bool bEnabled;
	};
	const FString Origin(VELMORA_API_ORIGIN);
	// A test root lifts the refusal for a probe and for a foreign server, but not for a preview.
	// The server address is compared with the built-in origin regardless of letter case but
	// otherwise exactly, so a trailing slash already makes it foreign. A relative test root
	// switches the profile off instead of falling back to the home folder, although HOME is set in
	// that case.
	const FCase Cases[] = {
		{"preview", TEXT("-SkarvelPreview"), false, ERoot::TestRoot, FString(), true, false},
		{"probe without test root", TEXT(""), true, ERoot::None, FString(), true, false},
		{"probe with test root", TEXT(""), true, ERoot::TestRoot, FString(), true, true},
		{"foreign server without test root", TEXT(""), false, ERoot::None, TEXT("http://127.0.0.1:8080"), true, false},
		{"foreign server with test root", TEXT(""), false, ERoot::TestRoot, TEXT("http://127.0.0.1:8080"), true, true},
		{"built-in origin in other case", TEXT(""), false, ERoot::None, Origin.ToUpper(), true, true},
		{"built-in origin with a trailing slash", TEXT(""), false, ERoot::None, Origin + TEXT("/"), true, false},
		{"relative test root", TEXT(""), false, ERoot::Relative, FString(), true, false},
		{"empty HOME", TEXT(""), false, ERoot::None, FString(), false, false},
		{"home folder", TEXT(""), false, ERoot::None, FString(), true, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		// ERoot::None gives an empty variable, which counts as no test root: the last case is
		// enabled and uses the home folder.
		const FString TestRoot = Case.Root == ERoot::TestRoot ? Folder
			: Case.Root == ERoot::Relative                    ? FString(TEXT("relativ/profil"))
															  : FString();
		FPlatformMisc::SetEnvironmentVar(TEXT("SKARVEL_PROFILE_TEST_ROOT"), *TestRoot);
		FPlatformMisc::SetEnvironmentVar(TEXT("SKARVEL_API_URL"), *Case.ApiUrl);
		// The temporary string lives until the call is over, so the pointer taken from it stays
		// valid that long.
		FPlatformMisc::SetEnvironmentVar(TEXT("HOME"), Case.bHome ? *(Root / TEXT("home")) : TEXT(""));

		const FSkarvelProfile Profile = Start(Case.CommandLine, Case.bProbe);
		EXPECT_EQ(Profile.bEnabled, Case.bEnabled);
		EXPECT_EQ(Profile.Data->Values.Num(), 0);
		if (!Case.bEnabled)
		{
			EXPECT_FALSE(Profile.Save());
		}
	}
	// Relies on the environment of the last table case: no test root, no server address and HOME
	// set. A case added after "home folder" would change what this start sees.
	const FSkarvelProfile Home = Start();
	EXPECT_TRUE(
		Home.Directory.Equals(Root / TEXT("home/Library/Application Support/Godot/app_userdata/Velmora \u2014 Morrowkin")));
}

TEST_F(FProfileTest, ContentBuildIsReadOnlyWhenItFits)
{
	struct FCase
	{
		std::string Json;
		int64 Build;
	};
	// Numbers are cut toward zero: 57.9 gives 57 and -3.5 gives -3. 9223372036854774784 is 2^63 -
	// 1024, the largest double below 2^63, and still fits; 2^63 itself is one past the int64
	// maximum and gives 0, as does 1e400, which is too large even for a double. Text and booleans
	// are not converted, while the key is found in other letter case.
	const FCase Cases[] = {
		{R"({"build": 57, "version": "1.4"})", 57},
		{R"({"Build": 57.9})", 57},
		{R"({"build": -3.5})", -3},
		{R"({"build": 9223372036854774784})", 9223372036854774784},
		{R"({"build": 9223372036854775808})", 0},
		{R"({"build": -1e300})", 0},
		{R"({"build": 1e400})", 0},
		{R"({"build": "57"})", 0},
		{R"({"build": true})", 0},
		{R"({"version": "1.4"})", 0},
		{R"([57])", 0},
		{R"({"build": 57)", 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Json);
		ContentBuild(Case.Json);
		EXPECT_EQ(Start().Build, Case.Build);
	}
	// A missing file gives the same 0 as an unusable one.
	IFileManager::Get().Delete(*(Root / TEXT("content/Raw/client_version.json")));
	EXPECT_EQ(Start().Build, 0);

	// The file is good again, so the 0 comes from the preview switch alone.
	ContentBuild(R"({"build": 57})");
	EXPECT_EQ(Start(TEXT("-SkarvelPreview")).Build, 0);
}

TEST_F(FProfileTest, ShippedClientVersionNamesABuild)
{
	// Swaps the temporary content folder for the one in the source tree, so a version file there
	// without a usable build number fails this test. TearDown resets the folder.
	FPaths::SetProjectContentDir(FString(VELMORA_SOURCE_DIR) / TEXT("Content"));
	EXPECT_GT(Start().Build, 0);
}

TEST_F(FProfileTest, RecoveryMarksTheFailedBuild)
{
	struct FCase
	{
		const TCHAR* Id;
		const char* BuildText;
		FString Marker;
	};
	// The text is trimmed and kept whole if it starts with a number above 0: "\t7 neu \n" becomes
	// "7 neu", while "0" and "v42" leave no marker. The 20-digit number is beyond int64 and is
	// still kept digit for digit. The id with "../" is 12 + 20 = 32 characters long, so a length
	// check alone would let it through.
	const FCase Cases[] = {
		{TEXT("0123456789abcdef0123456789abcdef"), " 42\n", TEXT("42")},
		{TEXT("0123456789abcdef0123456789abcdef"), "\t7 neu \n", TEXT("7 neu")},
		{TEXT("0123456789abcdef0123456789abcdef"), "0", FString()},
		{TEXT("0123456789abcdef0123456789abcdef"), "v42", FString()},
		{TEXT("0123456789abcdef0123456789abcdef"), "99999999999999999999", TEXT("99999999999999999999")},
		{TEXT("0123456789abcdef0123456789abcdef"), nullptr, FString()},
		{TEXT("0123456789ABCDEF0123456789ABCDEF"), "42", FString()},
		{TEXT("0123456789abcdef0123456789abcde"), "42", FString()},
		{TEXT("../../../../0123456789abcdef0123"), "42", FString()},
	};
	const FString Marker = Folder / TEXT("updates/failed-build.txt");
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(FString(Case.Id));
		// Removes the marker of the previous case, which would otherwise pass for a new one.
		IFileManager::Get().DeleteDirectory(*Folder, true);
		if (Case.BuildText)
		{
			// Planted under refused ids as well, so it is the id that keeps the marker away and
			// not a missing build.txt.
			Plant(Folder / TEXT("updates/jobs") / Case.Id / TEXT("build.txt"), Case.BuildText);
		}
		// Initialize handles the recovery by itself; no further call on the profile is needed.
		Start(*(TEXT("-update-recovery=") + FString(Case.Id)));
		EXPECT_EQ(Exists(Marker), !Case.Marker.IsEmpty());
		if (!Case.Marker.IsEmpty())
		{
			EXPECT_TRUE(Read(Marker).Equals(Case.Marker));
			EXPECT_EQ(Mode(Marker), 0600);
		}
	}
}

TEST_F(FProfileTest, StatusFileOnlyInsideAnApplicationBundle)
{
	struct FCase
	{
		const TCHAR* Executable;
		bool bWritten;
	};
	// The executable has to sit in Contents/MacOS of a folder ending in .app, in any letter case.
	// The third path has the bundle folder but lacks MacOS.
	const FCase Cases[] = {
		{TEXT("Velmora.app/Contents/MacOS/Velmora"), true},
		{TEXT("Velmora.APP/Contents/MacOS/Velmora"), true},
		{TEXT("Velmora.app/Contents/Velmora"), false},
		{TEXT("bin/Velmora"), false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(FString(Case.Executable));
		FPlatformProcess::SetExecutablePathForTesting(Root / Case.Executable);
		FSkarvelProfile Profile = Start();
		Profile.WriteStatus(true, false);
		// Works for an empty StatusPath too, since Exists is false for it.
		EXPECT_EQ(Exists(Profile.StatusPath), Case.bWritten);
		// Runs in each case, so it also has to cope with a status file that was not written.
		Profile.RemoveStatus();
		EXPECT_FALSE(Exists(Profile.StatusPath));
		// Being outside a bundle affects the status file, not saving.
		EXPECT_TRUE(Profile.Save());
	}
}

TEST_F(FProfileTest, StatusFileFieldsInOrder)
{
	ContentBuild(R"({"build": 57})");
	RunFromBundle();
	FDateTime::SetFakeUtcNow(FDateTime::FromUnixTimestamp(1700000000));
	// The clock now stands at 1700000000.75; the file below holds 1700000000, so the fraction is
	// cut and not rounded up.
	FDateTime::AdvanceFakeNow(0.75);

	FSkarvelProfile Profile = Start(TEXT("-profile=zweit"));
	const uint32 Pid = FPlatformProcess::GetCurrentProcessId();
	EXPECT_TEXT_EQ(Profile.StatusPath, Folder / FString::Printf(TEXT("updates/client-%u.json"), Pid));
	Profile.WriteStatus(false, true);

	// Comparing the whole text fixes field order, tabs and number format for whoever reads the
	// file. The target is the bundle folder, not the executable inside it, and the arguments
	// (false, true) land in "safe" and "busy" in that order.
	const FString Expected
		= FString::Printf(TEXT("{\n\t\"pid\": %u,\n\t\"target\": \"%s\",\n\t\"build\": 57,\n\t\"profile\": \"zweit\",\n")
							  TEXT("\t\"safe\": false,\n\t\"busy\": true,\n\t\"time\": 1700000000\n}"),
			Pid, Bundle());
	EXPECT_TRUE(Read(Profile.StatusPath).Equals(Expected)) << Read(Profile.StatusPath);
	EXPECT_EQ(Mode(Profile.StatusPath), 0600);
}

TEST_F(FProfileTest, AcknowledgementNeedsTheMatchingBuild)
{
	struct FCase
	{
		std::string Version;
		const char* BuildText;
		const TCHAR* CommandLine;
		bool bAcked;
	};
	// The table keeps raw pointers into this string, so it has to outlive Cases.
	const FString Job = TEXT("-update-job=") + JobId;
	// The number at the start of build.txt must equal the running build, so " 57 (arm64)" counts
	// as 57. Build 0 means that no build is known and does not match even when both sides say 0.
	const FCase Cases[] = {
		{R"({"build": 57})", "57\n", *Job, true},
		{R"({"build": 57})", " 57 (arm64)", *Job, true},
		{R"({"build": 57})", "58", *Job, false},
		{R"({"build": 0})", "0", *Job, false},
		{R"({})", "0", *Job, false},
		{R"({"build": 57})", "57", TEXT("-update-job=0123456789ABCDEF0123456789ABCDEF"), false},
		{R"({"build": 57})", "57", TEXT(""), false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.BuildText);
		// An ack file left by an earlier case would make a later one look acknowledged.
		IFileManager::Get().DeleteDirectory(*Folder, true);
		ContentBuild(Case.Version);
		RunFromBundle();
		Plant(JobFile(TEXT("build.txt")), Case.BuildText);
		// The upper-case id gets its build.txt too, so its case fails on the id and not on a
		// missing file. Where the file system ignores letter case both names are one folder, and
		// the same text is just written twice.
		Plant(Folder / TEXT("updates/jobs/0123456789ABCDEF0123456789ABCDEF/build.txt"), Case.BuildText);

		FSkarvelProfile Profile = Start(Case.CommandLine);
		Profile.WriteStatus(true, false);
		EXPECT_EQ(Profile.bJobAcked, Case.bAcked);
		EXPECT_EQ(Exists(JobFile(TEXT("ack"))), Case.bAcked);
	}
}

TEST_F(FProfileTest, AcknowledgementIsWrittenOnceAndRetriedAfterAFailure)
{
	ContentBuild(R"({"build": 57})");
	RunFromBundle();
	Plant(JobFile(TEXT("build.txt")), "57");
	// A folder under the name of the ack file makes the first write fail.
	IFileManager::Get().MakeDirectory(*JobFile(TEXT("ack")), true);

	FSkarvelProfile Profile = Start(*(TEXT("-update-job=") + JobId));
	Profile.WriteStatus(true, false);
	EXPECT_FALSE(Profile.bJobAcked);

	// With the obstacle gone, the same profile object tries again on its next WriteStatus; no new
	// Start is needed.
	IFileManager::Get().DeleteDirectory(*JobFile(TEXT("ack")));
	Profile.WriteStatus(true, false);
	EXPECT_TRUE(Profile.bJobAcked);
	EXPECT_TRUE(Read(JobFile(TEXT("ack"))).Equals(FString::Printf(TEXT("%u"), FPlatformProcess::GetCurrentProcessId())));

	// Deleting the file makes a second write visible: once bJobAcked is set, WriteStatus does not
	// bring it back.
	IFileManager::Get().Delete(*JobFile(TEXT("ack")));
	Profile.WriteStatus(true, false);
	EXPECT_FALSE(Exists(JobFile(TEXT("ack"))));
}

TEST_F(FProfileTest, PrivateWriteOntoAFolderFailsAndCleansUp)
{
	const FString Target = Root / TEXT("ordner");
	// A file cannot be renamed over a folder, so the write has to report failure, keep the folder
	// and remove its temporary file.
	IFileManager::Get().MakeDirectory(*Target);
	EXPECT_FALSE(AtomicPrivateWrite(Target, TEXT("{}")));
	EXPECT_TRUE(IFileManager::Get().DirectoryExists(*Target));
	EXPECT_FALSE(Exists(Temporary(Target)));
}

TEST_F(FProfileTest, PrivateWriteRefusesALinkAtTheTemporaryName)
{
	const FString Victim = Root / TEXT("opfer.txt");
	const FString Target = Root / TEXT("ziel.json");
	Plant(Victim, "unberuehrt");
	// Opening the temporary name without regard to links would send the text into Victim.
	ASSERT_EQ(symlink(Victim.ToUtf8().c_str(), Temporary(Target).ToUtf8().c_str()), 0);

	EXPECT_FALSE(AtomicPrivateWrite(Target, TEXT("{\"token\": \"x\"}")));
	EXPECT_TRUE(Read(Victim).Equals(TEXT("unberuehrt")));
	// Checked besides the text, because tightening the permissions through the link would change
	// Victim even if its content stayed.
	EXPECT_NE(Mode(Victim), 0600);
	EXPECT_FALSE(Exists(Target));
}

TEST_F(FProfileTest, PrivateWriteReusesAStaleTemporaryFilePrivately)
{
	const FString Target = Root / TEXT("ziel.json");
	// Longer than the new text, so a write that did not cut the old file would leave its tail
	// behind. The new text is 6 bytes: four for "neu " and two for the umlaut in UTF-8.
	Plant(Temporary(Target), "alter, laengerer Inhalt eines abgebrochenen Laufs");
	chmod(Temporary(Target).ToUtf8().c_str(), 0644);

	ASSERT_TRUE(AtomicPrivateWrite(Target, TEXT("neu \u00e4")));
	EXPECT_TRUE(Read(Target).Equals(TEXT("neu \u00e4")));
	EXPECT_EQ(IFileManager::Get().FileSize(*Target), 6);
	EXPECT_EQ(Mode(Target), 0600);
	EXPECT_FALSE(Exists(Temporary(Target)));
}

TEST_F(FProfileTest, PrivateWriteOfNothingLeavesAnEmptyFile)
{
	// The folder "neu" does not exist yet, so the write has to create it even when there is no
	// text to store.
	const FString Target = Root / TEXT("neu/leer.txt");
	ASSERT_TRUE(AtomicPrivateWrite(Target, FString()));
	EXPECT_EQ(IFileManager::Get().FileSize(*Target), 0);
	EXPECT_EQ(Mode(Target), 0600);
}

TEST_F(FProfileTest, AProfileFileOverTheBoundIsNotReadAndStaysAsItIs)
{
	const FString Path = Folder / TEXT("profile_online_1.json");
	// Valid JSON, so size is the one reason to refuse it: 20 * 1024 * 1024 = 20971520 characters
	// plus 7 before and 2 after them, 20971529 bytes in total.
	const std::string Content = "{\"a\": \"" + std::string(20 * 1024 * 1024, 'x') + "\"}";
	Plant(Path, Content);

	FSkarvelProfile Profile = Start();
	EXPECT_FALSE(Profile.bEnabled);
	EXPECT_EQ(Profile.Data->Values.Num(), 0);
	Profile.Data->SetStringField(TEXT("token"), TEXT("neu"));
	EXPECT_FALSE(Profile.Save());
	EXPECT_EQ(IFileManager::Get().FileSize(*Path), int64(Content.size()));
}

TEST_F(FProfileTest, SomethingElseThanAFileAtTheProfilePathSwitchesOffAndIsNeverReplaced)
{
	const FString Path = Folder / TEXT("profile_online_1.json");
	IFileManager::Get().MakeDirectory(*Folder, true);
	struct FCase
	{
		const char* Name;
		// Lambdas without a capture convert to this plain function pointer.
		bool (*Make)(const std::string& Path);
		mode_t Type;
	};
	// Opening a FIFO for reading normally blocks until a writer comes, so a start that simply
	// opened the path would hang here instead of failing. The link leads to a device that reads as
	// empty.
	const FCase Cases[] = {
		{"FIFO", [](const std::string& At) { return mkfifo(At.c_str(), 0600) == 0; }, S_IFIFO},
		{"link to a device", [](const std::string& At) { return symlink("/dev/null", At.c_str()) == 0; }, S_IFLNK},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ASSERT_TRUE(Case.Make(Path.ToUtf8()));

		FSkarvelProfile Profile = Start();
		EXPECT_FALSE(Profile.bEnabled);
		Profile.Data->SetStringField(TEXT("token"), TEXT("neu"));
		EXPECT_FALSE(Profile.Save());
		struct stat Info
		{
		};
		// lstat again, so the link itself is seen; with stat the second case would report the
		// device.
		ASSERT_EQ(lstat(Path.ToUtf8().c_str(), &Info), 0);
		EXPECT_EQ(Info.st_mode & S_IFMT, Case.Type);
		// Both cases use the same path, and mkfifo and symlink fail when something already exists
		// there.
		unlink(Path.ToUtf8().c_str());
	}
}
} // namespace
