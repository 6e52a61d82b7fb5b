// The game socket: hello check, welcome, snapshots and recorded commands.

#include "ServerTest.h"

#include <cmath>

namespace
{
using EKind = FSocketEvent::EKind;

struct FBadHello
{
	const char* Case;
	std::string Text;
	// The "code" expected in the error message, not the close code, which is 1008 for each case.
	const char* Code;
};

FJson ParseMessage(const FSocketEvent& Event)
{
	FJson Value = FJson::parse(Event.Text, nullptr, false);
	return Value.is_discarded() ? FJson() : Value;
}

// The pointer leads into List and holds only as long as List does; null when no entry has the id.
const FJson* FindById(const FJson& List, const std::string& Id)
{
	for (const FJson& Entry : List)
	{
		if (Entry.value("id", "") == Id)
		{
			return &Entry;
		}
	}
	return nullptr;
}
}

class TestServerProtocol : public FServerTest
{
};

TEST_F(TestServerProtocol, RefusesBadHellosWithErrorThenPolicyClose)
{
	StartServer();
	// Each hello has one fault and is otherwise valid, so the code names that fault. The content
	// id, for example, is one character short of the 64 that are accepted.
	const FBadHello Cases[] = {
		{"wrong protocol", HelloText(Token, "warrior", "skarvel-json-2"), "protocol_mismatch"},
		{"content id of 63 characters", HelloText(Token, "warrior", "skarvel-json-1", std::string(63, 'a')), "bad_content"},
		{"unknown token", HelloText("no-such-token"), "invalid_token"},
		{"unknown hero", HelloText(Token, "paladin"), "bad_hero"},
		{"not JSON", "hallo", "bad_hello"},
		{"command before hello", R"({"type": "command", "seq": 1, "kind": "move", "data": {}})", "hello_required"},
	};
	for (const FBadHello& Case : Cases)
	{
		SCOPED_TRACE(Case.Case);
		FTestSocket Socket;
		ASSERT_TRUE(Socket.Connect(Server.Port()));
		ASSERT_TRUE(Socket.Send(Case.Text));
		// Receive rather than ReceiveType: the error must be the very first message, with no
		// welcome or snapshot before it, and the close must follow directly.
		const FSocketEvent Error = Socket.Receive();
		ASSERT_EQ(Error.Kind, EKind::Message);
		const FJson Message = ParseMessage(Error);
		EXPECT_EQ(Message.value("type", ""), "error");
		EXPECT_EQ(Message.value("code", ""), Case.Code);
		const FSocketEvent Close = Socket.Receive();
		EXPECT_EQ(Close.Kind, EKind::Closed);
		EXPECT_EQ(Close.CloseCode, 1008);
	}
}

TEST_F(TestServerProtocol, WelcomesAGoodHelloThenSendsWholeStatesWithRisingSeq)
{
	StartServer();
	FTestSocket Socket;
	ASSERT_TRUE(Socket.Connect(Server.Port()));
	// Field names and the hero class in other letter cases, as a lenient peer takes them.
	const std::string Hello = R"({"Type": "HELLO", "Protocol": "skarvel-json-1", "Content": ")" + std::string(64, 'f')
		+ R"(", "Token": ")" + Token + R"(", "Hero": "Ranger"})";
	ASSERT_TRUE(Socket.Send(Hello));
	ASSERT_TRUE(Socket.ReceiveType("welcome").has_value());

	double LastSeq = 0;
	// Starts below zero so that a first state at time 0 still counts as later.
	double LastTime = -1;
	for (int Index = 0; Index < 3; ++Index)
	{
		const std::optional<FJson> Snapshot = Socket.ReceiveType("snapshot");
		ASSERT_TRUE(Snapshot.has_value());
		const double Seq = (*Snapshot)["seq"].get<double>();
		EXPECT_GT(Seq, LastSeq);
		LastSeq = Seq;
		EXPECT_GT((*Snapshot)["saved_at"].get<double>(), 0);

		const FJson& State = (*Snapshot)["state"];
		const FJson& Self = State["self"];
		EXPECT_EQ(Self["world_instance"], "main");
		// Sent as "Ranger" and reported in lower case: the server answers with its own spelling of
		// the hero.
		EXPECT_EQ(Self["hero"], "ranger");
		ASSERT_TRUE(Self["pos"].is_array());
		EXPECT_EQ(Self["pos"].size(), 2u);
		EXPECT_TRUE(Self["hp"].is_number());
		// The player's own hero is also listed among the players, under the same id.
		EXPECT_NE(FindById(State["players"], Self["id"].get<std::string>()), nullptr);
		EXPECT_EQ(State["dungeon"], "ash");
		EXPECT_TRUE(State["run"].is_number());
		EXPECT_GT(State["time"].get<double>(), LastTime);
		LastTime = State["time"].get<double>();
		for (const char* Group : {"enemies", "objects", "summons"})
		{
			// Without this check an empty group would pass, since the loop below would have
			// nothing to test.
			ASSERT_FALSE(State[Group].empty()) << Group;
			for (const FJson& Entry : State[Group])
			{
				EXPECT_TRUE(Entry["id"].is_string()) << Group;
				EXPECT_EQ(Entry["pos"].size(), 2u) << Group;
			}
		}
		EXPECT_TRUE(State["events"].is_array());
	}
	// Three strictly rising numbers above 0 that end at 3; with whole numbers that leaves 1, 2, 3,
	// so no snapshot was skipped.
	EXPECT_EQ(LastSeq, 3);
}

