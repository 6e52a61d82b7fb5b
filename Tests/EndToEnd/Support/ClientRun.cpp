/*
 * Runs the built client as a child process in the folder the constructor prepared and returns its
 * exit status and log. Run filters the environment, starts the child, waits for it under a time
 * limit and reads the log file afterwards, so Logged and Count see the text as the run left it.
 * The folder outlives a run, so profile and home carry over to the next one on the same object.
 */
#include "ClientRun.h"

#include "ChildProcess.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

extern char** environ;

namespace
{
// Beyond the frames asked for: start-up and shutdown under the sanitizers.
constexpr double GraceSeconds = 60.0;

// The game's variables and the trust settings never leak in from the test's own environment.
bool IsKeptOut(const std::string& Entry)
{
	for (const char* Prefix : {"SKARVEL_", "HOME=", "SSL_CERT_FILE=", "CURL_CA_BUNDLE="})
	{
		// A search limited to position 0 is a prefix test. The "=" keeps a name such as
		// HOMEBREW_PREFIX from matching "HOME=".
		if (Entry.rfind(Prefix, 0) == 0)
		{
			return true;
		}
	}
	return false;
}

std::vector<std::string> ChildEnvironment(const std::string& Home, const FClientVariables& Variables)
{
	std::vector<std::string> Entries;
	for (char** Entry = environ; *Entry; ++Entry)
	{
		if (!IsKeptOut(*Entry))
		{
			Entries.emplace_back(*Entry);
		}
	}
	Entries.push_back("HOME=" + Home);
	for (const auto& [Name, Value] : Variables)
	{
		// The filter covers inherited entries alone, so a test can still pass SKARVEL_ or trust
		// variables here.
		Entries.push_back(Name + "=" + Value);
	}
	return Entries;
}

std::string ReadFile(const std::string& Path)
{
	std::ifstream File(Path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
}
} // namespace

int FClientResult::Count(const std::string& Text) const
{
	int Found = 0;
	for (size_t At = Log.find(Text); At != std::string::npos; At = Log.find(Text, At + 1))
	{
		++Found;
	}
	return Found;
}

FClientRun::FClientRun()
{
	// With an empty root the paths would become "/profile", "/home" and "/work" on the real file
	// system.
	if (!Root().empty())
	{
		for (const char* Name : {"/profile", "/home", "/work"})
		{
			std::filesystem::create_directories(Root() + Name);
		}
	}
}

void FClientRun::PlantProfile(const std::string& Json) const
{
	std::ofstream(ProfileFile(), std::ios::binary) << Json;
	chmod(ProfileFile().c_str(), 0600);
}

FClientResult FClientRun::Run(const FClientVariables& Variables, double Seconds, const std::vector<std::string>& Switches) const
{
	std::vector<std::string> Arguments
		= {VELMORA_CLIENT_PROGRAM, "-VelmoraHeadless", "-VelmoraMaxFPS=60", "-VelmoraSeconds=" + std::to_string(Seconds)};
	Arguments.insert(Arguments.end(), Switches.begin(), Switches.end());
	FChildSetup Setup;
	Setup.Environment = ChildEnvironment(Root() + "/home", Variables);
	Setup.WorkFolder = Root() + "/work";
	Setup.OutputFile = Root() + "/client.log";

	FClientResult Result;
	const auto Deadline = std::chrono::duration<double>(Seconds + GraceSeconds);
	// Two seconds of frames give a limit of 62 seconds.
	Result.ExitStatus
		= WaitForChild(StartChild(Arguments, Setup), std::chrono::duration_cast<std::chrono::milliseconds>(Deadline));
	Result.Log = ReadFile(Setup.OutputFile);
	return Result;
}
