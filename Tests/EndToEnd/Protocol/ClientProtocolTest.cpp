// The client program with a session token from the environment: it joins the
// local server with its hello, plays on the accepted snapshots and closes
// with 1000 at the end; the server's refusals, a broken link and refused
// addresses show in its log lines and in what the server recorded.

#include "ClientRun.h"
#include "ServerControl.h"
#include "ServerProcess.h"
#include "TestClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace
{
std::string ShippedContentId()
{
	std::ifstream File(std::string(VELMORA_SOURCE_DIR) + "/Content/Raw/import-receipt.json");
	const FJson Receipt = FJson::parse(File, nullptr, false);
	return Receipt.is_discarded() ? std::string() : Receipt["files"]["game.json"]["sha256"].get<std::string>();
}

constexpr char ClosedAfterUpdateRequired[]
	= "SKARVEL_SOCKET_CLOSED code=1008 bJoined=0 zurueckgewiesen=Server hat Verbindung abgewiesen: update_required";

// One test's local server on a free port, with a known session token and a
// fast tick, and the client program's runs in one folder.
class FClientProtocolTest : public testing::Test
{
protected:
	static constexpr char Token[] = "ende-zu-ende-token";

	FClientRun Program;
	FServerProcess Server;

	void SetUp() override
	{
		ASSERT_FALSE(Program.Root().empty());
		ASSERT_TRUE(Server.Start({"--tick-ms", "20", "--token", Token}));
	}

	std::string ServerAddress() const { return Server.Url("ws", "/unreal"); }
	// The environment that lets the client connect with the token and keep its
	// profile in the test folder.
	FClientVariables Connecting() const
	{
		return {{"SKARVEL_WS_URL", ServerAddress()}, {"SKARVEL_SESSION_TOKEN", Token},
			{"SKARVEL_PROFILE_TEST_ROOT", Program.ProfileFolder()}};
	}

	std::vector<FJson> RecordedOf(const std::string& What) const { return ::RecordedOf(Server.Port(), What); }
	// Waits a little for the server to have recorded an entry of that kind.
	std::vector<FJson> AwaitRecorded(const std::string& What) const
	{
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
	void SetScenario(const FJson& Scenario) const
	{
		ASSERT_EQ(HttpRequest(Server.Port(), "POST", "/test/scenario", Scenario.dump()).Status, 200);
	}
};
} // namespace

TEST_F(FClientProtocolTest, JoinsWithItsHelloPlaysOnSnapshotsAndClosesWith1000AtTheEnd)
{
	const FClientResult Client = Program.Run(Connecting(), 2.0);
	ASSERT_EQ(Client.ExitStatus, 0) << Client.Log;
	EXPECT_EQ(Client.Count("SKARVEL_SERVER_JOINED"), 1) << Client.Log;
	// Sampled only while joined with an own position from an accepted snapshot.
	EXPECT_TRUE(Client.Logged("SKARVEL_AREA_PERF ash - keine Messung")) << Client.Log;
	EXPECT_FALSE(Client.Logged("SKARVEL_SOCKET_CLOSED")) << "its handlers go before the close";
	EXPECT_FALSE(Client.Logged(Token)) << "the token never reaches the log";

	const std::vector<FJson> Hellos = RecordedOf("hello");
	ASSERT_EQ(Hellos.size(), 1u);
	EXPECT_EQ(Hellos[0]["raw"].get<std::string>(),
		"{\n\t\"type\": \"hello\",\n\t\"protocol\": \"skarvel-json-1\",\n\t\"content\": \"" + ShippedContentId()
			+ "\",\n\t\"token\": \"" + Token + "\",\n\t\"hero\": \"warrior\"\n}");
	const std::vector<FJson> Closed = AwaitRecorded("closed");
	ASSERT_EQ(Closed.size(), 1u);
	EXPECT_EQ(Closed[0]["code"], 1000);
}

TEST_F(FClientProtocolTest, UpdateRequiredIsForcedOnlyWithTheProfileOn)
{
	SetScenario({{"name", "update_required"}});

	// A foreign API address without a test profile root switches the profile off.
	FClientResult Client = Program.Run({{"SKARVEL_WS_URL", ServerAddress()}, {"SKARVEL_SESSION_TOKEN", Token},
										   {"SKARVEL_API_URL", "http://127.0.0.1:" + std::to_string(Server.Port())}},
		1.0);
	ASSERT_EQ(Client.ExitStatus, 0) << Client.Log;
	EXPECT_TRUE(Client.Logged("SKARVEL_SERVER_REJECTED code=update_required")) << Client.Log;
	EXPECT_TRUE(Client.Logged(ClosedAfterUpdateRequired)) << Client.Log;
	EXPECT_FALSE(Client.Logged("SKARVEL_UPDATE_FORCED"));
	EXPECT_FALSE(Client.Logged("SKARVEL_SERVER_JOINED"));

	Client = Program.Run(Connecting(), 1.0);
	ASSERT_EQ(Client.ExitStatus, 0) << Client.Log;
	EXPECT_EQ(Client.Count("SKARVEL_UPDATE_FORCED code=update_required"), 1) << Client.Log;
	EXPECT_TRUE(Client.Logged("SKARVEL_SERVER_REJECTED code=update_required"));
	EXPECT_TRUE(Client.Logged(ClosedAfterUpdateRequired));
	EXPECT_LT(Client.Log.find("SKARVEL_UPDATE_FORCED"), Client.Log.find("SKARVEL_SERVER_REJECTED"));
}

TEST_F(FClientProtocolTest, ABrokenLinkWhileJoinedIsLoggedAsCode1006)
{
	SetScenario({{"name", "drop"}, {"after", 3}});
	const FClientResult Client = Program.Run(Connecting(), 1.0);
	ASSERT_EQ(Client.ExitStatus, 0) << Client.Log;
	EXPECT_TRUE(Client.Logged("SKARVEL_SERVER_JOINED"));
	EXPECT_TRUE(Client.Logged("SKARVEL_SOCKET_CLOSED code=1006 bJoined=1 zurueckgewiesen=\n")) << Client.Log;
	EXPECT_FALSE(Client.Logged("SKARVEL_CONNECTION_FAILED"));
}

TEST_F(FClientProtocolTest, AnUnencryptedAddressOffThisMachineOpensNoSocket)
{
	FClientVariables Environment = Connecting();
	Environment[0].second = "ws://localhost:" + std::to_string(Server.Port()) + "/unreal";
	const FClientResult Client = Program.Run(Environment, 0.5);
	ASSERT_EQ(Client.ExitStatus, 0) << Client.Log;
	EXPECT_TRUE(RecordedOf("upgrade").empty()) << "the server on that port heard nothing";
	EXPECT_FALSE(Client.Logged("SKARVEL_SERVER_JOINED"));
}

TEST_F(FClientProtocolTest, AReceiptWithA63CharacterDigestOpensNoSocket)
{
	const std::string Content = Program.Root() + "/content";
	std::filesystem::create_directories(Content + "/Raw");
	std::ofstream(Content + "/Raw/import-receipt.json")
		<< R"({"files": {"game.json": {"sha256": ")" << std::string(63, 'a') << R"("}}})";
	const FClientResult Client = Program.Run(Connecting(), 0.5, {"-VelmoraContent=" + Content});
	ASSERT_EQ(Client.ExitStatus, 0) << Client.Log;
	EXPECT_TRUE(RecordedOf("upgrade").empty());
	EXPECT_FALSE(Client.Logged("SKARVEL_SERVER_JOINED"));
}
