#include "SkarvelProfile.h"

#include "Core/HAL/FileManager.h"
#include "Core/HAL/PlatformMisc.h"
#include "Core/HAL/PlatformProcess.h"
#include "Core/Misc/CommandLine.h"
#include "Core/Misc/DateTime.h"
#include "Core/Misc/FileHelper.h"
#include "Core/Misc/Parse.h"
#include "Core/Misc/Paths.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"
#include "Json/JsonWriter.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Not in the header: nothing outside this file writes through it (the tests
// declare it themselves).
bool AtomicPrivateWrite(const FString& Path, const FString& Text);

namespace
{
const TCHAR* const TestRootVariable = TEXT("SKARVEL_PROFILE_TEST_ROOT");
const TCHAR* const FolderUnderHome = TEXT("Library/Application Support/Godot/app_userdata/Velmora — Morrowkin");
constexpr off_t MaxProfileBytes = 16 * 1024 * 1024;

bool WriteAll(int File, const std::string& Bytes)
{
	size_t Done = 0;
	while (Done < Bytes.size())
	{
		const ssize_t Written = write(File, Bytes.data() + Done, Bytes.size() - Done);
		if (Written < 0 && errno == EINTR)
		{
			continue;
		}
		if (Written <= 0)
		{
			return false;
		}
		Done += size_t(Written);
	}
	return true;
}

// Without this a power loss can bring the old file back after the rename was
// reported. The new file is in place by now, so a failure changes nothing.
void FlushFolder(const FString& Folder)
{
	const int Handle = open(Folder.ToUtf8().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (Handle >= 0)
	{
		fsync(Handle);
		close(Handle);
	}
}

bool Discard(const std::string& Temporary)
{
	unlink(Temporary.c_str());
	return false;
}

bool IsProfileName(const FString& Name)
{
	if (Name.Len() < 1 || Name.Len() > 64)
	{
		return false;
	}
	for (const TCHAR C : Name)
	{
		const bool bLetter = (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z');
		if (!bLetter && !FChar::IsDigit(C) && C != u'_' && C != u'-')
		{
			return false;
		}
	}
	return true;
}

bool IsJobId(const FString& Id)
{
	if (Id.Len() != 32)
	{
		return false;
	}
	for (const TCHAR C : Id)
	{
		if (!FChar::IsDigit(C) && !(C >= u'a' && C <= u'f'))
		{
			return false;
		}
	}
	return true;
}

bool JobOnCommandLine(const TCHAR* Key, FString& OutId)
{
	return FParse::Value(FCommandLine::Get(), Key, OutId) && IsJobId(OutId);
}

FString JobFile(const FString& Directory, const FString& JobId, const TCHAR* Name)
{
	return FPaths::Combine(Directory, TEXT("updates/jobs"), JobId, Name);
}

// The decimal number a build file starts with, after blanks; saturated, which
// can never equal a content build (those come from doubles below 2^63).
bool LeadingBuild(const FString& Text, int64& Out)
{
	constexpr int64 Most = std::numeric_limits<int64>::max();
	int32 Index = 0;
	while (Index < Text.Len() && (Text[Index] == u' ' || Text[Index] == u'\t'))
	{
		++Index;
	}
	const int32 First = Index;
	int64 Number = 0;
	for (; Index < Text.Len() && FChar::IsDigit(Text[Index]); ++Index)
	{
		const int64 Digit = Text[Index] - u'0';
		Number = Number > (Most - Digit) / 10 ? Most : Number * 10 + Digit;
	}
	if (Index == First)
	{
		return false;
	}
	Out = Number;
	return true;
}

// Null when the file cannot be read or holds anything but one JSON object.
TSharedPtr<FJsonObject> ReadObject(const FString& Path)
{
	FString Text;
	TSharedPtr<FJsonObject> Object;
	if (!FFileHelper::LoadFileToString(Text, *Path) || !FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object))
	{
		return nullptr;
	}
	return Object;
}

bool PrettyText(const TSharedPtr<FJsonObject>& Object, FString& Out)
{
	return FJsonSerializer::Serialize(Object, TJsonWriterFactory<>::Create(&Out));
}

// Previews, probes and foreign servers must not touch the player's own profile.
bool IsForeignRun(bool bNetworkProbe)
{
	const bool bTestRoot = !FPlatformMisc::GetEnvironmentVariable(TestRootVariable).IsEmpty();
	if (FParse::Param(FCommandLine::Get(), TEXT("SkarvelPreview")) || (bNetworkProbe && !bTestRoot))
	{
		return true;
	}
	const FString ApiUrl = FPlatformMisc::GetEnvironmentVariable(TEXT("SKARVEL_API_URL"));
	return !ApiUrl.IsEmpty() && !ApiUrl.Equals(FString(VELMORA_API_ORIGIN), ESearchCase::IgnoreCase) && !bTestRoot;
}

FString ProfileFolder()
{
	const FString TestRoot = FPlatformMisc::GetEnvironmentVariable(TestRootVariable);
	if (!TestRoot.IsEmpty())
	{
		return TestRoot;
	}
	return FPaths::Combine(FPlatformMisc::GetEnvironmentVariable(TEXT("HOME")), FolderUnderHome);
}

// False when something is there but unusable: it must never be replaced.
// Only a regular file of a sane size is read; a FIFO or a device would block
// or never end, and a huge file would cost seconds and gigabytes.
bool LoadExisting(const FString& Path, TSharedPtr<FJsonObject>& InOutData)
{
	struct stat Info
	{
	};
	if (stat(Path.ToUtf8().c_str(), &Info) != 0)
	{
		return errno == ENOENT;
	}
	if (!S_ISREG(Info.st_mode) || Info.st_size > MaxProfileBytes)
	{
		return false;
	}
	const TSharedPtr<FJsonObject> Read = ReadObject(Path);
	if (!Read)
	{
		return false;
	}
	InOutData = Read;
	return true;
}

// Only a finite number that fits counts; anything else leaves no build.
int64 ReadContentBuild()
{
	const TSharedPtr<FJsonObject> Version
		= ReadObject(FPaths::Combine(FPaths::ProjectContentDir(), TEXT("Raw/client_version.json")));
	int64 Build = 0;
	if (Version && Version->HasTypedField<EJson::Number>(TEXT("build")))
	{
		Version->TryGetNumberField(TEXT("build"), Build);
	}
	return Build;
}

// A client restarted after a failed installation marks that build, so the
// updater does not offer it again.
void RecordFailedBuild(const FString& Directory)
{
	FString JobId;
	FString Text;
	int64 Number = 0;
	if (JobOnCommandLine(TEXT("update-recovery="), JobId)
		&& FFileHelper::LoadFileToString(Text, *JobFile(Directory, JobId, TEXT("build.txt"))) && LeadingBuild(Text, Number)
		&& Number > 0)
	{
		AtomicPrivateWrite(FPaths::Combine(Directory, TEXT("updates/failed-build.txt")), Text.TrimStartAndEnd());
	}
}

// Tells the installer that the build it put in place has started.
bool AcknowledgeJob(const FString& Directory, int64 Build)
{
	FString JobId;
	FString Text;
	int64 Number = 0;
	return JobOnCommandLine(TEXT("update-job="), JobId)
		&& FFileHelper::LoadFileToString(Text, *JobFile(Directory, JobId, TEXT("build.txt"))) && LeadingBuild(Text, Number)
		&& Number == Build
		&& AtomicPrivateWrite(
			JobFile(Directory, JobId, TEXT("ack")), FString::Printf(TEXT("%u"), FPlatformProcess::GetCurrentProcessId()));
}

// …/Name.app/Contents/MacOS/executable gives …/Name.app.
FString BundleOfExecutable()
{
	return FPaths::GetPath(FPaths::GetPath(FPaths::GetPath(FPlatformProcess::ExecutablePath())));
}
} // namespace

bool AtomicPrivateWrite(const FString& Path, const FString& Text)
{
	const FString Folder = FPaths::GetPath(Path);
	IFileManager::Get().MakeDirectory(*Folder, true);
	const std::string Target = Path.ToUtf8();
	const std::string Temporary = (Path + FString::Printf(TEXT(".tmp-%u"), FPlatformProcess::GetCurrentProcessId())).ToUtf8();

	// No-follow: a link planted at the temporary name must not redirect the write.
	const int File = open(Temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
	if (File < 0)
	{
		return false;
	}
	// A leftover temporary file may carry wider rights than the new one gets.
	const bool bWritten = fchmod(File, 0600) == 0 && WriteAll(File, Text.ToUtf8()) && fsync(File) == 0;
	if (close(File) != 0 || !bWritten || rename(Temporary.c_str(), Target.c_str()) != 0)
	{
		return Discard(Temporary);
	}
	FlushFolder(Folder);
	return true;
}

void FSkarvelProfile::Initialize(bool bNetworkProbe)
{
	Data = MakeShared<FJsonObject>();
	if (IsForeignRun(bNetworkProbe))
	{
		return;
	}
	const FString Folder = ProfileFolder();
	if (FPaths::IsRelative(Folder))
	{
		return;
	}
	Directory = Folder;
	FString Name;
	if (FParse::Value(FCommandLine::Get(), TEXT("profile="), Name))
	{
		if (!IsProfileName(Name))
		{
			ProfileName = TEXT("1");
			return;
		}
		ProfileName = Name;
	}
	ProfilePath = FPaths::Combine(Directory, TEXT("profile_online_") + ProfileName + TEXT(".json"));
	if (!LoadExisting(ProfilePath, Data))
	{
		Data = MakeShared<FJsonObject>();
		return;
	}
	bEnabled = true;
	Build = ReadContentBuild();
	RecordFailedBuild(Directory);
	StatusPath = FPaths::Combine(
		Directory, TEXT("updates"), FString::Printf(TEXT("client-%u.json"), FPlatformProcess::GetCurrentProcessId()));
}

bool FSkarvelProfile::Save() const
{
	// A text that failed to print must not replace the file with nothing.
	FString Text;
	return bEnabled && PrettyText(Data, Text) && AtomicPrivateWrite(ProfilePath, Text);
}

void FSkarvelProfile::WriteStatus(bool bSafe, bool bBusy)
{
	if (!bEnabled)
	{
		return;
	}
	const FString Target = BundleOfExecutable();
	if (!Target.EndsWith(TEXT(".app"), ESearchCase::IgnoreCase))
	{
		return;
	}
	const TSharedPtr<FJsonObject> Status = MakeShared<FJsonObject>();
	Status->SetNumberField(TEXT("pid"), FPlatformProcess::GetCurrentProcessId());
	Status->SetStringField(TEXT("target"), Target);
	Status->SetNumberField(TEXT("build"), double(Build));
	Status->SetStringField(TEXT("profile"), ProfileName);
	Status->SetBoolField(TEXT("safe"), bSafe);
	Status->SetBoolField(TEXT("busy"), bBusy);
	Status->SetNumberField(TEXT("time"), double(FDateTime::UtcNow().ToUnixTimestamp()));
	FString Text;
	if (PrettyText(Status, Text))
	{
		AtomicPrivateWrite(StatusPath, Text);
	}
	if (!bJobAcked && Build > 0)
	{
		bJobAcked = AcknowledgeJob(Directory, Build);
	}
}

void FSkarvelProfile::RemoveStatus() const
{
	if (bEnabled)
	{
		IFileManager::Get().Delete(*StatusPath);
	}
}
