#pragma once
// Runs of the built client program, headless and limited in time, in a fresh
// temporary folder that holds its profile folder, its home, its working
// folder and its log. The environment is the test's own without the game's
// variables and the trust settings, plus the ones a test gives.

#include "TempFolder.h"

#include <string>
#include <utility>
#include <vector>

using FClientVariables = std::vector<std::pair<std::string, std::string>>;

struct FClientResult
{
	// 128 + the signal that ended it; -1 when it did not start or had to be killed.
	int ExitStatus = -1;
	// Everything the run wrote to standard output and standard error.
	std::string Log;

	bool Logged(const std::string& Text) const { return Log.find(Text) != std::string::npos; }
	int Count(const std::string& Text) const;
};

class FClientRun
{
public:
	FClientRun();

	// Empty when the folder could not be made.
	const std::string& Root() const { return Folder.Path(); }
	// Meant for SKARVEL_PROFILE_TEST_ROOT; a run without it uses the profile under its home.
	std::string ProfileFolder() const { return Root() + "/profile"; }
	std::string ProfileFile() const { return ProfileFolder() + "/profile_online_1.json"; }

	// Writes the profile file before a run, as an earlier run would have.
	void PlantProfile(const std::string& Json) const;
	// Runs the client for that many seconds of frames, with extra switches.
	FClientResult Run(const FClientVariables& Variables, double Seconds, const std::vector<std::string>& Switches = {}) const;

private:
	FTempFolder Folder;
};
