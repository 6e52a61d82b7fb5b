#pragma once
// One test's local server and client program: the server on a free port with
// a known session token and a fast tick, the client started headless from an
// argument vector with its own home, working folder and environment (none of
// the caller's SKARVEL_ variables), its output kept in a log file.

#include "ServerProcess.h"
#include "TempFolder.h"
#include "TestClient.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using FEnvironment = std::vector<std::pair<std::string, std::string>>;

struct FClientResult
{
	int ExitStatus = -1;
	std::string Log;

	bool Logged(const std::string& Line) const { return Log.find(Line) != std::string::npos; }
	int Count(const std::string& Line) const;
};

class FClientRunTest : public testing::Test
{
protected:
	static constexpr char Token[] = "ende-zu-ende-token";

	FTempFolder Folder;
	FServerProcess Server;

	void StartServer(const std::vector<std::string>& Args = {});
	std::string ServerAddress() const;
	// The environment that lets the client connect with the token and keep its
	// profile in the test folder.
	FEnvironment Connecting() const;
	// Runs the client for that many seconds of frames and waits for its end.
	FClientResult RunClient(const FEnvironment& Environment, double Seconds, const std::vector<std::string>& Args = {}) const;

	FJson Recorded() const;
	std::vector<FJson> RecordedOf(const std::string& What) const;
	// Waits a little for the server to have recorded an entry of that kind.
	std::vector<FJson> AwaitRecorded(const std::string& What) const;
	void SetScenario(const FJson& Scenario) const;
};
