// The client program in a fake bundle (…/Velmora.app/Contents/MacOS/Velmora)
// against the local server's download side: a verified newer build is
// downloaded, unpacked, checked by the tool stand-ins and handed to the
// install script (a test script that records its arguments), and the client
// exits; every fault stops with its text, leaves the app as it was and lets
// the run go on. Keys, packages and manifests are made at run time.

#include "ChildProcess.h"
#include "ServerProcess.h"
#include "TempFolder.h"
#include "UpdateKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
// GCC 12 warns inside <regex> itself when optimising (a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <sstream>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

namespace
{
// Must agree with the client_version.json that SetUp writes.
constexpr int64_t RunningBuild = 5;
// Must agree with the default Build of FBundleSpec, "6", which goes into the Info.plist.
constexpr int64_t NewBuild = 6;
constexpr const char* PackageFile = "packages/v1.2.3-20261219.zip";
// A run that stops its update plays all its frames, so this time is spent in full and kept short.
constexpr double FailureRunSeconds = 2.0;
// An upper bound: the client is expected to exit early, and tests compare the measured time with
// it.
constexpr double SuccessRunSeconds = 30.0;

// Records each start: the argument count, then one argument per line.
constexpr const char* RecordingScript = "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> \"$3/install-args.txt\"\n";

// What one client run left behind. The counters work on the log text, so a test can demand that a
// marker appears exactly once.
struct FRun
{
	int ExitStatus = -1;
	std::string Log;
	// Wall time from just before the start until the wait ended, start-up and shutdown included.
	double Seconds = 0;

