// The updater in-process: the guards of Start, the download base, the
// manifest and payload rules on signed data made at test time, Stop and its
// callback, the install script's argument string, and a whole attempt
// against the local server that the connection mirrors for the update
// screen until the hand-over.

#include "ConnectionTestWorld.h"
#include "ExactText.h"
#include "NetTestWait.h"
#include "ServerProcess.h"
#include "UpdateKit.h"

#include "SkarvelUpdater.h"

#include "Core/HAL/FileManager.h"
#include "Core/HAL/PlatformMisc.h"
#include "Core/HAL/PlatformProcess.h"
#include "Core/Log.h"
#include "Core/Misc/FileHelper.h"
#include "Core/Misc/Regex.h"
#include "Net/HttpRequest.h"

#include <filesystem>
#include <functional>

namespace
{
constexpr const char* PackageFile = "packages/v2.0-20261219.zip";
// Takes the place of the real install script and installs nothing. It appends the number of its
// arguments and then each one on a line of its own to a file in the folder given as third
// argument, which is the job folder in the order that InstallArguments builds.
constexpr const char* RecordingScript = "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> \"$3/install-args.txt\"\n";
// These texts are compared exactly with what the updater shows, so a change of wording there has
// to be made here too.
const FString Checking = TEXT("Updates werden geprüft …");
const FString Loading = TEXT("Geprüftes Update wird geladen …");
const FString Unpacking = TEXT("Update wird entpackt und geprüft …");
const FString DevelopmentStart = TEXT("Entwicklungsstart ohne automatische Updates");
const FString BadLocalCheck = TEXT("Ungültige lokale Updateprüfung");
const FString NotReachable = TEXT("Updateprüfung derzeit nicht erreichbar. Vorhandene Version wird gestartet.");
const FString BadManifest = TEXT("Ungültiges Updatemanifest. Bestehende App bleibt erhalten.");
const FString BadSignature = TEXT("Updatesignatur ungültig. Bestehende App bleibt erhalten.");
const FString BadPayload = TEXT("Signierte Versionsdaten ungültig.");
const FString NotThisApp = TEXT("Update passt nicht zu dieser Mac-App.");

// The variables of the updater that the shared test environment does not clear.
class FUpdaterVariables
{
public:
	// Clearing on both sides keeps a value from the shell or an earlier test out of this one, and
	// this one's values out of the next. As a fixture member it also cleans up when an ASSERT ends
	// a test early.
	FUpdaterVariables() { Clear(); }
	~FUpdaterVariables() { Clear(); }
	// A copy would empty the variables when it is destroyed, possibly in the middle of a test.
	FUpdaterVariables(const FUpdaterVariables&) = delete;
	FUpdaterVariables& operator=(const FUpdaterVariables&) = delete;

private:
	static void Clear()
	{
		FPlatformMisc::SetEnvironmentVar(TEXT("SKARVEL_UPDATE_TEST_URL"), TEXT(""));
		FPlatformMisc::SetEnvironmentVar(TEXT("SKARVEL_UPDATE_CHECK_ONLY"), TEXT(""));
	}
};

class FUpdaterTest : public FConnectionTest
{
protected:
	void SetUp() override
	{
		// The base goes first, since WriteContent needs the Root it provides.
		FConnectionTest::SetUp();
		ASSERT_FALSE(KitFolder.Path().empty());
		ASSERT_TRUE(Kit.MakeKeys());
		// Build 5 is the installed version for these tests: the good payload offers 6 and the
		// "older build" case 4.
		WriteContent(TEXT("Raw/client_version.json"), "{\"build\": 5}");
		// The public half of the kit's own key pair, so whatever Kit.Sign signs can be verified.
		// MakeKeys has to come before this.
		WriteContent(TEXT("Raw/updater/public.pem"), Kit.PublicKeyPem());
		WriteContent(TEXT("Raw/updater/install.sh"), RecordingScript);
	}

