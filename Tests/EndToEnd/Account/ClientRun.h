#pragma once
// One run of the client program, headless and limited in time, in a fresh
// temporary folder that holds its profile folder, its home, its working folder
// and its log. The environment is the test's own without any of the game's
// variables, plus the ones a test gives.

#include <string>
#include <utility>
#include <vector>

class FClientRun
{
public:
	using FVariables = std::vector<std::pair<std::string, std::string>>;

	FClientRun();
	~FClientRun();
	FClientRun(const FClientRun&) = delete;
	FClientRun& operator=(const FClientRun&) = delete;

	// Empty when the folder could not be made.
	const std::string& Root() const { return Folder; }
	// SKARVEL_PROFILE_TEST_ROOT of the run.
	std::string ProfileFolder() const { return Folder + "/profile"; }
	std::string ProfileFile() const { return ProfileFolder() + "/profile_online_1.json"; }

	// Writes the profile file before the run, as an earlier run would have.
	void PlantProfile(const std::string& Json) const;
	// Runs the client for that many seconds of frame time; its exit status,
	// or -1 when it had to be killed.
	int Run(int Seconds, const FVariables& Variables);
	// Everything the run wrote to standard output and standard error.
	const std::string& Log() const { return Output; }

private:
	std::string Folder;
	std::string Output;
};
