/*
 * Spawns the test server with its standard output on a pipe and learns its port from the first
 * line. Start keeps the pipe's read end in Output and the process in Pid; Stop releases both, and
 * the destructor calls it too. When Start fails for want of a port, Pid stays set, so Stop still
 * ends the child.
 */
#include "ServerProcess.h"

#include "ChildProcess.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

extern char** environ;

namespace
{
constexpr auto StartTimeout = std::chrono::seconds(10);
constexpr auto StopTimeout = std::chrono::seconds(10);

// The first line written to Fd, or empty after the timeout or end of file.
std::string ReadFirstLine(int Fd)
{
	std::string Line;
	const auto Deadline = std::chrono::steady_clock::now() + StartTimeout;
	while (std::chrono::steady_clock::now() < Deadline)
	{
		pollfd Poll{Fd, POLLIN, 0};
		if (poll(&Poll, 1, 100) <= 0)
		{
			continue;
		}
		char C = 0;
		// One byte at a time, so nothing past the newline is taken from the pipe.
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
} // namespace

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
	std::vector<char*> Argv = ExecVector(Command);
	posix_spawn_file_actions_t Actions;
	posix_spawn_file_actions_init(&Actions);
	posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
	posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
	posix_spawn_file_actions_addclose(&Actions, Pipe[1]);
	const int Result = posix_spawn(&Pid, Argv[0], &Actions, nullptr, Argv.data(), environ);
	posix_spawn_file_actions_destroy(&Actions);
	// With the parent's write end open, a server that exits early would never show as end of file.
	close(Pipe[1]);
	Output = Pipe[0];
	if (Result != 0)
	{
		Pid = -1;
		return false;
	}
	const std::string Line = ReadFirstLine(Output);
	const int Port = Line.empty() ? 0 : std::atoi(Line.c_str());
	// Values out of range, such as 70000, become 0, which Start reports as failure.
	ServerPort = static_cast<uint16_t>(Port > 0 && Port < 65536 ? Port : 0);
	return ServerPort != 0;
}

std::string FServerProcess::Url(const std::string& Scheme, const std::string& PathAndQuery) const
{
	return Scheme + "://127.0.0.1:" + std::to_string(ServerPort) + PathAndQuery;
}

int FServerProcess::Stop()
{
	int Status = -1;
	if (Pid > 0)
	{
		kill(Pid, SIGTERM);
		Status = WaitForChild(Pid, StopTimeout);
		// A second Stop, as from the destructor, must not signal an id the system may have reused.
		Pid = -1;
	}
	if (Output >= 0)
	{
		close(Output);
		Output = -1;
	}
	return Status;
}