	void WriteContent(const TCHAR* Name, const std::string& Text) const
	{
		// A failing ASSERT leaves this helper but not its caller; the test goes on, marked as
		// failed.
		ASSERT_TRUE(WriteWholeFile((Root / TEXT("content") / Name).ToUtf8(), Text));
	}

	// An updater past Start's guards, as the manifest reply leaves it, with a
	// download base where nothing listens.
	TSharedRef<FSkarvelUpdater> ReadyUpdater() const
	{
		// Start is not called, so the fields that the later steps read are filled in by hand.
		const TSharedRef<FSkarvelUpdater> Updater = MakeShared<FSkarvelUpdater>();
		Updater->UpdatesDir = Folder / TEXT("updates");
		Updater->JobId = TEXT("0123456789abcdef0123456789abcdef");
		Updater->JobDir = Updater->UpdatesDir / TEXT("jobs") / Updater->JobId;
		// Matches the build that SetUp writes to client_version.json.
		Updater->CurrentBuild = 5;
		Updater->BaseUrl = TEXT("http://127.0.0.1:9/");
		IFileManager::Get().MakeDirectory(*Updater->JobDir, true);
		return Updater;
	}

	nlohmann::json GoodPayload() const
	{
		// Size and digest are well formed but belong to no real file, which is enough for rules
		// that judge the payload before anything is downloaded.
		FPackage Package{PackageFile, 4096, std::string(64, 'c')};
		return FUpdateKit::PayloadFor(Package, VELMORA_BUNDLE_ID, 6);
	}

	// The signature covers the exact bytes of Payload. An edit meant to be validly signed must
	// therefore be made before this call, and one meant to damage the manifest after it.
	std::string SignedManifest(const std::string& Payload) const { return FUpdateKit::ManifestText(Payload, Kit.Sign(Payload)); }