	bool Logged(const std::string& Text) const { return Log.find(Text) != std::string::npos; }
	int Count(const std::string& Text) const
	{
		int Found = 0;
		for (size_t At = Log.find(Text); At != std::string::npos; At = Log.find(Text, At + 1))
		{
			++Found;
		}
		return Found;
	}
	// Takes the frame count from the line the client logs when its loop ends. Without that line
	// the result is -1, which also fails a check for a minimum number of frames.
	int Frames() const
	{
		std::smatch Match;
		return std::regex_search(Log, Match, std::regex("VELMORA_LOOP_ENDED frames=([0-9]+)")) ? std::stoi(Match[1]) : -1;
	}
};

// What one case serves: the bundle inside the package, the payload, and
// optionally a manifest or signature of its own.
struct FServed
{
	FBundleSpec Spec;
	// A "sha256" of "rebuilt" is a marker: Serve replaces it, and "bytes", with the values of the
	// package built after the change.
	nlohmann::json Payload;
	// Empty text here, in Signature or in Manifest means that Serve derives it from the step
	// before; a case fills one in to override that step.
	std::string PayloadText;
	std::string Signature;
	std::string Manifest;
	// The manifest padded with a field the client ignores to this size.
	size_t ManifestBytes = 0;
	// Passed on to the server's --download-fault switch.
	std::string Fault = "none";
};

using FMutation = std::function<void(FServed&)>;

// Gives each test its own app, content, profile and home in a temporary folder. A test calls Serve
// to build the download and start the server, then RunClient, which needs the server's address,
// and then checks the log, the job folder and the app.
class FUpdaterEndToEndTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_FALSE(Folder.Path().empty());
		ASSERT_TRUE(Kit.MakeKeys());
		const std::string Macos = App() + "/Contents/MacOS";
		fs::create_directories(Macos);
		std::error_code Error;
		// A hard link spares copying the program but cannot cross file systems, so a plain copy is
		// the fallback.
		fs::create_hard_link(VELMORA_CLIENT_PROGRAM, Macos + "/Velmora", Error);
		if (Error)
		{
			fs::copy_file(VELMORA_CLIENT_PROGRAM, Macos + "/Velmora");
		}
		// The test gets its own copy of the content, so the key, script and version below can be
		// replaced without touching the source tree.
		fs::copy(std::string(VELMORA_SOURCE_DIR) + "/Content", Content(), fs::copy_options::recursive);
		ASSERT_TRUE(WriteWholeFile(Content() + "/Raw/updater/public.pem", Kit.PublicKeyPem()));
		ASSERT_TRUE(WriteWholeFile(Content() + "/Raw/updater/install.sh", RecordingScript));
		ASSERT_TRUE(WriteWholeFile(Content() + "/Raw/client_version.json", "{\"build\": 5}\n"));
		fs::create_directories(Profile());
		fs::create_directories(Home());
		// The size stands for the app's state; later checks compare it to see that the program was
		// not replaced.
		AppBefore = ReadWholeFile(App() + "/Contents/MacOS/Velmora").size();
	}

	std::string App() const { return Folder.Path() + "/Applications/Velmora.app"; }
	std::string Content() const { return Folder.Path() + "/content"; }
	std::string Profile() const { return Folder.Path() + "/profile"; }
	std::string Home() const { return Folder.Path() + "/home"; }

	// Builds the package and the manifest, with a case's changes, and starts the server on them.
	void Serve(const FMutation& Change = {})
	{
		FServed Served;
		Served.Spec.Identifier = VELMORA_BUNDLE_ID;
		FPackage Package;
		// The first build exists so that the payload already holds a real digest and size when
		// Change edits it.
		ASSERT_TRUE(Kit.BuildPackage(Served.Spec, PackageFile, Package));
		Served.Payload = FUpdateKit::PayloadFor(Package, VELMORA_BUNDLE_ID, NewBuild);
		if (Change)
		{
			Change(Served);
			// Change may have altered the spec, so the package is built again. The payload keeps
			// the first build's digest unless it carries the marker, which lets a case set a wrong
			// digest on purpose.
			ASSERT_TRUE(Kit.BuildPackage(Served.Spec, PackageFile, Package));
			if (Served.Payload["sha256"] == "rebuilt")
			{
				Served.Payload["sha256"] = Package.Sha256;
				Served.Payload["bytes"] = Package.Bytes;
			}
		}
		// The order matters: the signature covers the payload text and the manifest wraps both. A
		// text supplied by a case is still signed properly, so the client refuses it for its
		// content and not for its signature.
		if (Served.PayloadText.empty())
		{
			Served.PayloadText = Served.Payload.dump();
		}
		if (Served.Signature.empty())
		{
			Served.Signature = Kit.Sign(Served.PayloadText);
		}
		if (Served.Manifest.empty())
		{
			Served.Manifest = FUpdateKit::ManifestText(Served.PayloadText, Served.Signature);
		}
		if (Served.ManifestBytes > 0)
		{
			nlohmann::json Padded = nlohmann::json::parse(Served.Manifest);
			// The empty field goes in first so that the dump already counts its key and quotes;
			// each "x" then adds one byte. If that dump has 900 bytes, a target of 65536 needs
			// 64636 of them. The target must not be smaller than the dump, because the subtraction
			// is unsigned.
			Padded["padding"] = "";
			Padded["padding"] = std::string(Served.ManifestBytes - Padded.dump().size(), 'x');
			Served.Manifest = Padded.dump();
			ASSERT_EQ(Served.Manifest.size(), Served.ManifestBytes);
		}
		ASSERT_TRUE(Kit.WriteManifest(Served.Manifest));
		ASSERT_TRUE(Server.Start({"--download-dir", Kit.DownloadFolder(), "--download-fault", Served.Fault}));
	}

	FRun RunClient(double Seconds, std::vector<std::pair<std::string, std::string>> Variables = {},
		const std::vector<std::string>& Switches = {})
	{
		std::vector<std::string> Environment;
		for (char** Entry = environ; *Entry; ++Entry)
		{
			const std::string Text = *Entry;
			// The caller's own SKARVEL_ variables and home must not steer the client under test.
			if (Text.rfind("SKARVEL_", 0) != 0 && Text.rfind("HOME=", 0) != 0)
			{
				Environment.push_back(Text);
			}
		}
		Environment.push_back("HOME=" + Home());
		Environment.push_back("SKARVEL_PROFILE_TEST_ROOT=" + Profile());
		// Without the final slash, which the client adds.
		Environment.push_back("SKARVEL_UPDATE_TEST_URL=" + Server.Url("http", "/downloads"));
		for (const auto& [Name, Value] : Variables)
		{
			Environment.push_back(Name + "=" + Value);
		}
		FChildSetup Setup;
		Setup.Environment = Environment;
		Setup.WorkFolder = Folder.Path();
		Setup.OutputFile = Folder.Path() + "/client.log";
		// The program is started from inside the bundle, so its own path is that of an installed
		// app, while its content comes from the test's copy.
		std::vector<std::string> Arguments = {App() + "/Contents/MacOS/Velmora", "-VelmoraHeadless", "-VelmoraMaxFPS=60",
			"-VelmoraSeconds=" + std::to_string(Seconds), "-VelmoraContent=" + Content()};
		Arguments.insert(Arguments.end(), Switches.begin(), Switches.end());
		const auto Started = std::chrono::steady_clock::now();
		FRun Run;
		// The extra 90 seconds cover start-up and shutdown: a run of 30 seconds may take up to
		// 120.
		Run.ExitStatus = WaitForChild(StartChild(Arguments, Setup), std::chrono::seconds(int(Seconds) + 90));
		Run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Started).count();
		Run.Log = ReadWholeFile(Setup.OutputFile);
		return Run;
	}

	// The one job folder of the run.
	std::string JobFolder() const
	{
		const fs::path Jobs = Profile() + "/updates/jobs";
		std::error_code Error;
		// The error code overload yields an empty range when the folder does not exist, so the
		// result is then an empty string instead of an exception. With several jobs, whichever is
		// listed first is returned.
		for (const fs::directory_entry& Entry : fs::directory_iterator(Jobs, Error))
		{
			return Entry.path().string();
		}
		return std::string();
	}

	// The recording script's lines; empty when it never ran. It is detached, so give it a moment.
	std::vector<std::string> RecordedArguments(std::chrono::milliseconds Wait = std::chrono::milliseconds(5000)) const
	{
		// The job folder is looked up once, before the wait, so call this after the client has
		// ended.
		const std::string File = JobFolder() + "/install-args.txt";
		// Polls every 50 ms and stops as soon as the file exists, so the full wait is spent only
		// when no script ran.
		for (auto Deadline = std::chrono::steady_clock::now() + Wait;
			 !fs::exists(File) && std::chrono::steady_clock::now() < Deadline;)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(50));
		}
		std::vector<std::string> Lines;
		std::stringstream Text(ReadWholeFile(File));
		for (std::string Line; std::getline(Text, Line);)
		{
			Lines.push_back(Line);
		}
		return Lines;
	}

	// The shared check for runs whose update must not install: one stop with the given text, no
	// hand-over, a normal exit and an unchanged app.
	void ExpectStoppedAndPlayGoesOn(const FRun& Run, const std::string& Text)
	{
		EXPECT_TRUE(Run.Logged("SKARVEL_UPDATE_STOP " + Text)) << Run.Log;
		EXPECT_EQ(Run.Count("SKARVEL_UPDATE_STOP "), 1);
		EXPECT_FALSE(Run.Logged("SKARVEL_UPDATE_INSTALL_STARTED"));
		EXPECT_EQ(Run.ExitStatus, 0);
		// The run lasted its frames instead of exiting for an install.
		EXPECT_GT(Run.Frames(), 60) << Run.Log;
		EXPECT_EQ(ReadWholeFile(App() + "/Contents/MacOS/Velmora").size(), AppBefore);
		// Nothing is expected here, so the wait would run to its end; 200 ms instead of five
		// seconds keeps the many failure cases quick.
		EXPECT_TRUE(RecordedArguments(std::chrono::milliseconds(200)).empty());
		// Nothing was unpacked beside the app but into its staging folder.
		for (const fs::directory_entry& Entry : fs::directory_iterator(Folder.Path() + "/Applications"))
		{
			// An entry that climbed out of the staging folder, such as "../evil", would land right
			// here and show up as a foreign name.
			const std::string Name = Entry.path().filename().string();
			EXPECT_TRUE(Name == "Velmora.app" || Name.rfind(".skarvel-update-", 0) == 0) << Name;
		}
	}

	// The order of these members matters: Kit builds its path from Folder, so Folder must be
	// declared first. Destruction runs in reverse, so the server goes before the files it serves.
	FTempFolder Folder;
	FUpdateKit Kit{Folder.Path() + "/kit"};
	FServerProcess Server;
	size_t AppBefore = 0;
};

