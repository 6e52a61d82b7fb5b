/*
 * Looks for a newer signed build of the running Mac app, downloads it, checks it and hands the
 * swap to a detached shell script. Control runs from Start through ManifestReply, Manifest,
 * Download and PackageReply to Install, with the two HTTP completions as the asynchronous joints.
 * Each stage relies on the checks before it: Payload is set only after its signature has been
 * verified, and its fields are used for the download only after CheckPayload. A stage that cannot
 * or need not go on ends in Stop, which reports the text and fires the callback. The stages share
 * JobDir, a fresh folder for each run.
 */
#include "SkarvelUpdater.h"

#include "SkarvelServerConnection_Local.h"

#include "Core/HAL/FileManager.h"
#include "Core/HAL/PlatformMisc.h"
#include "Core/HAL/PlatformProcess.h"
#include "Core/Log.h"
#include "Core/Misc/Base64.h"
#include "Core/Misc/FileHelper.h"
#include "Core/Misc/Guid.h"
#include "Core/Misc/Paths.h"
#include "Core/Misc/Regex.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"
#include "Net/HttpModule.h"

#include <cmath>
#include <memory>

namespace
{
// The raw reply is capped here, the decoded parts by the next two limits. Both parts at their
// maximum take 43692 + 10924 = 54616 Base64 characters, which still fits into 65536 bytes.
constexpr int64 MaxManifestBytes = 65536;
constexpr int32 MaxPayloadBytes = 32768;
constexpr int32 MaxSignatureBytes = 8192;
// Doubles, because JSON numbers arrive as doubles and IsWhole compares them before any cast.
constexpr double MinPackageBytes = 1024;
constexpr double MaxPackageBytes = 1073741824;
// This is 2^53 - 1. Up to here a double holds each whole number exactly, so casting the build to
// int64 loses nothing.
constexpr double MaxBuild = 9007199254740991.0;
constexpr float ManifestTimeoutSeconds = 15.f;
constexpr float PackageTimeoutSeconds = 300.f;
constexpr int32 StatusOk = 200;

constexpr const TCHAR* OpenSsl = TEXT("/usr/bin/openssl");
constexpr const TCHAR* Ditto = TEXT("/usr/bin/ditto");
constexpr const TCHAR* CodeSign = TEXT("/usr/bin/codesign");
constexpr const TCHAR* Lipo = TEXT("/usr/bin/lipo");
constexpr const TCHAR* PlistBuddy = TEXT("/usr/libexec/PlistBuddy");
} // namespace

// An archive that writes what is streamed into it to one file, never more
// than MaxBytes: what a server sends beyond the cap puts it into its error
// state, which ends the transfer.
class FBoundedDownload final : public FArchive
{
public:
	FBoundedDownload(const FString& Path, int64 InMaxBytes, int64 InExpectedBytes)
		: ExpectedBytes(InExpectedBytes), MaxBytes(InMaxBytes),
		  FileWriter(IFileManager::Get().CreateFileWriter(*Path, FILEWRITE_None))
	{
		// A file that cannot be opened shows up as an error state, which later makes Close return
		// false.
		if (!FileWriter)
		{
			SetError();
		}
	}
	// The archive owns its file writer, which is why copying is disabled: two copies would delete
	// the same writer.
	~FBoundedDownload() override { delete FileWriter; }
	FBoundedDownload(const FBoundedDownload&) = delete;
	FBoundedDownload& operator=(const FBoundedDownload&) = delete;

	void Serialize(void* Data, int64 Num) override
	{
		if (IsError() || !FileWriter || Num < 0)
		{
			SetError();
			return;
		}
		// Written as a subtraction so that a huge Num cannot overflow the sum. With a cap of 65536
		// and 65000 bytes written, a block of 536 still fits, while one of 600 is refused whole
		// and leaves the count at 65000.
		if (BytesWritten > MaxBytes - Num)
		{
			SetError();
			return;
		}
		FileWriter->Serialize(Data, Num);
		BytesWritten += Num;
		if (FileWriter->IsError())
		{
			SetError();
		}
	}

	bool Close() override
	{
		// The error state sticks, so an overrun or failed write earlier also yields false here,
		// even when the file itself closes properly.
		if (!FileWriter || !FileWriter->Close())
		{
			SetError();
		}
		return !IsError();
	}

	int64 BytesWritten = 0;
	// 0 means the size is not known beforehand, as for the manifest.
	int64 ExpectedBytes = 0;
	int64 MaxBytes = 0;

private:
	FArchive* FileWriter = nullptr;
};

