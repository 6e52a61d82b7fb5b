/*
 * Runs the test server as a child process and builds loopback URLs for it. Start launches it,
 * reads the port from the first line of its output and succeeds only with a port other than 0; Url
 * depends on that port. The destructor ends the child and collects its status.
 */
#include "GameServerProcess.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace
{
// Reads up to the first line break, giving up at the deadline.
std::string ReadFirstLine(int Descriptor, std::chrono::milliseconds Deadline)
{
	const auto End = std::chrono::steady_clock::now() + Deadline;
	std::string Line;
	while (std::chrono::steady_clock::now() < End)
	{
		pollfd Poll{Descriptor, POLLIN, 0};
		// Waits at most 100 ms at a time, so the deadline is checked even when the server stays
		// silent.
		if (poll(&Poll, 1, 100) <= 0) continue;
		char C = 0;
		if (read(Descriptor, &C, 1) != 1 || C == '\n') break;
		Line.push_back(C);
	}
	return Line;
}
} // namespace

FGameServerProcess::~FGameServerProcess()
{
	if (Output >= 0) close(Output);
	// Zero or a negative number would make kill signal a whole group of processes.
	if (Pid <= 0) return;
	kill(Pid, SIGTERM);
	// Gives the server about five seconds, 500 times 10 ms, to end by itself before it is killed.
	for (int Attempt = 0; Attempt < 500; ++Attempt)
	{
		if (waitpid(Pid, nullptr, WNOHANG) == Pid) return;
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	kill(Pid, SIGKILL);
	waitpid(Pid, nullptr, 0);
}

bool FGameServerProcess::Start(const std::vector<std::string>& Arguments)
{
	int Pipe[2];
	if (pipe(Pipe) != 0) return false;
	std::vector<std::string> Command{VELMORA_TEST_SERVER, "--port", "0"};
	Command.insert(Command.end(), Arguments.begin(), Arguments.end());
	std::vector<char*> Argv;
	// The pointers lead into Command's strings, so Command must stay unchanged until the spawn.
	for (std::string& Argument : Command) Argv.push_back(Argument.data());
	Argv.push_back(nullptr);

	posix_spawn_file_actions_t Actions;
	posix_spawn_file_actions_init(&Actions);
	posix_spawn_file_actions_adddup2(&Actions, Pipe[1], 1);
	posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
	const bool bStarted = posix_spawn(&Pid, Argv[0], &Actions, nullptr, Argv.data(), environ) == 0;
	posix_spawn_file_actions_destroy(&Actions);
	// With this copy open, the read end would never report end of file if the server died early.
	close(Pipe[1]);
	if (!bStarted) Pid = -1;
	// Kept open while the server runs, so a late write of its own cannot fail.
	Output = Pipe[0];
	const std::string Line = bStarted ? ReadFirstLine(Output, std::chrono::seconds(10)) : std::string();
	Port = std::uint16_t(std::atoi(Line.c_str()));
	return Port != 0;
}

FString FGameServerProcess::Url(const char* Scheme, const char* PathAndQuery) const
{
	return FString(std::string(Scheme) + "://127.0.0.1:" + std::to_string(Port) + PathAndQuery);
}
