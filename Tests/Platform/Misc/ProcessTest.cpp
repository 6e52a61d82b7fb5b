#include "Core/HAL/FileManager.h"
#include "Core/HAL/PlatformProcess.h"
#include "Core/Misc/FileHelper.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// The static string keeps the returned pointer valid after the call.
const TCHAR* Tool()
{
	static const FString Path(MISC_TEST_TOOL);
	return *Path;
}

// Waits for a file another process writes; false after about five seconds.
bool WaitForFile(const FString& Path, FString& OutText)
{
	for (int32 Attempt = 0; Attempt < 500; ++Attempt)
	{
		// The tool renames a finished file into place, so a successful load holds both numbers,
		// never half of them.
		if (FFileHelper::LoadFileToString(OutText, *Path)) return true;
		FPlatformProcess::Sleep(0.01f);
	}
	return false;
}
} // namespace

TEST(MiscProcess, ArgumentStringSplitsByQuotingRulesWithoutAShell)
{
	FTestFolder Folder;
	// This file would appear only if a shell ran one of the touch commands in the arguments.
	const FString Marker = Folder / TEXT("ran");
	const FString Params = FString::Printf(
		TEXT("args plain \"two words\" \"back\\\\slash\" \"quote\\\"inside\" \"$(touch %s)\" `touch %s` '$HOME' a;b \"\""),
		Marker, Marker);
	// The preset is no status the tool can exit with, so a code that was never written would show
	// up.
	int32 Code = -5;
	FString Out;
	FString Err;
	ASSERT_TRUE(FPlatformProcess::ExecProcess(Tool(), *Params, &Code, &Out, &Err));
	EXPECT_EQ(Code, 0);
	// Backticks and single quotes are ordinary characters here, so the unquoted `touch ...` falls
	// into two words at its blank. The double-quoted $(touch ...) stays one word and reaches the
	// tool as text.
	const FString Expected = FString::Printf(
		TEXT("%s\n[plain]\n[two words]\n[back\\slash]\n[quote\"inside]\n[$(touch %s)]\n[`touch]\n[%s`]\n['$HOME']\n[a;b]\n[]\n"),
		FString(Tool()), Marker, Marker);
	EXPECT_EQ(Out.ToUtf8(), Expected.ToUtf8());
	EXPECT_TRUE(Err.IsEmpty());
	EXPECT_FALSE(FPaths::FileExists(Marker));
}

TEST(MiscProcess, ExitStatusAndBothStreamsAreCaptured)
{
	// An exit status has eight bits, which makes 255 the largest one.
	for (const int32 Status : {0, 3, 255})
	{
		int32 Code = -5;
		FString Out;
		FString Err;
		ASSERT_TRUE(FPlatformProcess::ExecProcess(Tool(), *FString::Printf(TEXT("exit %d"), Status), &Code, &Out, &Err));
		EXPECT_EQ(Code, Status);
		EXPECT_EQ(Out.ToUtf8(), "out");
		EXPECT_EQ(Err.ToUtf8(), "err");
	}
	int32 Code = -5;
	EXPECT_TRUE(FPlatformProcess::ExecProcess(Tool(), TEXT("exit 4"), &Code, nullptr, nullptr));
	EXPECT_EQ(Code, 4);
}

TEST(MiscProcess, AToolThatCannotStartIsAFailureValue)
{
	FTestFolder Folder;
	const FString NotExecutable = Folder / TEXT("plain.txt");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("#!/bin/sh\n"), *NotExecutable));
	// In turn: a missing file, a text file not marked executable, an empty path and a folder. Each
	// must fail with code -1 and leave the output text as it was.
	for (const FString& Path : {FString(TEXT("/no/such/tool")), NotExecutable, FString(TEXT("")), Folder.Path()})
	{
		int32 Code = 0;
		FString Out(TEXT("unchanged"));
		EXPECT_FALSE(FPlatformProcess::ExecProcess(*Path, TEXT("x"), &Code, &Out, nullptr)) << Path;
		EXPECT_EQ(Code, -1);
		EXPECT_EQ(Out.ToUtf8(), "unchanged");
		EXPECT_FALSE(FPlatformProcess::LaunchDetached(*Path, TEXT("x"))) << Path;
	}
}