namespace
{
// A null object and an unreadable field both give an empty string, so callers can test the content
// straight away.
FString String(const TSharedPtr<FJsonObject>& Object, const TCHAR* Field)
{
	FString Value;
	return Object && Object->TryGetStringField(Field, Value) ? Value : FString();
}

// A field that is not a number reads as 0, as a missing one does.
double Number(const TSharedPtr<FJsonObject>& Object, const TCHAR* Field)
{
	return Object && Object->HasTypedField<EJson::Number>(Field) ? Object->GetNumberField(Field) : 0.0;
}

bool IsWhole(double Value, double Low, double High)
{
	// Both bounds are included. 1024.5 fails because its floor is 1024.
	return std::isfinite(Value) && std::floor(Value) == Value && Value >= Low && Value <= High;
}

FString Quote(const FString& Text)
{
	FString Quoted = TEXT("\"");
	for (const TCHAR C : Text)
	{
		// Backslashes and quotes get a backslash in front, so a\"b in the result stands for a"b in
		// the text and the quotes around it stay the only real ones.
		if (C == u'\\' || C == u'"')
		{
			Quoted.AppendChar(u'\\');
		}
		Quoted.AppendChar(C);
	}
	return Quoted + TEXT("\"");
}

bool Run(const TCHAR* Tool, const FString& Arguments, FString* OutOutput = nullptr)
{
	int32 ReturnCode = -1;
	FString Output;
	// True needs both a started process and exit code 0. The output is handed over in either case,
	// so callers must look at the result first.
	const bool bRan = FPlatformProcess::ExecProcess(Tool, *Arguments, &ReturnCode, &Output, nullptr);
	if (OutOutput)
	{
		*OutOutput = Output.TrimStartAndEnd();
	}
	return bRan && ReturnCode == 0;
}

bool Matches(const TCHAR* Pattern, const FString& Text)
{
	FRegexMatcher Matcher(FRegexPattern(Pattern), Text);
	// FindNext accepts a match anywhere in the text, so a pattern must bring its own ^ and $.
	return Matcher.FindNext();
}

TSharedPtr<FJsonObject> ParseObject(const FString& Text)
{
	TSharedPtr<FJsonObject> Object;
	return FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object) ? Object : nullptr;
}

// Decimal digits from the start (after blanks); 0 when there are none. A
// number too long for 64 bits saturates.
int64 LeadingNumber(const FString& Text)
{
	const FString Rest = Text.TrimStart();
	int64 Value = 0;
	for (const TCHAR C : Rest)
	{
		if (C < u'0' || C > u'9')
		{
			break;
		}
		const int64 Digit = C - u'0';
		// The limit is tested before multiplying. 922337203685477580 followed by 7 gives exactly
		// INT64_MAX; followed by 8 it exceeds (INT64_MAX - 8) / 10 and saturates, and further
		// digits keep it there.
		Value = Value > (INT64_MAX - Digit) / 10 ? INT64_MAX : Value * 10 + Digit;
	}
	return Value;
}

// The whole text is a decimal number; -1 otherwise.
int64 WholeNumber(const FString& Text)
{
	// -1 cannot equal a build from the payload, since CheckPayload demands at least 1.
	if (Text.IsEmpty() || !Matches(TEXT("^[0-9]+$"), Text))
	{
		return -1;
	}
	return LeadingNumber(Text);
}

// For text files only, because the content passes through a string. It is written without a byte
// order mark, so openssl and sh find the expected first characters at the very start.
bool CopyContentFile(const TCHAR* ContentFile, const FString& Target)
{
	FString Text;
	return FFileHelper::LoadFileToString(Text, *FPaths::Combine(FPaths::ProjectContentDir(), ContentFile))
		&& FFileHelper::SaveStringToFile(Text, *Target, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
}

FString PlistQuery(const TCHAR* Command, const FString& StagedApp)
{
	// The command contains a blank and has to reach PlistBuddy as a single argument, hence its own
	// quotes.
	return FString(TEXT("-c ")) + Quote(Command) + TEXT(" ") + Quote(StagedApp / TEXT("Contents/Info.plist"));
}
} // namespace

FSkarvelUpdater::~FSkarvelUpdater()
{
	if (Request)
	{
		Request->CancelRequest();
	}
}

