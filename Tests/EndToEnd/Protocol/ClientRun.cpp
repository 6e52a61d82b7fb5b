/*
 * Starts the client program for a test and gives back its exit status and log, and asks the local
 * test server what it received. RunClient puts together arguments and environment, spawns the
 * child with both output streams in one file and reads that file once the child is gone. The
 * server has to be started first, since the addresses and the recorded entries depend on its port.
 */
#include "ClientRun.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
// Beyond the frames asked for: start-up and shutdown under the sanitizers.
constexpr double GraceSeconds = 20.0;

// A file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& Path)
{
	std::ifstream File(Path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
}

// The caller's environment without what the client would read from it.
std::vector<std::string> ChildEnvironment(const FEnvironment& Extra)
{
	std::vector<std::string> Entries;
	for (char** Entry = environ; *Entry; ++Entry)
	{
		const std::string Text(*Entry);
		if (Text.rfind("SKARVEL_", 0) != 0 && Text.rfind("HOME=", 0) != 0)
		{
			Entries.push_back(Text);
		}
	}
	// Added after the filter, so a game variable or HOME appears only if the caller gives it.
	for (const auto& [Name, Value] : Extra)
	{
		Entries.push_back(Name + "=" + Value);
	}
	return Entries;
}

// The result points into the strings of Texts, which must outlive it and stay unchanged; the null
// at the end is the terminator posix_spawn expects.
std::vector<char*> Pointers(std::vector<std::string>& Texts)
{
	std::vector<char*> Result;
	for (std::string& Text : Texts)
	{
		Result.push_back(Text.data());
	}
	Result.push_back(nullptr);
	return Result;
}

int WaitFor(pid_t Child, double Seconds)
{
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
	int Status = 0;
	while (std::chrono::steady_clock::now() < Deadline)
	{
		if (waitpid(Child, &Status, WNOHANG) == Child)
		{
			// A child ended by a signal gives 128 plus its number, as shells do: an abort, signal
			// 6, gives 134. That keeps a crash apart from the -1 of a run that took too long.
			return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	kill(Child, SIGKILL);
	waitpid(Child, &Status, 0);
	return -1;
}
} // namespace

// Counts places in the text, not whole lines. The search resumes one character after each hit, so
// overlapping hits count: "aa" is found twice in "aaa".
int FClientResult::Count(const std::string& Line) const
{
	int Found = 0;
	for (size_t At = Log.find(Line); At != std::string::npos; At = Log.find(Line, At + 1))
	{
		++Found;
	}
	return Found;
}

// A failed ASSERT only leaves this function; the calling test goes on unless it checks for the
// failure.
void FClientRunTest::StartServer(const std::vector<std::string>& Args)
{
	ASSERT_FALSE(Folder.Path().empty());
	std::vector<std::string> All = {"--tick-ms", "20", "--token", Token};
	All.insert(All.end(), Args.begin(), Args.end());
	ASSERT_TRUE(Server.Start(All));
}

std::string FClientRunTest::ServerAddress() const
{
	return "ws://127.0.0.1:" + std::to_string(Server.Port()) + "/unreal";
}

FEnvironment FClientRunTest::Connecting() const
{
	return {{"SKARVEL_WS_URL", ServerAddress()}, {"SKARVEL_SESSION_TOKEN", Token},
		{"SKARVEL_PROFILE_TEST_ROOT", Folder.Path() + "/profile"}};
}

FClientResult FClientRunTest::RunClient(const FEnvironment& Environment, double Seconds, const std::vector<std::string>& Args) const
{
	const std::string Work = Folder.Path() + "/work";
	const std::string LogPath = Folder.Path() + "/client.log";
	// Both folders must exist before the spawn: the change into the working folder is part of it
	// and would make it fail.
	std::filesystem::create_directories(Work);
	std::filesystem::create_directories(Folder.Path() + "/home");

	// to_string writes a double with six decimals, so 0.5 becomes "0.500000".
	std::vector<std::string> Argv = {VELMORA_CLIENT_PROGRAM, "-VelmoraHeadless", "-VelmoraMaxFPS=60",
		"-VelmoraSeconds=" + std::to_string(Seconds)};
	Argv.insert(Argv.end(), Args.begin(), Args.end());
	FEnvironment Extra = Environment;
	Extra.emplace_back("HOME", Folder.Path() + "/home");
	std::vector<std::string> Envp = ChildEnvironment(Extra);
	// Taken only now that Argv and Envp are complete, since a later insertion could move the
	// strings.
	std::vector<char*> ArgvPointers = Pointers(Argv);
	std::vector<char*> EnvpPointers = Pointers(Envp);

	FClientResult Result;
	const int Output = open(LogPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
	if (Output < 0)
	{
		return Result;
	}
	posix_spawn_file_actions_t Actions;
	posix_spawn_file_actions_init(&Actions);
	posix_spawn_file_actions_addchdir_np(&Actions, Work.c_str());
	// Both streams become copies of one descriptor and share its file position, so their lines
	// follow each other in the log.
	posix_spawn_file_actions_adddup2(&Actions, Output, STDOUT_FILENO);
	posix_spawn_file_actions_adddup2(&Actions, Output, STDERR_FILENO);
	pid_t Child = -1;
	const int Spawned = posix_spawn(&Child, ArgvPointers[0], &Actions, nullptr, ArgvPointers.data(), EnvpPointers.data());
	posix_spawn_file_actions_destroy(&Actions);
	// Closes only the test's own descriptor; the child keeps writing through its copies.
	close(Output);
	if (Spawned == 0)
	{
		// A run of 0.5 seconds may thus take up to 20.5 before it is killed.
		Result.ExitStatus = WaitFor(Child, Seconds + GraceSeconds);
	}
	// If the spawn failed, this is empty and not an earlier run's log, because opening the file
	// truncated it.
	Result.Log = ReadFile(LogPath);
	return Result;
}

FJson FClientRunTest::Recorded() const
{
	return HttpRequest(Server.Port(), "GET", "/test/recorded").Json()["recorded"];
}

std::vector<FJson> FClientRunTest::RecordedOf(const std::string& What) const
{
	std::vector<FJson> Entries;
	for (const FJson& Entry : Recorded())
	{
		// An entry without "what" counts as the empty kind instead of throwing.
		if (Entry.value("what", "") == What)
		{
			Entries.push_back(Entry);
		}
	}
	return Entries;
}

std::vector<FJson> FClientRunTest::AwaitRecorded(const std::string& What) const
{
	// Up to 100 tries with 20 ms between them, about two seconds. The server may note something,
	// such as a closed connection, only after the client has exited; an empty result means it did
	// not come in time.
	for (int Attempt = 0; Attempt < 100; ++Attempt)
	{
		std::vector<FJson> Entries = RecordedOf(What);
		if (!Entries.empty())
		{
			return Entries;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	return {};
}

void FClientRunTest::SetScenario(const FJson& Scenario) const
{
	// Any answer but 200 fails the test here, so a scenario the server refused is not mistaken for
	// a fault in the client.
	ASSERT_EQ(HttpRequest(Server.Port(), "POST", "/test/scenario", Scenario.dump()).Status, 200);
}
