/*
 * Starts a child with posix_spawnp and polls for its end until a deadline. StartChild turns its
 * arguments and environment into null-terminated pointer lists, queues the redirections and
 * returns a process id; WaitForChild takes that id, including the -1 of a failed start, and reaps
 * the child. RunTool chains the two.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

std::vector<char*> ExecVector(std::vector<std::string>& Texts)
{
	std::vector<char*> Pointers;
	for (std::string& Text : Texts)
	{
		// Borrowed pointers: Texts must outlive them, and a later change to a string or to the
		// vector may leave them dangling.
		Pointers.push_back(Text.data());
	}
	Pointers.push_back(nullptr);
	return Pointers;
}

pid_t StartChild(std::vector<std::string> Arguments, const FChildSetup& Setup)
{
	if (Arguments.empty())
	{
		return -1;
	}
	std::vector<std::string> Environment = Setup.Environment.value_or(std::vector<std::string>());
	std::vector<char*> Argv = ExecVector(Arguments);
	std::vector<char*> Envp = ExecVector(Environment);

	posix_spawn_file_actions_t Actions;
	posix_spawn_file_actions_init(&Actions);
	posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
	if (!Setup.OutputFile.empty())
	{
		posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, Setup.OutputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		posix_spawn_file_actions_adddup2(&Actions, STDOUT_FILENO, STDERR_FILENO);
	}
	// File actions run in the order added, so a relative OutputFile is resolved before the folder
	// changes.
	if (!Setup.WorkFolder.empty())
	{
		posix_spawn_file_actions_addchdir_np(&Actions, Setup.WorkFolder.c_str());
	}
	pid_t Child = -1;
	const int Started = posix_spawnp(&Child, Argv[0], &Actions, nullptr, Argv.data(), Setup.Environment ? Envp.data() : environ);
	posix_spawn_file_actions_destroy(&Actions);
	return Started == 0 ? Child : -1;
}

int WaitForChild(pid_t Child, std::chrono::milliseconds Deadline)
{
	if (Child <= 0)
	{
		return -1;
	}
	const auto End = std::chrono::steady_clock::now() + Deadline;
	int Status = 0;
	for (;;)
	{
		const pid_t Ended = waitpid(Child, &Status, WNOHANG);
		if (Ended == Child)
		{
			// A child ended by SIGKILL, signal 9, gives 128 + 9 = 137.
			return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
		}
		if (Ended < 0 && errno != EINTR)
		{
			return -1;
		}
		if (std::chrono::steady_clock::now() >= End)
		{
			kill(Child, SIGKILL);
			// Reaps the killed child, which would otherwise stay a zombie.
			waitpid(Child, &Status, 0);
			return -1;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
}

int RunTool(const std::vector<std::string>& Arguments)
{
	FChildSetup Setup;
	Setup.OutputFile = "/dev/null";
	return WaitForChild(StartChild(Arguments, Setup), std::chrono::seconds(60));
}
