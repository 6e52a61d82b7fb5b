/*
 * Runs Xvfb as a child process for as long as the object lives. The constructor opens a pipe,
 * spawns the server with the write end as descriptor 3 and waits up to ten seconds for the display
 * number on the read end. A failed step leaves the name empty and stores a reason. The destructor
 * ends the child and reaps it.
 */
#include "XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <vector>

extern char** environ;

namespace
{
// The display number Xvfb writes to its -displayfd, followed by a line break; empty after the deadline.
std::string ReadDisplayNumber(int Fd, std::chrono::milliseconds Deadline)
{
	std::string Text;
	const auto End = std::chrono::steady_clock::now() + Deadline;
	while (Text.find('\n') == std::string::npos)
	{
		// Recomputed on each pass, so input that comes in pieces shares one deadline: after 3 of
		// 10 seconds, poll waits 7000 ms at most.
		const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(End - std::chrono::steady_clock::now());
		if (Left.count() <= 0) return std::string();
		pollfd Poll{Fd, POLLIN, 0};
		if (poll(&Poll, 1, int(Left.count())) <= 0) return std::string();
		char Buffer[32];
		const ssize_t Read = read(Fd, Buffer, sizeof(Buffer));
		// A result of 0 means the write end is closed, as when the server quits early, so the wait
		// ends at once.
		if (Read <= 0) return std::string();
		Text.append(Buffer, size_t(Read));
	}
	return Text.substr(0, Text.find('\n'));
}
} // namespace

FXvfbDisplay::FXvfbDisplay(int Width, int Height)
{
	int Pipe[2];
	if (pipe(Pipe) != 0)
	{
		Reason = "no pipe";
		return;
	}
	std::vector<std::string> Arguments = {"Xvfb", "-displayfd", "3", "-screen", "0",
		std::to_string(Width) + "x" + std::to_string(Height) + "x24", "-nolisten", "tcp", "-noreset"};
	std::vector<char*> Argv;
	// The pointers lead into the strings of Arguments, which must stay unchanged until the spawn
	// call returns.
	for (std::string& Argument : Arguments) Argv.push_back(Argument.data());
	Argv.push_back(nullptr);
	posix_spawn_file_actions_t Actions;
	posix_spawn_file_actions_init(&Actions);
	posix_spawn_file_actions_addopen(&Actions, 0, "/dev/null", O_RDONLY, 0);
	posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0);
	posix_spawn_file_actions_addopen(&Actions, 2, "/dev/null", O_WRONLY, 0);
	// The read end goes first: it may be descriptor 3 itself.
	posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
	posix_spawn_file_actions_adddup2(&Actions, Pipe[1], 3);
	const int Spawned = posix_spawnp(&Server, "Xvfb", &Actions, nullptr, Argv.data(), environ);
	posix_spawn_file_actions_destroy(&Actions);
	// While the parent held this end open, a dying server would not end the read, and the full
	// deadline would pass.
	close(Pipe[1]);
	if (Spawned != 0)
	{
		// Keeps the destructor from signalling a process that was never started.
		Server = -1;
		close(Pipe[0]);
		Reason = "Xvfb is not installed";
		return;
	}
	const std::string Number = ReadDisplayNumber(Pipe[0], std::chrono::seconds(10));
	close(Pipe[0]);
	// The process id stays set on this path, so the destructor still ends a server that runs but
	// did not report properly.
	if (Number.empty() || Number.find_first_not_of("0123456789") != std::string::npos)
	{
		Reason = "Xvfb did not start";
		return;
	}
	DisplayName = ":" + Number;
}

FXvfbDisplay::~FXvfbDisplay()
{
	// A pid of 0 or -1 would make kill signal a whole group of processes.
	if (Server <= 0) return;
	kill(Server, SIGTERM);
	int Status = 0;
	// Waits for the exit, so no zombie process stays behind.
	waitpid(Server, &Status, 0);
}