// The updater must be owned by a shared pointer, because the request callbacks use AsWeak. OnDone
// may run before Start returns, as in the early exits below.
void FSkarvelUpdater::Start(
	const FString& ProfileDir, const FString& InProfileName, int64 InCurrentBuild, TFunction<void()> OnDone)
{
	OnFinished = std::move(OnDone);
	CurrentBuild = InCurrentBuild;
	ProfileName = InProfileName;
	const FString Executable = FPlatformProcess::ExecutablePath();
	// Three steps up lead from Velmora.app/Contents/MacOS/Velmora to Velmora.app.
	AppPath = FPaths::GetPath(FPaths::GetPath(FPaths::GetPath(Executable)));

	if (CurrentBuild < 1 || !FPaths::GetCleanFilename(Executable).Equals(TEXT("Velmora"), ESearchCase::IgnoreCase)
		|| !AppPath.EndsWith(TEXT(".app"), ESearchCase::IgnoreCase))
	{
		Stop(TEXT("Entwicklungsstart ohne automatische Updates"));
		return;
	}

	UpdatesDir = ProfileDir / TEXT("updates");
	BaseUrl = FString(VELMORA_DOWNLOAD_BASE);
	const FString TestUrl = FPlatformMisc::GetEnvironmentVariable(TEXT("SKARVEL_UPDATE_TEST_URL"));
	if (!TestUrl.IsEmpty())
	{
		// A test address needs the second variable as well and must be accepted as a local test
		// server. Otherwise the run ends here instead of falling back to the normal address.
		if (FPlatformMisc::GetEnvironmentVariable(TEXT("SKARVEL_PROFILE_TEST_ROOT")).IsEmpty()
			|| !SkarvelServerConnectionLocal::IsLocalTestServer(TestUrl, TEXT("http://")))
		{
			Stop(TEXT("Ungültige lokale Updateprüfung"));
			return;
		}
		// File names are appended directly, so the base has to end in a slash.
		BaseUrl = TestUrl.EndsWith(TEXT("/")) ? TestUrl : TestUrl + TEXT("/");
	}
	bCheckOnly = FPlatformMisc::GetEnvironmentVariable(TEXT("SKARVEL_UPDATE_CHECK_ONLY")).Equals(TEXT("1"));

	// Digits without hyphens or blanks, so the id can also serve in a folder name and as an
	// unquoted argument to the install script.
	JobId = FGuid::NewGuid().ToString(EGuidFormats::DigitsLower);
	JobDir = UpdatesDir / TEXT("jobs") / JobId;
	IFileManager::Get().MakeDirectory(*JobDir, true);

	Message = StepText = TEXT("Updates werden geprüft …");
	bActive = false;
	Progress = 0.f;

	Request = FHttpModule::Get().CreateRequest();
	Request->SetVerb(TEXT("GET"));
	Request->SetURL(BaseUrl + TEXT("manifest.json"));
	Request->SetHeader(TEXT("Cache-Control"), TEXT("no-cache"));
	Request->SetTimeout(ManifestTimeoutSeconds);
	const TSharedRef<FBoundedDownload> Writer = MakeShared<FBoundedDownload>(JobDir / TEXT("manifest.json"), MaxManifestBytes, 0);
	Request->SetResponseBodyReceiveStream(Writer);
	// The weak pointer keeps a pending request from holding the updater alive; if it is gone, the
	// reply is ignored. Writer is captured so that the file outlives the transfer.
	Request->OnProcessRequestComplete().BindLambda(
		[Weak = AsWeak(), Writer](FHttpRequestPtr, FHttpResponsePtr Response, bool bSucceeded) {
			// Closing comes first so that the file is complete before ManifestReply reads it.
			const bool bClosed = Writer->Close();
			if (const TSharedPtr<FSkarvelUpdater> Self = Weak.Pin())
			{
				Self->ManifestReply(bSucceeded && Response && bClosed, Response ? Response->GetResponseCode() : 0);
			}
		});
	if (!Request->ProcessRequest())
	{
		Stop(TEXT("Updateprüfung konnte nicht gestartet werden."));
	}
}

void FSkarvelUpdater::ManifestReply(bool bSucceeded, int32 Status)
{
	if (!bSucceeded || Status != StatusOk)
	{
		Stop(TEXT("Updateprüfung derzeit nicht erreichbar. Vorhandene Version wird gestartet."));
		return;
	}
	FString Text;
	if (!FFileHelper::LoadFileToString(Text, *(JobDir / TEXT("manifest.json"))))
	{
		Stop(TEXT("Updateantwort konnte nicht gelesen werden."));
		return;
	}
	Manifest(Text);
}

