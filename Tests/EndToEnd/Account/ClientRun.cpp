/*
 * Runs the client as a child process in a temporary folder that lives as long as the object. The
 * constructor makes the folders, a test may then plant a profile, and Run builds the environment,
 * spawns the client, waits for it and keeps its output for Log. A further Run uses the same
 * folders, so it finds the profile the last one left, but starts the log anew.
 */
#include "ClientRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace
{
// Wall-clock limit for a whole run, whatever number of seconds the client was asked to play.
constexpr auto KillAfter = std::chrono::seconds(60);

// The game's variables and the trust settings never leak in from the test's own environment.
bool IsGameVariable(const std::string& Entry)
{
	// The equals sign limits an entry to that exact name, so HOMEPAGE=x stays; "SKARVEL_" has none
	// and covers the whole family.
	for (const char* Prefix : {"SKARVEL_", "HOME=", "SSL_CERT_FILE=", "CURL_CA_BUNDLE="})
	{
		if (Entry.rfind(Prefix, 0) == 0)
		{
			return true;
		}
	}
	return false;
}

// Gives the exit code, or -1 if a signal ended the child or the time ran out.
int WaitFor(pid_t Child)
{
	const auto Deadline = std::chrono::steady_clock::now() + KillAfter;
	int Status = 0;
	while (waitpid(Child, &Status, WNOHANG) != Child)
	{
		if (std::chrono::steady_clock::now() > Deadline)
		{
			kill(Child, SIGKILL);
			// Collects the killed child, which would otherwise remain as a zombie.
			waitpid(Child, &Status, 0);
			return -1;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}
} // namespace

FClientRun::FClientRun()
{
	std::string Template = (std::filesystem::temp_directory_path() / "velmora-e2e-account-XXXXXX").string();
	// mkdtemp replaces the X characters in the string's own buffer; on failure Folder stays empty,
	// which Root reports.
	if (mkdtemp(Template.data()))
	{
		Folder = Template;
		for (const char* Name : {"/profile", "/home", "/work"})
		{
			std::filesystem::create_directories(Folder + Name);
		}
	}
}

FClientRun::~FClientRun()
{
	std::error_code Ignored;
	if (!Folder.empty())
	{
		// The error_code overload reports a failed removal without throwing out of the destructor.
		std::filesystem::remove_all(Folder, Ignored);
	}
}

void FClientRun::PlantProfile(const std::string& Json) const
{
	// The temporary stream closes at the end of this statement, so the text is on file before the
	// client starts.
	std::ofstream(ProfileFile(), std::ios::binary) << Json;
	chmod(ProfileFile().c_str(), 0600);
}

int FClientRun::Run(int Seconds, const FVariables& Variables)
{
	std::vector<std::string> Environment;
	for (char** Entry = environ; *Entry; ++Entry)
	{
		if (!IsGameVariable(*Entry))
		{
			Environment.emplace_back(*Entry);
		}
	}
	Environment.push_back("HOME=" + Folder + "/home");
	Environment.push_back("SKARVEL_PROFILE_TEST_ROOT=" + ProfileFolder());
	for (const auto& [Name, Value] : Variables)
	{
		Environment.push_back(Name + "=" + Value);
	}
	std::vector<std::string> Arguments = {VELMORA_CLIENT_PROGRAM, "-VelmoraHeadless",
										  "-VelmoraSeconds=" + std::to_string(Seconds), "-VelmoraMaxFPS=60"};
	// The pointers lead into the strings' own buffers, so Arguments and Environment must not
	// change from here until the spawn.
	std::vector<char*> Argv;
	for (std::string& Argument : Arguments)
	{
		Argv.push_back(Argument.data());
	}
	Argv.push_back(nullptr);
	std::vector<char*> Envp;
	for (std::string& Entry : Environment)
	{
		Envp.push_back(Entry.data());
	}
	Envp.push_back(nullptr);

	const std::string LogFile = Folder + "/client.log";
	posix_spawn_file_actions_t Actions;
	posix_spawn_file_actions_init(&Actions);
	posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
	posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, LogFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
	// Has to follow the opening of standard output: both streams then share one file position and
	// do not overwrite each other.
	posix_spawn_file_actions_adddup2(&Actions, STDOUT_FILENO, STDERR_FILENO);
	posix_spawn_file_actions_addchdir_np(&Actions, (Folder + "/work").c_str());
	pid_t Child = -1;
	const bool bStarted = posix_spawn(&Child, Argv[0], &Actions, nullptr, Argv.data(), Envp.data()) == 0;
	posix_spawn_file_actions_destroy(&Actions);
	const int Status = bStarted ? WaitFor(Child) : -1;
	std::stringstream Text;
	// Read only after the child has ended; an empty or missing log leaves Output empty.
	Text << std::ifstream(LogFile, std::ios::binary).rdbuf();
	Output = Text.str();
	return Status;
}
