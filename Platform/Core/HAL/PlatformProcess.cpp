#include "Core/HAL/PlatformProcess.h"
#include "Core/HAL/PlatformMisc.h"
#include "Core/Misc/Parse.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pwd.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
std::mutex GLock;
std::vector<std::pair<FString, FString>> GStandIns;
FString GExecutableOverride;

// The macOS tools that Linux lacks; one program of ours stands in for all of
// them and tells them apart by the name it was started under.
constexpr const TCHAR* MacTools[]
	= {TEXT("/usr/bin/ditto"), TEXT("/usr/bin/codesign"), TEXT("/usr/bin/lipo"), TEXT("/usr/libexec/PlistBuddy")};
constexpr const TCHAR* MacToolsProgram = TEXT("VelmoraMacTools");

bool IsMacTool(const FString& Tool)
{
	for (const TCHAR* Known : MacTools)
	{
		if (Tool.Equals(Known, ESearchCase::CaseSensitive)) return true;
	}
	return false;
}

bool IsExecutableFile(const FString& Path)
{
	const std::string Native = Path.ToUtf8();
	return access(Native.c_str(), X_OK) == 0;
}

// Beside the client program first, then in the build's tool folder; empty
// when neither holds it, so the step fails instead of running something else.
FString DefaultMacTools()
{
	const FString Executable = FPlatformProcess::ExecutablePath();
	int32 Slash = INDEX_NONE;
	if (Executable.FindLastChar(u'/', Slash))
	{
		const FString Beside = Executable.Left(Slash + 1) + MacToolsProgram;
		if (IsExecutableFile(Beside)) return Beside;
	}
#ifdef VELMORA_TOOL_DIR
	const FString Built = FString(VELMORA_TOOL_DIR) + TEXT("/") + MacToolsProgram;
	if (IsExecutableFile(Built)) return Built;
#endif
	return FString();
}

// Everything the child needs, built before the fork: after it only
// async-signal-safe calls are allowed.
struct FLaunch
{
	std::string Path;
	std::vector<std::string> Args;
	// Points into the strings of Args, so it is filled only after Args is complete; a later
	// push_back could move them. execv needs the closing null.
	std::vector<char*> ArgV;
};

bool Prepare(const TCHAR* Url, const TCHAR* Params, FLaunch& Out)
{
	const FString Tool(Url);
	if (Tool.IsEmpty()) return false;
	FString Program = Tool;
	bool bStandIn = false;
	{
		// The lock ends with this block because DefaultMacTools calls ExecutablePath, which takes
		// GLock again; still holding it would deadlock.
		const std::lock_guard<std::mutex> Lock(GLock);
		for (const auto& [From, To] : GStandIns)
		{
			if (From.Equals(Tool, ESearchCase::CaseSensitive))
			{
				Program = To;
				bStandIn = true;
			}
		}
	}
	if (!bStandIn && IsMacTool(Tool))
	{
		Program = DefaultMacTools();
		if (Program.IsEmpty()) return false;
	}
	Out.Path = Program.ToUtf8();
	Out.Args.push_back(Tool.ToUtf8());
	for (const FString& Word : FParse::SplitArguments(Params)) Out.Args.push_back(Word.ToUtf8());
	for (std::string& Arg : Out.Args) Out.ArgV.push_back(Arg.data());
	Out.ArgV.push_back(nullptr);
	return true;
}

// Keeps our descriptors off 0 to 2, which the child's standard streams take.
int Lift(int Descriptor)
{
	// A failed open passes through as -1. Otherwise the duplicate gets the lowest free number from
	// 3 up, and the original is closed even when duplicating failed, so it does not leak.
	if (Descriptor < 0 || Descriptor > 2) return Descriptor;
	const int Moved = fcntl(Descriptor, F_DUPFD_CLOEXEC, 3);
	close(Descriptor);
	return Moved;
}

// After a failure one end may still be open in Ends; callers hand both to CloseAll, which skips
// -1.
bool MakePipe(int (&Ends)[2])
{
	if (pipe2(Ends, O_CLOEXEC) != 0) return false;
	Ends[0] = Lift(Ends[0]);
	Ends[1] = Lift(Ends[1]);
	return Ends[0] >= 0 && Ends[1] >= 0;
}

void CloseAll(std::initializer_list<int> Descriptors)
{
	for (const int Descriptor : Descriptors)
	{
		if (Descriptor >= 0) close(Descriptor);
	}
}