TEST(MiscProcess, StandInTakesThePlaceOfATool)
{
	// A tool path that exists nowhere, like "/usr/bin/ditto" on this OS.
	FTestFolder Folder;
	const FString Ditto = Folder / TEXT("usr/bin/ditto");
	FPlatformProcess::SetToolStandIn(Ditto, Tool());
	int32 Code = -5;
	FString Out;
	EXPECT_TRUE(FPlatformProcess::ExecProcess(*Ditto, TEXT("args -xk \"/a b/c.zip\""), &Code, &Out, nullptr));
	EXPECT_EQ(Code, 0);
	EXPECT_EQ(Out.ToUtf8(), Ditto.ToUtf8() + "\n[-xk]\n[/a b/c.zip]\n");

	FPlatformProcess::ClearToolStandIns();
	EXPECT_FALSE(FPlatformProcess::ExecProcess(*Ditto, TEXT("args"), &Code, &Out, nullptr));
}

TEST(MiscProcess, ToolInheritsNoDescriptorsOfOurs)
{
	FTestFolder Folder;
	// Holds a file open in this process while the tool runs; a leaked descriptor would make the
	// tool print 1 or more instead of 0.
	const std::unique_ptr<FArchive> Open(IFileManager::Get().CreateFileWriter(*(Folder / TEXT("held.txt"))));
	ASSERT_TRUE(Open);
	FString Out;
	ASSERT_TRUE(FPlatformProcess::ExecProcess(Tool(), TEXT("descriptors"), nullptr, &Out, nullptr));
	EXPECT_EQ(Out.ToUtf8(), "0\n");
}

TEST(MiscProcess, DetachedStartRunsInANewSession)
{
	FTestFolder Folder;
	const FString Report = Folder / TEXT("session.txt");
	ASSERT_TRUE(FPlatformProcess::LaunchDetached(Tool(), *FString::Printf(TEXT("session \"%s\""), Report)));

	FString Text;
	ASSERT_TRUE(WaitForFile(Report, Text));
	TArray<FString> Numbers;
	ASSERT_EQ(Text.ParseIntoArray(Numbers, TEXT(" ")), 2);
	const pid_t Session = pid_t(FCString::Atoi(*Numbers[0]));
	EXPECT_NE(Session, getsid(0));
	EXPECT_NE(pid_t(FCString::Atoi(*Numbers[1])), getpid());
	// The tool is nobody's child here: nothing is left for us to reap.
	EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
	// ECHILD means there is no child at all, running or finished; a child still running would have
	// made waitpid return 0.
	EXPECT_EQ(errno, ECHILD);
}

TEST(MiscProcess, ExecutablePathCanBeReplacedForTests)
{
	const FString Real = FPlatformProcess::ExecutablePath();
	EXPECT_FALSE(FPaths::IsRelative(Real));
	EXPECT_TRUE(FPaths::GetCleanFilename(Real).Equals(TEXT("MiscTests"), ESearchCase::CaseSensitive));

	FPlatformProcess::SetExecutablePathForTesting(TEXT("/Applications/Velmora.app/Contents/MacOS/Velmora"));
	EXPECT_EQ(FPlatformProcess::ExecutablePath().ToUtf8(), "/Applications/Velmora.app/Contents/MacOS/Velmora");
	// An empty path takes the replacement away, and the real path is reported again.
	FPlatformProcess::SetExecutablePathForTesting(FString());
	EXPECT_EQ(FPlatformProcess::ExecutablePath().ToUtf8(), Real.ToUtf8());
	EXPECT_EQ(FPlatformProcess::GetCurrentProcessId(), uint32(getpid()));
}
