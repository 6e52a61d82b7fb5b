// The client program without token and server: it waits for a login, keeps
// running until its limit or an exit request, ends play cleanly and writes
// nothing outside its profile folder. It runs from an application bundle laid
// out in the test folder, so that it publishes its status file.

#include "ChildProcess.h"
#include "ModuleTestFolder.h"

#include "Core/Async/TaskGraph.h"
#include "Core/HAL/FileManager.h"
#include "Core/HAL/PlatformMisc.h"
#include "Core/HAL/PlatformProcess.h"
#include "Core/Log.h"
#include "Core/Misc/FileHelper.h"
#include "Core/Misc/Paths.h"
#include "ExactText.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"
#include "Launch/Launch.h"
#include "Native/NativeMouseMonitor.h"

#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{
class FModuleProgramTest : public FModuleTest
{
protected:
	FString Bundle() const { return Root / TEXT("Velmora.app"); }
	FString Executable() const { return Bundle() / TEXT("Contents/MacOS/Velmora"); }
	FString WorkFolder() const { return Root / TEXT("work"); }
	FString LogFile() const { return Root / TEXT("client.log"); }
	FString StatusFile(uint32 ProcessId) const { return Folder / FString::Printf(TEXT("updates/client-%u.json"), ProcessId); }

	// The built program, placed in the bundle (a hard link where the file system allows).
	void LayOutBundle() const
	{
		const std::filesystem::path Target(Executable().ToUtf8());
		std::filesystem::create_directories(Target.parent_path());
		std::error_code Error;
		std::filesystem::create_hard_link(VELMORA_CLIENT_PROGRAM, Target, Error);
		if (Error)
		{
			std::filesystem::copy_file(VELMORA_CLIENT_PROGRAM, Target);
		}
	}

	// Started in its own working folder with its output in the log file.
	pid_t Start(std::vector<std::string> Arguments) const
	{
		std::filesystem::create_directories(WorkFolder().ToUtf8());
		Arguments.insert(Arguments.begin(), Executable().ToUtf8());
		FChildSetup Setup;
		Setup.WorkFolder = WorkFolder().ToUtf8();
		Setup.OutputFile = LogFile().ToUtf8();
		return StartChild(Arguments, Setup);
	}

	// The status file as the running program published it; null if it never did.
	TSharedPtr<FJsonObject> StatusWhileRunning(pid_t Child) const
	{
		const FString Path = StatusFile(uint32(Child));
		for (int32 Attempt = 0; Attempt < 1500; ++Attempt)
		{
			FString Text;
			TSharedPtr<FJsonObject> Status;
			if (FFileHelper::LoadFileToString(Text, *Path)
				&& FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Status))
			{
				return Status;
			}
			if (waitpid(Child, nullptr, WNOHANG) == Child)
			{
				return nullptr;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		return nullptr;
	}
};
} // namespace

TEST_F(FModuleProgramTest, HeadlessRunWithoutTokenWaitsForLoginAndWritesOnlyItsProfileFolder)
{
	LayOutBundle();
	// The update check of a bundled start goes to a local address where nothing listens.
	SetEnv(TEXT("SKARVEL_UPDATE_TEST_URL"), TEXT("http://127.0.0.1:9/"));
	const pid_t Child = Start({"-VelmoraHeadless", "-VelmoraSeconds=2"});
	ASSERT_GT(Child, 0);
	const TSharedPtr<FJsonObject> Status = StatusWhileRunning(Child);
	const int32 ExitStatus = WaitForChild(Child, std::chrono::seconds(60));
	const FString Log = [this] {
		FString Text;
		FFileHelper::LoadFileToString(Text, *LogFile());
		return Text;
	}();

	EXPECT_EQ(ExitStatus, 0) << Log.ToUtf8();
	ASSERT_TRUE(Status) << "the waiting client publishes its status\n" << Log.ToUtf8();
	EXPECT_TRUE(Status->GetBoolField(TEXT("safe"))) << "not joined, busy or connecting: waiting for the login";
	EXPECT_FALSE(Status->GetBoolField(TEXT("busy")));
	EXPECT_TEXT_EQ(Status->GetStringField(TEXT("target")), Bundle());
	EXPECT_TRUE(Log.Contains(TEXT("VELMORA_LOOP_STARTED target=Velmora"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Log.Contains(TEXT("exit_status=0"), ESearchCase::CaseSensitive));
	EXPECT_FALSE(Log.Contains(TEXT("SKARVEL_NETWORK_PROBE_TIMEOUT")));
	EXPECT_TRUE(
		Log.Contains(TEXT("SKARVEL_UPDATE_STOP Updateprüfung derzeit nicht erreichbar. Vorhandene Version wird gestartet."),
			ESearchCase::CaseSensitive));

	EXPECT_FALSE(FPaths::FileExists(StatusFile(uint32(Child)))) << "end of play removes it";
	EXPECT_TEXT_EQ(
		FolderEntries(Root), (TArray<FString>{TEXT("Velmora.app"), TEXT("client.log"), TEXT("profile"), TEXT("work")}));
	EXPECT_TEXT_EQ(FolderEntries(Folder), (TArray<FString>{TEXT("updates")}));
	EXPECT_TEXT_EQ(FolderEntries(Folder / TEXT("updates")), TArray<FString>{TEXT("jobs")}) << "only the check's job folder";
	EXPECT_TRUE(FolderEntries(WorkFolder()).IsEmpty());
	EXPECT_TRUE(FolderEntries(Root / TEXT("home")).IsEmpty());
}

TEST_F(FModuleProgramTest, ExitRequestEndsPlayAndTheModuleCleanly)
{
	FPlatformProcess::SetExecutablePathForTesting(Executable());
	SetEnv(TEXT("SKARVEL_INPUT_DIAGNOSTICS"), TEXT("1"));
	SetEnv(TEXT("SKARVEL_UPDATE_TEST_URL"), TEXT("http://127.0.0.1:9/"));
	FGameThreadTasks::Post([] { FPlatformMisc::RequestExit(false); });
	std::string Arguments[] = {"Velmora", "-VelmoraFixedStep=0.1", "-VelmoraFrames=100"};
	char* ArgV[] = {Arguments[0].data(), Arguments[1].data(), Arguments[2].data()};

	FLogCapture Log;
	EXPECT_EQ(VelmoraMain(3, ArgV), 0);
	EXPECT_TRUE(Log.Contains(TEXT("VELMORA_LOOP_ENDED frames=1 exit_status=0")));
	EXPECT_EQ(FolderEntries(Folder / TEXT("updates")), TArray<FString>{TEXT("jobs")})
		<< "the status file of the one frame is gone again; the update check's job folder stays";
	EXPECT_TRUE(FPaths::DirectoryExists(Folder / TEXT("updates")));
	EXPECT_EQ(FNativeMouseMonitor::NumInstalled(), 0) << "the module's shut-down removed its monitor";
}