// In the child: wire the streams, drop every other inherited descriptor and
// signal setting, exec. A failed exec reports errno through Report.
[[noreturn]] void ExecChild(const FLaunch& Launch, int In, int Out, int Err, int Report)
{
	// Lift has put the sources at 3 or higher, so filling 0 to 2 cannot overwrite one still
	// needed. The copies lose close-on-exec, which lets the streams survive the exec.
	dup2(In, 0);
	dup2(Out, 1);
	dup2(Err, 2);
	// The report end moves to 3 so that one close_range can drop everything above it.
	// Close-on-exec is set again because dup2 clears it; without it the pipe would stay open while
	// the tool runs and the parent would keep waiting.
	if (Report != 3) dup2(Report, 3);
	fcntl(3, F_SETFD, FD_CLOEXEC);
	close_range(4, ~0U, 0);
	sigset_t None;
	sigemptyset(&None);
	sigprocmask(SIG_SETMASK, &None, nullptr);
	for (int Signal = 1; Signal < NSIG; ++Signal)
	{
		struct sigaction Default
		{
		};
		Default.sa_handler = SIG_DFL;
		sigaction(Signal, &Default, nullptr);
	}
	execv(Launch.Path.c_str(), Launch.ArgV.data());
	const int Error = errno;
	(void)!write(3, &Error, sizeof(Error));
	_exit(127);
}

// True when the report pipe closed without a word: the exec succeeded.
bool ExecSucceeded(int Report)
{
	// The caller must have closed its own write end first, or this read never sees end of file. A
	// failed exec delivers its errno, so Got is then positive.
	int Error = 0;
	ssize_t Got = 0;
	do
	{
		Got = read(Report, &Error, sizeof(Error));
	} while (Got < 0 && errno == EINTR);
	return Got == 0;
}

bool WaitFor(pid_t Child, int& OutStatus)
{
	pid_t Done = 0;
	do
	{
		Done = waitpid(Child, &OutStatus, 0);
	} while (Done < 0 && errno == EINTR);
	return Done == Child;
}

void DrainOutputs(int Out, int Err, std::string& OutText, std::string& ErrText)
{
	// Watches both pipes at once: a tool that fills one while we block on the other would hang.
	pollfd Watched[2] = {{Out, POLLIN, 0}, {Err, POLLIN, 0}};
	std::string* Sinks[2] = {&OutText, &ErrText};
	int Open = 2;
	while (Open > 0)
	{
		if (poll(Watched, 2, -1) < 0)
		{
			if (errno == EINTR) continue;
			return;
		}
		for (int Index = 0; Index < 2; ++Index)
		{
			if (Watched[Index].fd < 0 || Watched[Index].revents == 0) continue;
			char Buffer[16384];
			const ssize_t Got = read(Watched[Index].fd, Buffer, sizeof(Buffer));
			if (Got > 0)
			{
				Sinks[Index]->append(Buffer, size_t(Got));
			}
			else if (Got == 0 || errno != EINTR)
			{
				// End of file or a real error retires the stream; poll skips negative descriptors.
				Watched[Index].fd = -1;
				--Open;
			}
		}
	}
}

int32 ReturnCodeOf(int Status)
{
	// Exit code 3 gives 3; death by SIGKILL (9) gives 137.
	if (WIFEXITED(Status)) return WEXITSTATUS(Status);
	if (WIFSIGNALED(Status)) return 128 + WTERMSIG(Status);
	return -1;
}
} // namespace

uint32 FPlatformProcess::GetCurrentProcessId()
{
	return uint32(getpid());
}

FString FPlatformProcess::ExecutablePath()
{
	{
		const std::lock_guard<std::mutex> Lock(GLock);
		if (!GExecutableOverride.IsEmpty()) return GExecutableOverride;
	}
	char Buffer[4096];
	// readlink adds no terminator and truncates silently, so a result that fills the whole buffer
	// counts as failure and gives the empty text.
	const ssize_t Length = readlink("/proc/self/exe", Buffer, sizeof(Buffer));
	return Length > 0 && size_t(Length) < sizeof(Buffer) ? FString(std::string(Buffer, size_t(Length))) : FString();
}

void FPlatformProcess::SetExecutablePathForTesting(const FString& Path)
{
	const std::lock_guard<std::mutex> Lock(GLock);
	GExecutableOverride = Path;
}

FString FPlatformProcess::UserHomeDir()
{
	const FString Home = FPlatformMisc::GetEnvironmentVariable(TEXT("HOME"));
	if (!Home.IsEmpty()) return Home;
	passwd Entry{};
	passwd* Found = nullptr;
	char Buffer[4096];
	if (getpwuid_r(getuid(), &Entry, Buffer, sizeof(Buffer), &Found) != 0 || !Found || !Found->pw_dir) return FString();
	return FString(Found->pw_dir);
}