	FUpdaterVariables Variables;
	FTempFolder KitFolder;
	// Stays below KitFolder, whose path it takes while the members are being initialised.
	FUpdateKit Kit{KitFolder.Path()};
	FLogCapture Log;
};

TEST_F(FUpdaterTest, StartStopsWhereAnUpdateMayNotRun)
{
	struct FCase
	{
		const char* Name;
		// The whole text of client_version.json, not just the number.
		const char* Build;
		const TCHAR* Executable;
		const TCHAR* TestUrl;
		// False empties SKARVEL_PROFILE_TEST_ROOT, without which a test address is refused.
		bool bTestRoot;
		const FString& Text;
	};
	const FCase Cases[] = {
		{"no content build", "{\"build\": 0}", TEXT("Velmora.app/Contents/MacOS/Velmora"), TEXT("http://127.0.0.1:9"), true,
			DevelopmentStart},
		{"outside a bundle", "{\"build\": 5}", TEXT("bin/x/Velmora"), TEXT("http://127.0.0.1:9"), true, DevelopmentStart},
		{"another program", "{\"build\": 5}", TEXT("Velmora.app/Contents/MacOS/Other"), TEXT("http://127.0.0.1:9"), true,
			DevelopmentStart},
		{"test address with a user part", "{\"build\": 5}", TEXT("Velmora.app/Contents/MacOS/Velmora"),
			TEXT("http://127.0.0.1:9@updates.example.com/"), true, BadLocalCheck},
		{"test address over HTTPS", "{\"build\": 5}", TEXT("Velmora.app/Contents/MacOS/Velmora"), TEXT("https://127.0.0.1:9/"),
			true, BadLocalCheck},
		{"test address without a test root", "{\"build\": 5}", TEXT("Velmora.app/Contents/MacOS/Velmora"),
			TEXT("http://127.0.0.1:9/"), false, BadLocalCheck},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		WriteContent(TEXT("Raw/client_version.json"), Case.Build);
		// Program path, environment and content must be in place before Spawn, because the
		// connection starts its updater while it is being spawned.
		FPlatformProcess::SetExecutablePathForTesting(Root / Case.Executable);
		SetEnv(TEXT("SKARVEL_UPDATE_TEST_URL"), Case.TestUrl);
		SetEnv(TEXT("SKARVEL_PROFILE_TEST_ROOT"), Case.bTestRoot ? *Folder : TEXT(""));
		// Drops the stop messages of earlier cases, so the count of 1 below belongs to this one.
		Log.Clear();

		ASkarvelServerConnection* Connection = Spawn();
		ASSERT_TRUE(Connection->Updater);
		EXPECT_TEXT_EQ(Connection->Updater->Message, Case.Text);
		EXPECT_FALSE(Connection->bUpdateChecking) << "the finish callback ran";
		// Exactly one line, so a refused start does not stop twice.
		EXPECT_EQ(Log.Count(TEXT("SKARVEL_UPDATE_STOP ")), 1);
		Frame();
		EXPECT_TEXT_EQ(Connection->UpdateText, Case.Text);
		// A refused update must not get in the way of playing: the normal login prompt is shown.
		EXPECT_TEXT_EQ(Connection->StatusText, TEXT("Bitte mit deinem Spielkonto anmelden"));
		EXPECT_FALSE(Connection->bUpdateActive);
		// The next case needs a connection that starts from its own settings.
		Connection->Destroy();
	}
}

TEST_F(FUpdaterTest, CheckAsksForTheManifestBelowTheTestBaseAndStopsWhenNothingAnswers)
{
	RunFromBundle();
	SetEnv(TEXT("SKARVEL_UPDATE_TEST_URL"), TEXT("http://127.0.0.1:9"));
	ASkarvelServerConnection* Connection = Spawn();
	// A second owner, so the updater can still be read whatever the connection does with its
	// pointer once the check is over.
	const TSharedPtr<FSkarvelUpdater> Updater = Connection->Updater;
	ASSERT_TRUE(Updater);
	EXPECT_TRUE(Connection->bUpdateChecking);
	// The address was given without a final slash; the updater adds it, so that "manifest.json"
	// can simply be appended.
	EXPECT_TEXT_EQ(Updater->BaseUrl, TEXT("http://127.0.0.1:9/"));
	EXPECT_TEXT_EQ(Updater->AppPath, Bundle());
	// The job's name is 32 lower-case hexadecimal digits and is also the name of its folder, so it
	// needs no escaping in a path.
	EXPECT_TRUE(FRegexMatcher(FRegexPattern(TEXT("^[0-9a-f]{32}$")), Updater->JobId).FindNext());
	EXPECT_TEXT_EQ(Updater->JobDir, Folder / TEXT("updates/jobs") / Updater->JobId);
	EXPECT_TRUE(IFileManager::Get().DirectoryExists(*Updater->JobDir));
	ASSERT_TRUE(Updater->Request);
	EXPECT_TEXT_EQ(Updater->Request->GetURL(), TEXT("http://127.0.0.1:9/manifest.json"));
	EXPECT_TEXT_EQ(Updater->Request->GetHeader(TEXT("Cache-Control")), TEXT("no-cache"));

	// Runs one frame so that the connection takes over the updater's text before the request has
	// had its answer.
	Frame();
	EXPECT_TEXT_EQ(Connection->StatusText, Checking) << "the login panel shows a running check";
	EXPECT_TEXT_EQ(Connection->UpdateText, Checking);
	EXPECT_FALSE(Connection->bUpdateActive);

	// The refused request is reported while the test pumps, and the finish callback then clears
	// the flag.
	ASSERT_TRUE(PumpUntil([&] { return !Connection->bUpdateChecking; }));
	EXPECT_TEXT_EQ(Updater->Message, NotReachable);
	Frame();
	EXPECT_TEXT_EQ(Connection->UpdateText, NotReachable);
	// An unreachable server must leave the running program alone; the exit request belongs to a
	// successful hand-over.
	EXPECT_FALSE(FPlatformMisc::IsEngineExitRequested());
}

TEST_F(FUpdaterTest, ManifestAndPayloadRules)
{
	using FPayloadEdit = std::function<void(nlohmann::json&)>;
	using FManifestEdit = std::function<void(nlohmann::json&)>;
	struct FCase
	{
		const char* Name;
		// Runs before signing, so the changed payload carries a valid signature and the payload
		// rules alone decide.
		FPayloadEdit EditPayload;
		// Runs after signing, on the finished manifest around the payload.
		FManifestEdit EditManifest;
		// Most cases refer to the shared texts above. The one written in place, "Aktuelle Version
		// installiert.", lives as long as the array, because brace initialisation of an aggregate
		// extends the life of a temporary bound to a reference member.
		const FString& Text;
	};
	// Several values sit right at a limit: 9007199254740991 is 2^53 - 1, the end of the range in
	// which a double holds every whole number exactly, and 1073741825 is one byte more than 1 GiB.
	// Build 4 is no error but simply not newer than 5. The signature over "{}" is genuine but
	// covers other bytes, so it fails one step later than a malformed one; the signed "[1]" passes
	// the signature and fails when the payload is read.
	const FCase Cases[] = {
		{"as signed", nullptr, nullptr, Loading},
		{"architectures in capitals among others",
			[](nlohmann::json& P) {
				// Case and order do not matter and strangers in the list are ignored, as long as
				// both needed architectures are there.
				P["architectures"] = {"ppc", "ARM64", "X86_64"};
			},
			nullptr, Loading},
		{"largest build", [](nlohmann::json& P) { P["build"] = 9007199254740991LL; }, nullptr, Loading},
		{"schema 2", [](nlohmann::json& P) { P["schema"] = 2; }, nullptr, NotThisApp},
		{"schema as text", [](nlohmann::json& P) { P["schema"] = "1"; }, nullptr, NotThisApp},
		{"fractional bytes", [](nlohmann::json& P) { P["bytes"] = 1024.5; }, nullptr, NotThisApp},
		{"bytes over 1 GiB", [](nlohmann::json& P) { P["bytes"] = 1073741825; }, nullptr, NotThisApp},
		{"build 0", [](nlohmann::json& P) { P["build"] = 0; }, nullptr, NotThisApp},
		{"file outside packages", [](nlohmann::json& P) { P["file"] = "other/v1-2.zip"; }, nullptr, NotThisApp},
		{"file climbing out", [](nlohmann::json& P) { P["file"] = "packages/../v1-2.zip"; }, nullptr, NotThisApp},
		{"file not a zip", [](nlohmann::json& P) { P["file"] = "packages/v1-2.tar"; }, nullptr, NotThisApp},
		{"no x86_64", [](nlohmann::json& P) { P["architectures"] = {"arm64"}; }, nullptr, NotThisApp},
		{"another bundle", [](nlohmann::json& P) { P["bundle_id"] = "com.example.other"; }, nullptr, NotThisApp},
		{"missing digest", [](nlohmann::json& P) { P.erase("sha256"); }, nullptr, NotThisApp},
		{"older build", [](nlohmann::json& P) { P["build"] = 4; }, nullptr, TEXT("Aktuelle Version installiert.")},
		{"algorithm in lower case", nullptr, [](nlohmann::json& M) { M["algorithm"] = "rsa-sha256"; }, Loading},
		{"field name in capitals", nullptr,
			[](nlohmann::json& M) {
				// JSON keys differ by case, so without the erase both spellings would stand in the
				// manifest and the case would prove nothing.
				M.erase("algorithm");
				M["ALGORITHM"] = "RSA-SHA256";
			},
			Loading},
		{"other algorithm", nullptr, [](nlohmann::json& M) { M["algorithm"] = "RSA-SHA1"; }, BadManifest},
		{"empty signature", nullptr, [](nlohmann::json& M) { M["signature"] = ""; }, BadManifest},
		{"signature not Base64", nullptr, [](nlohmann::json& M) { M["signature"] = "no base64!"; }, BadManifest},
		{"not an object", nullptr,
			[](nlohmann::json& M) {
				// Replaces the whole manifest by an array, which has no fields to read.
				M = nlohmann::json::array({1, 2});
			},
			BadManifest},
		{"signature of other bytes", nullptr, [this](nlohmann::json& M) { M["signature"] = FUpdateKit::Base64(Kit.Sign("{}")); },
			BadSignature},
		{"signed payload that is no object", nullptr,
			[this](nlohmann::json& M) { M = nlohmann::json::parse(SignedManifest("[1]")); }, BadPayload},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		nlohmann::json Data = GoodPayload();
		if (Case.EditPayload)
		{
			Case.EditPayload(Data);
		}
		nlohmann::json Manifest = nlohmann::json::parse(SignedManifest(Data.dump()));
		if (Case.EditManifest)
		{
			Case.EditManifest(Manifest);
		}
		// A new updater for each case, so no message or state is carried over.
		const TSharedRef<FSkarvelUpdater> Updater = ReadyUpdater();
		// Handed over directly, as if the server had replied; no request is made for the manifest.
		Updater->Manifest(FString(Manifest.dump()));
		EXPECT_TEXT_EQ(Updater->Message, Case.Text);
		// Accepting the manifest is the one outcome that turns the updater active; every refusal,
		// and the up-to-date answer, leaves it idle.
		EXPECT_EQ(Updater->bActive, Case.Text.Equals(Loading));
	}
}

TEST_F(FUpdaterTest, MissingPublicKeyFailsTheSignature)
{
	// SetUp has written the key already. The manifest is flawless, so the missing file is the only
	// cause, and it is reported like a wrong signature.
	std::filesystem::remove((Root / TEXT("content/Raw/updater/public.pem")).ToUtf8());
	const TSharedRef<FSkarvelUpdater> Updater = ReadyUpdater();
	Updater->Manifest(FString(SignedManifest(GoodPayload().dump())));
	EXPECT_TEXT_EQ(Updater->Message, BadSignature);
}

TEST_F(FUpdaterTest, StopCallsTheFinishCallbackOnce)
{
	const TSharedRef<FSkarvelUpdater> Updater = MakeShared<FSkarvelUpdater>();
	int32 Calls = 0;
	Updater->OnFinished = [&Calls] { ++Calls; };
	// Set by hand, so the checks below show that Stop resets both the flag and the progress.
	Updater->bActive = true;
	Updater->Progress = 0.5f;
	Updater->Stop(TEXT("Erster Halt"));
	// The second stop still replaces the texts, but must not report the end again.
	Updater->Stop(TEXT("Zweiter Halt"));
	EXPECT_EQ(Calls, 1);
	EXPECT_TEXT_EQ(Updater->Message, TEXT("Zweiter Halt"));
	EXPECT_TEXT_EQ(Updater->StepText, TEXT("Zweiter Halt"));
	EXPECT_FALSE(Updater->bActive);
	EXPECT_EQ(Updater->Progress, 0.f);
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_UPDATE_STOP Erster Halt")));
}

TEST_F(FUpdaterTest, InstallArgumentsQuoteEveryPath)
{
	const TSharedRef<FSkarvelUpdater> Updater = MakeShared<FSkarvelUpdater>();
	Updater->JobId = TEXT("0123456789abcdef0123456789abcdef");
	Updater->JobDir = TEXT("/p/updates/jobs/0123456789abcdef0123456789abcdef");
	// Holds the two characters that need care inside double quotes. Each gets a backslash in
	// front: the quote becomes \" and the backslash becomes \\, while the blank is covered by the
	// quotes around the path.
	Updater->AppPath = TEXT("/Apps/Mein \"Spiel\"\\Ordner/Velmora.app");
	Updater->ProfileName = TEXT("abc_1");
	// The order is fixed, as the script reads its arguments by position: its own path, the
	// installed app, the new app, the job folder, the number, the job's name and the profile. The
	// number and the job's name go without quotes.
	EXPECT_TEXT_EQ(Updater->InstallArguments(TEXT("/Apps/.skarvel-update-x/Velmora.app"), 4242),
		TEXT("\"/p/updates/jobs/0123456789abcdef0123456789abcdef/install.sh\" \"/Apps/Mein \\\"Spiel\\\"\\\\Ordner/Velmora.app\" "
			 "\"/Apps/.skarvel-update-x/Velmora.app\" \"/p/updates/jobs/0123456789abcdef0123456789abcdef\" 4242 "
			 "0123456789abcdef0123456789abcdef \"abc_1\""));
}

TEST_F(FUpdaterTest, UpdateScreenMirrorsTheDownloadUntilTheHandOver)
{
	FBundleSpec Spec;
	Spec.Identifier = VELMORA_BUNDLE_ID;
	// Extra bulk, which together with the server's "slow" fault stretches the download so that
	// several frames fall into it.
	Spec.FillerBytes = 96 * 1024;
	FPackage Package;
	// The order counts: the payload describes the finished zip, the signature covers the payload,
	// and the server's address can be asked for once it has started.
	ASSERT_TRUE(Kit.BuildPackage(Spec, PackageFile, Package));
	ASSERT_TRUE(Kit.WriteManifest(SignedManifest(FUpdateKit::PayloadFor(Package, VELMORA_BUNDLE_ID, 6).dump())));
	FServerProcess Server;
	ASSERT_TRUE(Server.Start({"--download-dir", Kit.DownloadFolder(), "--download-fault", "slow"}));
	RunFromBundle();
	SetEnv(TEXT("SKARVEL_UPDATE_TEST_URL"), *FString(Server.Url("http", "/downloads/")));

	ASkarvelServerConnection* Connection = Spawn();
	TArray<float> Seen;
	ASSERT_TRUE(PumpUntil(
		[&] {
			// A frame runs before each look, because the connection copies the updater's state
			// during its own tick.
			Frame();
			// Collects progress during the download alone, so values from checking or unpacking do
			// not mix in.
			if (Connection->bUpdateActive && Connection->UpdateScreenText.Equals(Loading))
			{
				Seen.Add(Connection->UpdateProgress);
			}
			// Ends on the hand-over or on a stop, so a failed attempt is reported at once instead
			// of after 30 seconds.
			return FPlatformMisc::IsEngineExitRequested() || !Connection->bUpdateChecking;
		},
		std::chrono::seconds(30)));

	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_UPDATE_INSTALL_STARTED"))) << Connection->UpdateText.ToUtf8();
	EXPECT_TRUE(FPlatformMisc::IsEngineExitRequested());
	EXPECT_TRUE(Connection->bUpdateChecking) << "the finish callback never runs after the hand-over";
	EXPECT_TRUE(Connection->bUpdateActive);
	EXPECT_TEXT_EQ(Connection->UpdateScreenText, Unpacking);
	EXPECT_EQ(Connection->UpdateProgress, 1.f);
	// Without samples the loop below would check nothing and bBetween would give a misleading
	// failure.
	ASSERT_FALSE(Seen.IsEmpty());
	bool bBetween = false;
	for (int32 Index = 0; Index < Seen.Num(); ++Index)
	{
		// One value strictly between 0 and 1 is enough; a bar that jumped straight from 0 to 1
		// would fail.
		bBetween = bBetween || (Seen[Index] > 0.f && Seen[Index] < 1.f);
		// Each value is held against the one before it, the first against 0: 0.2, 0.2, 0.7 passes,
		// while 0.7, 0.2 does not.
		EXPECT_GE(Seen[Index], Index > 0 ? Seen[Index - 1] : 0.f);
	}
	EXPECT_TRUE(bBetween) << "progress grows with the download";
}
} // namespace
