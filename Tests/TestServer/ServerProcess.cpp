/*
 * Spawns the test server, reads its port through a pipe and stops it again, and also runs other
 * programs to completion. Start and RunProgram share ArgvOf for the argument vector; Stop and
 * RunProgram share WaitFor, which polls for the exit and kills the process at the timeout. The
 * destructor stops a server still running.
 */
#include "ServerProcess.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
constexpr int StartTimeoutMs = 10000;
constexpr auto StopTimeout = std::chrono::seconds(10);

// The pointers lead into Args, which must stay unchanged until the spawn call is done.
std::vector<char*> ArgvOf(std::vector<std::string>& Args)
{
	std::vector<char*> Argv;
	for (std::string& Arg : Args)
	{
		Argv.push_back(Arg.data());
	}
	Argv.push_back(nullptr);
	return Argv;
}

// The first line written to Fd, or empty after the timeout or end of file.
std::string ReadFirstLine(int Fd)
{
	std::string Line;
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StartTimeoutMs);
	while (std::chrono::steady_clock::now() < Deadline)
	{
		pollfd Poll{Fd, POLLIN, 0};
		// Waits in slices of 100 ms, so that the loop looks at the deadline about ten times a
		// second.
		if (poll(&Poll, 1, 100) <= 0)
		{
			continue;
		}
		char C = 0;
		if (read(Fd, &C, 1) != 1)
		{
			return {};
		}
		if (C == '\n')
		{
			return Line;
		}
		Line += C;
	}
	return {};
}

// Gives -1 both for a death by signal and for a timeout; an exit with status 3 gives 3.
int WaitFor(pid_t Pid, std::chrono::steady_clock::duration Timeout)
{
	const auto Deadline = std::chrono::steady_clock::now() + Timeout;
	int Status = 0;
	while (std::chrono::steady_clock::now() < Deadline)
	{
		if (waitpid(Pid, &Status, WNOHANG) == Pid)
		{
			return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	kill(Pid, SIGKILL);
	waitpid(Pid, &Status, 0);
	return -1;
}
}

FServerProcess::~FServerProcess()
{
	Stop();
}

bool FServerProcess::Start(const std::vector<std::string>& Args)
{
	int Pipe[2];
	if (pipe(Pipe) != 0)
	{
		return false;
	}
	std::vector<std::string> Command = {VELMORA_TEST_SERVER, "--port", "0"};
	Command.insert(Command.end(), Args.begin(), Args.end());
	std::vector<char*> Argv = ArgvOf(Command);
	posix_spawn_file_actions_t Actions;
	posix_spawn_file_actions_init(&Actions);
	// The duplicate must come before the closes, which drop the child's copies of both pipe ends.
	posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
	posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
	posix_spawn_file_actions_addclose(&Actions, Pipe[1]);
	const int Result = posix_spawn(&Pid, Argv[0], &Actions, nullptr, Argv.data(), environ);
	posix_spawn_file_actions_destroy(&Actions);
	// If the parent kept the write end too, an early exit of the server would not end the read.
	close(Pipe[1]);
	if (Result != 0)
	{
		Pid = -1;
		close(Pipe[0]);
		return false;
	}
	const std::string Line = ReadFirstLine(Pipe[0]);
	close(Pipe[0]);
	const int Port = Line.empty() ? 0 : std::atoi(Line.c_str());
	// Keeps 1 to 65535; 0 stands for no usable port.
	ServerPort = static_cast<uint16_t>(Port > 0 && Port < 65536 ? Port : 0);
	return ServerPort != 0;
}

int FServerProcess::Stop()
{
	if (Pid <= 0)
	{
		return -1;
	}
	kill(Pid, SIGTERM);
	const int Status = WaitFor(Pid, StopTimeout);
	Pid = -1;
	return Status;
}

int RunProgram(const std::vector<std::string>& Args)
{
	std::vector<std::string> Copy = Args;
	std::vector<char*> Argv = ArgvOf(Copy);
	pid_t Child = -1;
	if (posix_spawnp(&Child, Argv[0], nullptr, nullptr, Argv.data(), environ) != 0)
	{
		return -1;
	}
	return WaitFor(Child, std::chrono::seconds(60));
}