TEST_F(TestServerProtocol, RecordsHellosAndCommandsInArrivalOrderAndMovesTheHero)
{
	StartServer();
	FTestSocket Socket;
	Join(Socket);
	// Line breaks and tabs are part of the test: the recording must return this text byte for byte
	// as "raw".
	const std::string Move
		= "{\n\t\"type\": \"command\",\n\t\"seq\": 1,\n\t\"kind\": \"move\",\n\t\"data\": {\"point\": [0, 2]}\n}";
	ASSERT_TRUE(Socket.Send(Move));
	ASSERT_TRUE(Socket.Send(R"({"Type": "Command", "Seq": 2, "Kind": "basic", "Data": {"point": [1, 1], "target": "0"}})"));

	// The hero walks to the point within a second at a tick of 50 ms.
	bool bArrived = false;
	// 40 snapshots at 50 ms are about 2 seconds, twice the time the walk should take.
	for (int Index = 0; Index < 40 && !bArrived; ++Index)
	{
		const std::optional<FJson> Snapshot = Socket.ReceiveType("snapshot");
		ASSERT_TRUE(Snapshot.has_value());
		const FJson& Pos = (*Snapshot)["state"]["self"]["pos"];
		// Positions are floating-point numbers, so arrival is tested within 1e-9 and not by
		// equality.
		bArrived = std::abs(Pos[0].get<double>()) < 1e-9 && std::abs(Pos[1].get<double>() - 2) < 1e-9;
	}
	EXPECT_TRUE(bArrived);

	const FJson Entries = Recorded();
	std::vector<std::string> Order;
	for (const FJson& Entry : Entries)
	{
		Order.push_back(Entry["what"]);
	}
	// The comparison covers the whole recording, so it also shows that snapshots sent by the
	// server leave no entry. The size is thereby fixed at four, which the indexing below needs.
	ASSERT_EQ(Order, (std::vector<std::string>{"upgrade", "hello", "command", "command"}));
	EXPECT_EQ(Entries[0]["target"], "/unreal");
	EXPECT_EQ(Entries[1]["raw"], HelloText(Token));
	EXPECT_EQ(Entries[1]["parsed"]["protocol"], "skarvel-json-1");
	EXPECT_EQ(Entries[2]["raw"], Move);
	EXPECT_EQ(Entries[2]["seq"], 1);
	EXPECT_EQ(Entries[2]["kind"], "move");
	EXPECT_EQ(Entries[2]["data"], FJson::parse(R"({"point": [0, 2]})"));
	EXPECT_EQ(Entries[3]["seq"], 2);
	// The second command used capitalised field names; it is recorded under the same lower-case
	// fields as the first.
	EXPECT_EQ(Entries[3]["kind"], "basic");
	EXPECT_EQ(Entries[3]["data"]["target"], "0");

	Control("/test/reset");
	EXPECT_TRUE(Recorded().empty());
}

TEST_F(TestServerProtocol, ControlSendsRawFramesPausesSnapshotsAndClosesWithCode)
{
	StartServer();
	FTestSocket Socket;
	Join(Socket);
	EXPECT_EQ(Control("/test/snapshots", {{"running", false}})["running"], false);
	// Drain what was under way before the pause.
	while (Socket.Receive(std::chrono::milliseconds(300)).Kind == EKind::Message)
	{
	}
	// 1e400 doesn't fit a double, so this text can arrive unchanged only if the server passes it
	// on without parsing it and writing it anew.
	const std::string Crafted = R"({"type":"snapshot","seq":1e400,"state":{}})";
	EXPECT_EQ(Control("/test/send", {{"text", Crafted}})["sockets"], 1);
	const FSocketEvent Injected = Socket.Receive();
	ASSERT_EQ(Injected.Kind, EKind::Message);
	EXPECT_EQ(Injected.Text, Crafted);
	EXPECT_EQ(Socket.Receive(std::chrono::milliseconds(300)).Kind, EKind::Timeout);

	Control("/test/snapshots", {{"running", true}});
	EXPECT_TRUE(Socket.ReceiveType("snapshot").has_value());

	EXPECT_EQ(Control("/test/close", {{"code", 4000}, {"reason", "Wartung"}})["sockets"], 1);
	FSocketEvent Closed = Socket.Receive();
	// Snapshots are running again, so some may come before the close frame.
	while (Closed.Kind == EKind::Message)
	{
		Closed = Socket.Receive();
	}
	EXPECT_EQ(Closed.Kind, EKind::Closed);
	// Codes from 4000 to 4999 are left to applications by the WebSocket standard; code and reason
	// must both arrive as given.
	EXPECT_EQ(Closed.CloseCode, 4000);
	EXPECT_EQ(Closed.CloseReason, "Wartung");
}