// Takes the envelope apart, verifies the payload's signature and only then reads what the payload
// says. Being up to date, or having failed with this build before, ends the run just as an error
// does.
void FSkarvelUpdater::Manifest(const FString& Text)
{
	const TSharedPtr<FJsonObject> Parsed = ParseObject(Text);
	TArray<uint8> PayloadBytes;
	TArray<uint8> SignatureBytes;
	if (!Parsed || !String(Parsed, TEXT("algorithm")).Equals(TEXT("RSA-SHA256"), ESearchCase::IgnoreCase)
		|| !FBase64::Decode(String(Parsed, TEXT("signed_payload")), PayloadBytes)
		|| !FBase64::Decode(String(Parsed, TEXT("signature")), SignatureBytes) || PayloadBytes.Num() < 1
		|| PayloadBytes.Num() > MaxPayloadBytes || SignatureBytes.Num() < 1 || SignatureBytes.Num() > MaxSignatureBytes)
	{
		Stop(TEXT("Ungültiges Updatemanifest. Bestehende App bleibt erhalten."));
		return;
	}

	const FString Key = JobDir / TEXT("public.pem");
	const FString PayloadFile = JobDir / TEXT("payload.json");
	const FString SignatureFile = JobDir / TEXT("signature.bin");
	// openssl checks the decoded bytes exactly as received. Writing the JSON out anew could change
	// blanks or field order and break the signature. A mismatch gives a non-zero exit code, so Run
	// returns false.
	if (!CopyContentFile(TEXT("Raw/updater/public.pem"), Key) || !FFileHelper::SaveArrayToFile(PayloadBytes, *PayloadFile)
		|| !FFileHelper::SaveArrayToFile(SignatureBytes, *SignatureFile)
		|| !Run(OpenSsl,
			TEXT("dgst -sha256 -verify ") + Quote(Key) + TEXT(" -signature ") + Quote(SignatureFile) + TEXT(" ")
				+ Quote(PayloadFile)))
	{
		Stop(TEXT("Updatesignatur ungültig. Bestehende App bleibt erhalten."));
		return;
	}

	FString PayloadText;
	Payload = FFileHelper::LoadFileToString(PayloadText, *PayloadFile) ? ParseObject(PayloadText) : nullptr;
	if (!Payload)
	{
		Stop(TEXT("Signierte Versionsdaten ungültig."));
		return;
	}
	if (!CheckPayload())
	{
		Stop(TEXT("Update passt nicht zu dieser Mac-App."));
		return;
	}
	// CheckPayload has already confirmed a whole number within range, which makes this cast exact.
	const int64 Build = int64(Number(Payload, TEXT("build")));
	if (Build <= CurrentBuild)
	{
		Stop(TEXT("Aktuelle Version installiert."));
		return;
	}
	FString Failed;
	FFileHelper::LoadFileToString(Failed, *(UpdatesDir / TEXT("failed-build.txt")));
	// Without the file the text stays empty and reads as 0, which matches no build. Only this
	// exact build is skipped; a later one goes ahead.
	if (LeadingNumber(Failed) == Build)
	{
		Stop(TEXT("Zuvor fehlgeschlagenes Update wird nicht erneut installiert."));
		return;
	}

	bActive = true;
	StepText = TEXT("Update wird vorbereitet …");
	UE_LOG(LogTemp, Display, TEXT("SKARVEL_UPDATE_MANIFEST_VERIFIED"));
	if (bCheckOnly)
	{
		// A check-only run reports what it found and never downloads or installs.
		Stop(TEXT("Update verfügbar, nur geprüft."));
		return;
	}
	Download();
}