void FPlatformProcess::Sleep(float Seconds)
{
	if (!(Seconds > 0)) return;
	const double Clamped = Seconds < 1e6f ? double(Seconds) : 1e6;
	// 1.25 gives 1 second and 250,000,000 nanoseconds. After a signal, nanosleep leaves the
	// remaining time in Left, so the loop sleeps only the rest.
	timespec Left{time_t(Clamped), long((Clamped - double(time_t(Clamped))) * 1e9)};
	while (nanosleep(&Left, &Left) != 0 && errno == EINTR)
	{
	}
}

bool FPlatformProcess::ExecProcess(
	const TCHAR* Url, const TCHAR* Params, int32* OutReturnCode, FString* OutStdOut, FString* OutStdErr)
{
	if (OutReturnCode) *OutReturnCode = -1;
	FLaunch Launch;
	if (!Prepare(Url, Params, Launch)) return false;

	int OutPipe[2] = {-1, -1};
	int ErrPipe[2] = {-1, -1};
	int Report[2] = {-1, -1};
	const int In = Lift(open("/dev/null", O_RDONLY | O_CLOEXEC));
	if (In < 0 || !MakePipe(OutPipe) || !MakePipe(ErrPipe) || !MakePipe(Report))
	{
		CloseAll({In, OutPipe[0], OutPipe[1], ErrPipe[0], ErrPipe[1], Report[0], Report[1]});
		return false;
	}
	const pid_t Child = fork();
	if (Child == 0) ExecChild(Launch, In, OutPipe[1], ErrPipe[1], Report[1]);
	// The child's ends must close here: while we hold a write end, neither ExecSucceeded nor
	// DrainOutputs would see end of file.
	CloseAll({In, OutPipe[1], ErrPipe[1], Report[1]});
	const bool bStarted = Child > 0 && ExecSucceeded(Report[0]);
	close(Report[0]);

	std::string OutText;
	std::string ErrText;
	// Drains before waiting, because a tool blocked on a full pipe never exits.
	if (bStarted) DrainOutputs(OutPipe[0], ErrPipe[0], OutText, ErrText);
	CloseAll({OutPipe[0], ErrPipe[0]});
	int Status = 0;
	const bool bWaited = Child > 0 && WaitFor(Child, Status);
	if (!bStarted || !bWaited) return false;

	if (OutReturnCode) *OutReturnCode = ReturnCodeOf(Status);
	if (OutStdOut) *OutStdOut = FString(OutText);
	if (OutStdErr) *OutStdErr = FString(ErrText);
	return true;
}

bool FPlatformProcess::LaunchDetached(const TCHAR* Url, const TCHAR* Params)
{
	FLaunch Launch;
	if (!Prepare(Url, Params, Launch)) return false;

	int Report[2] = {-1, -1};
	const int Null = Lift(open("/dev/null", O_RDWR | O_CLOEXEC));
	if (Null < 0 || !MakePipe(Report))
	{
		CloseAll({Null, Report[0], Report[1]});
		return false;
	}
	// Fork twice: the middle process leads the new session and ends at once, so
	// the tool is nobody's child here and never lingers as a zombie.
	const pid_t Middle = fork();
	if (Middle == 0)
	{
		setsid();
		const pid_t Tool = fork();
		if (Tool == 0) ExecChild(Launch, Null, Null, Null, Report[1]);
		if (Tool < 0)
		{
			const int Error = errno;
			(void)!write(Report[1], &Error, sizeof(Error));
		}
		_exit(0);
	}
	CloseAll({Null, Report[1]});
	int Status = 0;
	// Once Middle has ended, its copy of the report's write end is gone, so the read below ends at
	// the tool's exec or its failure.
	const bool bForked = Middle > 0 && WaitFor(Middle, Status);
	const bool bStarted = bForked && ExecSucceeded(Report[0]);
	close(Report[0]);
	return bStarted;
}

void FPlatformProcess::SetToolStandIn(const FString& ToolPath, const FString& Replacement)
{
	const std::lock_guard<std::mutex> Lock(GLock);
	for (auto& [From, To] : GStandIns)
	{
		if (From.Equals(ToolPath, ESearchCase::CaseSensitive))
		{
			To = Replacement;
			return;
		}
	}
	GStandIns.emplace_back(ToolPath, Replacement);
}

void FPlatformProcess::ClearToolStandIns()
{
	const std::lock_guard<std::mutex> Lock(GLock);
	GStandIns.clear();
}
