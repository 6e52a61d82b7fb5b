#pragma once

// Fixture of the server's tests: one server process per test on a free port,
// with a fixed session token and a fast tick, and short-hands for its API and
// control endpoint.

#include "ServerProcess.h"
#include "TestClient.h"

#include <gtest/gtest.h>

class FServerTest : public ::testing::Test
{
protected:
	static constexpr char Token[] = "fixed-test-token";

	void StartServer(const std::vector<std::string>& Args = {})
	{
		std::vector<std::string> All = {"--tick-ms", "50", "--token", Token};
		All.insert(All.end(), Args.begin(), Args.end());
		ASSERT_TRUE(Server.Start(All));
	}

	FHttpResult Api(
		const std::string& Method, const std::string& Target, const std::string& Body = {}, const FHeaders& Headers = {})
	{
		return HttpRequest(Server.Port(), Method, Target, Body, Headers, CaFile);
	}

	static FHeaders Bearer(const std::string& SessionToken)
	{
		return {{"Authorization", "Bearer " + SessionToken}, {"Content-Type", "application/json"}};
	}

	FJson Control(const std::string& Path, const FJson& Body = FJson::object()) { return Api("POST", Path, Body.dump()).Json(); }

	FJson Recorded() { return Api("GET", "/test/recorded").Json()["recorded"]; }

	// Connects, says hello and waits for the welcome.
	void Join(FTestSocket& Socket, const std::string& Hero = "warrior")
	{
		ASSERT_TRUE(Socket.Connect(Server.Port(), CaFile));
		ASSERT_TRUE(Socket.Send(HelloText(Token, Hero)));
		ASSERT_TRUE(Socket.ReceiveType("welcome").has_value());
	}

	FServerProcess Server;
	std::string CaFile;
};