// Payload must be set, as it is used here without a null check. Missing numbers read as 0 and so
// fail the ranges for schema, bytes and build.
bool FSkarvelUpdater::CheckPayload() const
{
	bool bArm = false;
	bool bIntel = false;
	TArray<TSharedPtr<FJsonValue>> Architectures;
	Payload->TryGetArrayField(TEXT("architectures"), Architectures);
	for (const TSharedPtr<FJsonValue>& Entry : Architectures)
	{
		const FString Name = Entry ? Entry->AsString() : FString();
		// Once found, an architecture stays found. Other names are ignored, but both of these must
		// appear.
		bArm = bArm || Name.Equals(TEXT("arm64"), ESearchCase::IgnoreCase);
		bIntel = bIntel || Name.Equals(TEXT("x86_64"), ESearchCase::IgnoreCase);
	}
	// The file pattern accepts packages/v1.4.0-12.zip and allows no further slash, so the download
	// address stays directly under packages/. The digest must be 64 lower-case hex digits.
	return Number(Payload, TEXT("schema")) == 1.0
		&& String(Payload, TEXT("platform")).Equals(TEXT("macOS"), ESearchCase::IgnoreCase)
		&& String(Payload, TEXT("bundle_id")).Equals(FString(VELMORA_BUNDLE_ID), ESearchCase::IgnoreCase)
		&& Matches(TEXT("^packages/v[0-9.]+-[0-9-]+[.]zip$"), String(Payload, TEXT("file")))
		&& Matches(TEXT("^[a-f0-9]{64}$"), String(Payload, TEXT("sha256")))
		&& IsWhole(Number(Payload, TEXT("bytes")), MinPackageBytes, MaxPackageBytes)
		&& IsWhole(Number(Payload, TEXT("build")), 1, MaxBuild) && bArm && bIntel;
}

void FSkarvelUpdater::Download()
{
	PackagePath = JobDir / TEXT("client.zip");
	Message = StepText = TEXT("Geprüftes Update wird geladen …");
	const int64 Bytes = int64(Number(Payload, TEXT("bytes")));

	// The manifest request has completed; this one takes its place.
	Request = FHttpModule::Get().CreateRequest();
	Request->SetVerb(TEXT("GET"));
	Request->SetURL(BaseUrl + String(Payload, TEXT("file")));
	Request->SetTimeout(PackageTimeoutSeconds);
	// Cap and expected size are the same number: a longer body puts the writer into its error
	// state, and a shorter one fails the equality check in the callback.
	const TSharedRef<FBoundedDownload> Writer = MakeShared<FBoundedDownload>(PackagePath, Bytes, Bytes);
	// Kept as a member as well so that Refresh can read the byte count during the transfer.
	PackageWriter = Writer;
	Progress = 0.f;
	Request->SetResponseBodyReceiveStream(Writer);
	Request->OnProcessRequestComplete().BindLambda(
		[Weak = AsWeak(), Writer](FHttpRequestPtr, FHttpResponsePtr Response, bool bSucceeded) {
			const bool bClosed = Writer->Close();
			if (const TSharedPtr<FSkarvelUpdater> Self = Weak.Pin())
			{
				Self->PackageReply(bSucceeded && Response && bClosed && Writer->BytesWritten == Writer->ExpectedBytes,
					Response ? Response->GetResponseCode() : 0);
			}
		});
	if (!Request->ProcessRequest())
	{
		Stop(TEXT("Updatedownload konnte nicht gestartet werden."));
	}
}

void FSkarvelUpdater::PackageReply(bool bSucceeded, int32 Status)
{
	if (!bSucceeded || Status != StatusOk)
	{
		Stop(TEXT("Updatedownload unvollständig. Bestehende App bleibt erhalten."));
		return;
	}
	FString Digest;
	// openssl prints a label before the digest, so only the end of the line is compared. This
	// relies on Run trimming the line break, and on CheckPayload having required all 64 digits.
	if (!Run(OpenSsl, TEXT("dgst -sha256 ") + Quote(PackagePath), &Digest)
		|| !Digest.EndsWith(String(Payload, TEXT("sha256")), ESearchCase::IgnoreCase))
	{
		Stop(TEXT("Updateprüfsumme falsch. Bestehende App bleibt erhalten."));
		return;
	}
	Install();
}

// The order matters: the executable name is read from the plist and checked against the pattern,
// which allows no slash, before it becomes part of the path given to lipo. The build in the plist
// must equal the signed one. OutBuildText is meaningful only when the result is true.
bool FSkarvelUpdater::CheckStagedApp(const FString& StagedApp, FString& OutBuildText) const
{
	FString Identifier;
	FString Executable;
	FString Architectures;
	return Run(CodeSign, TEXT("--verify --deep --strict ") + Quote(StagedApp))
		&& Run(PlistBuddy, PlistQuery(TEXT("Print :CFBundleIdentifier"), StagedApp), &Identifier)
		&& Identifier.Equals(FString(VELMORA_BUNDLE_ID), ESearchCase::IgnoreCase)
		&& Run(PlistBuddy, PlistQuery(TEXT("Print :SkarvelBuild"), StagedApp), &OutBuildText)
		&& WholeNumber(OutBuildText) == int64(Number(Payload, TEXT("build")))
		&& Run(PlistBuddy, PlistQuery(TEXT("Print :CFBundleExecutable"), StagedApp), &Executable)
		&& Matches(TEXT("^[A-Za-z0-9 _-]+$"), Executable)
		&& Run(Lipo, TEXT("-archs ") + Quote(StagedApp + TEXT("/Contents/MacOS/") + Executable), &Architectures)
		&& Architectures.Contains(TEXT("arm64"), ESearchCase::IgnoreCase)
		&& Architectures.Contains(TEXT("x86_64"), ESearchCase::IgnoreCase);
}