// The full successful path, from the verified manifest to the arguments of the install script and
// the files kept in the job folder.
TEST_F(FUpdaterEndToEndTest, VerifiedNewerBuildIsStagedAndHandedToTheInstallScriptOnce)
{
	Serve();
	const FRun Run = RunClient(SuccessRunSeconds);

	EXPECT_EQ(Run.ExitStatus, 0);
	EXPECT_EQ(Run.Count("SKARVEL_UPDATE_MANIFEST_VERIFIED"), 1) << Run.Log;
	EXPECT_EQ(Run.Count("SKARVEL_UPDATE_INSTALL_STARTED"), 1) << Run.Log;
	EXPECT_FALSE(Run.Logged("SKARVEL_UPDATE_STOP"));
	EXPECT_LT(Run.Seconds, SuccessRunSeconds) << "the client exits after the hand-over";

	const std::string Job = JobFolder();
	const std::string JobId = fs::path(Job).filename().string();
	EXPECT_TRUE(std::regex_match(JobId, std::regex("[0-9a-f]{32}")));
	const std::string Staged = Folder.Path() + "/Applications/.skarvel-update-" + JobId + "/Velmora.app";
	const std::vector<std::string> Arguments = RecordedArguments();
	// The first line is the argument count; the arguments follow as app, staged bundle, job
	// folder, process id, job id and profile. The process id cannot be known beforehand, so it is
	// compared with itself here and its form is checked below. The size test avoids reading past
	// the end when fewer lines arrived.
	const std::vector<std::string> Expected = {"6", App(), Staged, Job, Arguments.size() > 4 ? Arguments[4] : "", JobId, "1"};
	EXPECT_EQ(Arguments, Expected);
	// Must stop the test on a mismatch, since the next line reads index 4.
	ASSERT_EQ(Arguments.size(), 7u);
	EXPECT_TRUE(std::regex_match(Arguments[4], std::regex("[1-9][0-9]*")));

	EXPECT_EQ(ReadWholeFile(Job + "/build.txt"), "6");
	EXPECT_EQ(ReadWholeFile(Job + "/install.sh"), RecordingScript);
	EXPECT_EQ(ReadWholeFile(Job + "/public.pem"), Kit.PublicKeyPem());
	// The downloaded zip must equal the served one byte for byte.
	EXPECT_EQ(ReadWholeFile(Job + "/client.zip"), ReadWholeFile(Kit.DownloadFolder() + "/" + PackageFile));
	for (const char* Name : {"manifest.json", "payload.json", "signature.bin"})
	{
		EXPECT_TRUE(fs::exists(Job + "/" + Name)) << Name;
	}
	EXPECT_TRUE(fs::is_regular_file(Staged + "/Contents/Info.plist"));
	// The executable bit is stored in the zip and has to survive unpacking, or the staged app
	// could not be started.
	EXPECT_EQ(fs::status(Staged + "/Contents/MacOS/Velmora").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
	EXPECT_EQ(ReadWholeFile(App() + "/Contents/MacOS/Velmora").size(), AppBefore) << "the client never touches its own app";
}

TEST_F(FUpdaterEndToEndTest, ManifestOfExactlyTheCapIsRead)
{
	// 65536 bytes must still be accepted; the fault case with 65537 covers the other side of the
	// limit.
	Serve([](FServed& Served) { Served.ManifestBytes = 65536; });
	const FRun Run = RunClient(SuccessRunSeconds);
	EXPECT_EQ(Run.Count("SKARVEL_UPDATE_INSTALL_STARTED"), 1) << Run.Log;
}

TEST_F(FUpdaterEndToEndTest, CheckOnlyProbeVerifiesButNeverDownloads)
{
	Serve();
	// The long run time is deliberate: an early exit can only be told from a run that used up its
	// frames if the limit is far away.
	const FRun Run = RunClient(
		SuccessRunSeconds, {{"SKARVEL_NETWORK_PROBE", "1"}, {"SKARVEL_UPDATE_PROBE", "1"}, {"SKARVEL_UPDATE_CHECK_ONLY", "1"}});

	EXPECT_EQ(Run.Count("SKARVEL_UPDATE_MANIFEST_VERIFIED"), 1) << Run.Log;
	EXPECT_TRUE(Run.Logged("SKARVEL_UPDATE_STOP Update verfügbar, nur geprüft.")) << Run.Log;
	EXPECT_FALSE(Run.Logged("SKARVEL_UPDATE_INSTALL_STARTED"));
	EXPECT_FALSE(fs::exists(JobFolder() + "/client.zip"));
	EXPECT_LT(Run.Seconds, SuccessRunSeconds) << "a check-only probe exits once the check stops";
}

TEST_F(FUpdaterEndToEndTest, FailedBuildMarkerStopsARepeat)
{
	// A restarted old client names the job whose install failed; the profile
	// records its build, and this run's check does not fetch it again.
	const std::string FailedJob = Profile() + "/updates/jobs/fedcba98765432100123456789abcdef";
	// The planted build equals NewBuild, so the version on offer is the one that failed before.
	ASSERT_TRUE(WriteWholeFile(FailedJob + "/build.txt", "6"));
	Serve();
	const FRun Run = RunClient(FailureRunSeconds, {}, {"-update-recovery=fedcba98765432100123456789abcdef"});
	EXPECT_EQ(ReadWholeFile(Profile() + "/updates/failed-build.txt"), "6");
	ExpectStoppedAndPlayGoesOn(Run, "Zuvor fehlgeschlagenes Update wird nicht erneut installiert.");
	// The planted job may not be the only one, so each job folder is checked for a downloaded
	// package.
	for (const fs::directory_entry& Job : fs::directory_iterator(Profile() + "/updates/jobs"))
	{
		EXPECT_FALSE(fs::exists(Job.path() / "client.zip"));
	}
}

TEST_F(FUpdaterEndToEndTest, UnreachableDownloadBaseEndsQuicklyAndPlayGoesOn)
{
	Serve();
	const std::string Closed = Server.Url("http", "/downloads/");
	// Once the server has stopped, nothing it served can be fetched, yet the run must still play
	// its frames and end normally.
	Server.Stop();
	std::vector<std::pair<std::string, std::string>> Variables = {{"SKARVEL_UPDATE_TEST_URL", Closed}};
	const FRun Run = RunClient(FailureRunSeconds, Variables);
	ExpectStoppedAndPlayGoesOn(Run, "Updateprüfung derzeit nicht erreichbar. Vorhandene Version wird gestartet.");
}

// One row of the fault table. Name becomes part of the test's name, so it must be unique and
// consist of letters, digits and underscores; Text is what the log must show after the stop
// marker.
struct FFaultCase
{
	const char* Name;
	FMutation Change;
	const char* Text;
};

// These texts are searched for in the log as they stand, so they must match the client's wording
// to the letter.
const char* const NotReachable = "Updateprüfung derzeit nicht erreichbar. Vorhandene Version wird gestartet.";
const char* const BadManifest = "Ungültiges Updatemanifest. Bestehende App bleibt erhalten.";
const char* const BadSignature = "Updatesignatur ungültig. Bestehende App bleibt erhalten.";
const char* const NotThisApp = "Update passt nicht zu dieser Mac-App.";
const char* const Incomplete = "Updatedownload unvollständig. Bestehende App bleibt erhalten.";
const char* const WrongDigest = "Updateprüfsumme falsch. Bestehende App bleibt erhalten.";
const char* const NotUnpacked = "Update konnte nicht entpackt werden. App-Ordner auf Schreibrechte prüfen.";
const char* const AppMismatch = "Update-App passt nicht zur signierten Version. Bestehende App bleibt erhalten.";

// Cases sit just past a limit where there is one. The payload case pads valid JSON with spaces to
// 32769 bytes; as Base64 that is 43692 characters, so it does not fill the 65536-byte manifest on
// its own. The size case uses 1023, one below 1024, and the build case uses 2 to the power of 53.
// Cases that alter the bundle set the "rebuilt" marker, since a stale digest would otherwise stop
// the client before it reached the fault meant.
const FFaultCase FaultCases[] = {
	{"ManifestOneByteOverTheCap", [](FServed& S) { S.ManifestBytes = 65537; }, NotReachable},
	{"ManifestMissing", [](FServed& S) { S.Fault = "missing"; }, NotReachable},
	{"PayloadOverItsCap",
		[](FServed& S) { S.PayloadText = S.Payload.dump() + std::string(32769 - S.Payload.dump().size(), ' '); }, BadManifest},
	{"SignatureOverItsCap", [](FServed& S) { S.Signature = std::string(8193, 's'); }, BadManifest},
	{"BadSignature", [](FServed& S) { S.Fault = "bad-signature"; }, BadSignature},
	{"WrongPlatform", [](FServed& S) { S.Payload["platform"] = "windows"; }, NotThisApp},
	{"BytesBelowOneKiB", [](FServed& S) { S.Payload["bytes"] = 1023; }, NotThisApp},
	{"BuildPastTwoToTheFiftyThird", [](FServed& S) { S.Payload["build"] = 9007199254740992LL; }, NotThisApp},
	{"UpperCaseDigestInThePayload",
		[](FServed& S) {
			// The digest keeps its value and changes only its letter case, so the spelling alone
			// is the reason for the refusal.
			std::string Digest = S.Payload["sha256"];
			for (char& C : Digest)
			{
				C = char(std::toupper(C));
			}
			S.Payload["sha256"] = Digest;
		},
		NotThisApp},
	{"SameBuildAsRunning", [](FServed& S) { S.Payload["build"] = RunningBuild; }, "Aktuelle Version installiert."},
	{"PackageOneByteShort", [](FServed& S) { S.Fault = "short"; }, Incomplete},
	{"PackageOneByteLong", [](FServed& S) { S.Fault = "long"; }, Incomplete},
	{"PackageCutShort", [](FServed& S) { S.Fault = "cut"; }, Incomplete},
	{"WrongDigest", [](FServed& S) { S.Payload["sha256"] = std::string(64, 'a'); }, WrongDigest},
	{"ZipClimbingOut",
		[](FServed& S) {
			// Relative to the staging folder this names a file beside the app.
			S.Spec.ExtraEntries = {{"../evil", "boo\n"}};
			S.Payload["sha256"] = "rebuilt";
		},
		NotUnpacked},
	{"LinkLeavingTheTarget",
		[](FServed& S) {
			// The link sits three folders deep, so three steps up reach the staging folder and the
			// fourth leaves it.
			S.Spec.Links = {{"Velmora.app/Contents/Resources/up", "../../../../outside"}};
			S.Payload["sha256"] = "rebuilt";
		},
		NotUnpacked},
	{"WrongBundleIdentifier",
		[](FServed& S) {
			// The payload still names the expected identifier, so the contradiction lies inside
			// the bundle.
			S.Spec.Identifier = "com.example.other";
			S.Payload["sha256"] = "rebuilt";
		},
		AppMismatch},
	{"MissingArchitecture",
		[](FServed& S) {
			// The payload goes on to promise both architectures while the header lists one.
			S.Spec.Architectures = {CpuArm64};
			S.Payload["sha256"] = "rebuilt";
		},
		AppMismatch},
	{"TopFolderNotVelmoraApp",
		[](FServed& S) {
			S.Spec.TopFolder = "Other.app";
			S.Payload["sha256"] = "rebuilt";
		},
		AppMismatch},
	{"TamperedBundle",
		[](FServed& S) {
			// The digest of the zip is right, so the change inside can be noticed only by checking
			// the bundle's own list.
			S.Spec.bTampered = true;
			S.Payload["sha256"] = "rebuilt";
		},
		AppMismatch},
	{"BuildOfTheAppDiffers",
		[](FServed& S) {
			// The signed payload still says build 6.
			S.Spec.Build = "7";
			S.Payload["sha256"] = "rebuilt";
		},
		AppMismatch},
	{"ExecutableNameWithSemicolon",
		[](FServed& S) {
			// The name is used for the plist entry and for the file in Contents/MacOS alike, so
			// the two agree and only the character itself is at fault.
			S.Spec.Executable = "Velmora;x";
			S.Payload["sha256"] = "rebuilt";
		},
		AppMismatch},
};

// GoogleTest finds this by argument type and prints the case's name in messages; without it the
// raw bytes of the struct would appear.
void PrintTo(const FFaultCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

// Adds the table's row as a parameter to the fixture, so each fault runs with its own folder, keys
// and server.
class FUpdaterFaultTest : public FUpdaterEndToEndTest, public testing::WithParamInterface<FFaultCase>
{
};

TEST_P(FUpdaterFaultTest, StopsWithItsTextAndLeavesTheAppAlone)
{
	Serve(GetParam().Change);
	ExpectStoppedAndPlayGoesOn(RunClient(FailureRunSeconds), GetParam().Text);
}

// The name function labels each test with its case, as in ".../WrongDigest", instead of a bare
// index, so a single fault can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Faults, FUpdaterFaultTest, testing::ValuesIn(FaultCases),
	[](const testing::TestParamInfo<FFaultCase>& Info) { return std::string(Info.param.Name); });
} // namespace