// The script path comes first for sh, and the rest arrive in the script as $1 to $6: app, staged
// app, job folder, process id, job id, profile name. Changing the order here means changing
// install.sh too.
FString FSkarvelUpdater::InstallArguments(const FString& StagedApp, uint32 ProcessId) const
{
	return Quote(JobDir / TEXT("install.sh")) + TEXT(" ") + Quote(AppPath) + TEXT(" ") + Quote(StagedApp) + TEXT(" ")
		+ Quote(JobDir) + TEXT(" ") + FString::FromInt(ProcessId) + TEXT(" ") + JobId + TEXT(" ") + Quote(ProfileName);
}

void FSkarvelUpdater::Install()
{
	Message = StepText = TEXT("Update wird entpackt und geprüft …");
	Progress = 1.f;
	// With no writer, Refresh leaves Progress at 1.
	PackageWriter = nullptr;

	// Unpacked beside the installed app, for example as /Applications/.skarvel-update- plus the
	// job id, so this already needs write access to the app's folder.
	const FString Staging = FPaths::GetPath(AppPath) / (TEXT(".skarvel-update-") + JobId);
	const FString StagedApp = Staging / TEXT("Velmora.app");
	if (!IFileManager::Get().MakeDirectory(*Staging, true)
		|| !Run(Ditto, TEXT("-xk ") + Quote(PackagePath) + TEXT(" ") + Quote(Staging)))
	{
		Stop(TEXT("Update konnte nicht entpackt werden. App-Ordner auf Schreibrechte prüfen."));
		return;
	}
	FString BuildText;
	if (!CheckStagedApp(StagedApp, BuildText))
	{
		Stop(TEXT("Update-App passt nicht zur signierten Version. Bestehende App bleibt erhalten."));
		return;
	}
	if (!CopyContentFile(TEXT("Raw/updater/install.sh"), JobDir / TEXT("install.sh"))
		|| !FFileHelper::SaveStringToFile(
			BuildText, *(JobDir / TEXT("build.txt")), FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM))
	{
		Stop(TEXT("Updateauftrag konnte nicht gespeichert werden."));
		return;
	}
	// The helper runs detached because it has to outlive this process, whose id it receives.
	if (!FPlatformProcess::LaunchDetached(TEXT("/bin/sh"), *InstallArguments(StagedApp, FPlatformProcess::GetCurrentProcessId())))
	{
		Stop(TEXT("Updatehelfer konnte nicht starten."));
		return;
	}
	// The app is about to quit, so the caller must not be told to carry on.
	OnFinished = nullptr;
	UE_LOG(LogTemp, Display, TEXT("SKARVEL_UPDATE_INSTALL_STARTED"));
	FPlatformMisc::RequestExit(false);
}

void FSkarvelUpdater::Stop(const FString& Text)
{
	Message = StepText = Text;
	bActive = false;
	Progress = 0.f;
	PackageWriter = nullptr;
	UE_LOG(LogTemp, Display, TEXT("SKARVEL_UPDATE_STOP %s"), SafeLogText(Text));
	if (OnFinished)
	{
		// Moved into a local and cleared first, so it runs at most once, even if the callback
		// leads back to Stop or starts a new run. No member is touched after the call.
		const TFunction<void()> Callback = std::move(OnFinished);
		OnFinished = nullptr;
		Callback();
	}
}

// Meant to be called repeatedly while the package loads. Outside a download it leaves Progress as
// Stop or Install set it.
void FSkarvelUpdater::Refresh()
{
	if (!bActive || !PackageWriter)
	{
		return;
	}
	const FBoundedDownload& Writer = *PackageWriter;
	// 300 of 1200 bytes give 0.25. The size check avoids a division by zero.
	Progress = Writer.ExpectedBytes > 0
		? float(FMath::Clamp(double(Writer.BytesWritten) / double(Writer.ExpectedBytes), 0.0, 1.0))
		: 0.f;
}
