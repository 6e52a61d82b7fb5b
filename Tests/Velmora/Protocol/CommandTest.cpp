// Commands: numbered from 1 on each socket, written by the pretty writer with
// the payload as the caller built it, sent only while joined, and timed even
// when the send itself is dropped.

#include "ProtocolTestWorld.h"

#include "ExactText.h"

namespace
{
// Builds a new object on each call, so no two commands share a payload.
TSharedPtr<FJsonObject> MovePayload(double A, double B)
{
	const TSharedPtr<FJsonObject> Data = MakeShared<FJsonObject>();
	Data->SetArrayField(TEXT("point"), {MakeShared<FJsonValueNumber>(A), MakeShared<FJsonValueNumber>(B)});
	return Data;
}

// The seqs the server recorded for one socket, in arrival order.
std::vector<int64_t> SeqsOf(const std::vector<FJson>& Commands, int64_t Socket)
{
	std::vector<int64_t> Seqs;
	for (const FJson& Command : Commands)
	{
		// The record covers every socket of the test, so numbers from before and after a reconnect
		// have to be told apart.
		if (Command["socket"] == Socket)
		{
			Seqs.push_back(Command["seq"].get<int64_t>());
		}
	}
	return Seqs;
}
} // namespace

TEST_F(FProtocolTest, CommandsCountFromOneOnEverySocketAndWaitForNothing)
{
	ASkarvelServerConnection* Connection = Spawn();
	// A command before the welcome uses up no number, so the first one sent after joining still
	// gets 1.
	Connection->Command(TEXT("move"), MovePayload(1, 2));
	EXPECT_EQ(Connection->CommandSeq, 0) << "dropped before the welcome";
	ASSERT_TRUE(Join(Connection));

	Connection->Command(TEXT("move"), MovePayload(1.5, -2));
	Connection->Command(TEXT("potion"), MakeShared<FJsonObject>());
	Connection->Command(TEXT("basic"), MovePayload(0, 1));
	ASSERT_TRUE(PumpUntil([this] { return RecordedOf("command").size() == 3; }));
	std::vector<FJson> Commands = RecordedOf("command");
	const int64_t FirstSocket = Commands[0]["socket"].get<int64_t>();
	EXPECT_EQ(SeqsOf(Commands, FirstSocket), (std::vector<int64_t>{1, 2, 3}));
	// Compares the raw text, which fixes field order and tabs and shows that -2 is written without
	// decimals while 1.5 keeps its fraction.
	EXPECT_TEXT_EQ(FromUtf8(Commands[0]["raw"].get<std::string>()),
		FString(TEXT("{\n\t\"type\": \"command\",\n\t\"seq\": 1,\n\t\"kind\": \"move\",\n\t\"data\": {\n\t\t\"point\": "
					 "[\n\t\t\t1.5,\n\t\t\t-2\n\t\t]\n\t}\n}")));
	EXPECT_EQ(Commands[1]["kind"], "potion");
	// An empty payload still travels as an empty object; the field is not left out.
	EXPECT_EQ(Commands[1]["data"], FJson::object());

	Connection->Connect(FromUtf8(Token));
	// Falls between Connect and the new welcome and is dropped. That is why five commands arrive
	// in total and index 3 is the first on the second socket.
	Connection->Command(TEXT("move"), MovePayload(3, 3));
	ASSERT_TRUE(Join(Connection));
	Connection->Command(TEXT("move"), MovePayload(4, 4));
	Connection->Command(TEXT("move"), MovePayload(5, 5));
	ASSERT_TRUE(PumpUntil([this] { return RecordedOf("command").size() == 5; }));
	Commands = RecordedOf("command");
	const int64_t SecondSocket = Commands[3]["socket"].get<int64_t>();
	EXPECT_NE(SecondSocket, FirstSocket);
	EXPECT_EQ(SeqsOf(Commands, SecondSocket), (std::vector<int64_t>{1, 2})) << "again from 1 after the reconnect";
	EXPECT_EQ(Commands[3]["data"]["point"], FJson::array({4, 4}));
}

TEST_F(FProtocolTest, CommandsAfterTheServerEndedTheJoinAreDropped)
{
	ASkarvelServerConnection* Connection = Spawn();
	ASSERT_TRUE(Join(Connection));
	Control("/test/close", {{"code", 1001}, {"reason", "Wartung"}});
	// The close arrives asynchronously; a command issued before it is seen would still count as
	// joined.
	ASSERT_TRUE(PumpUntil([Connection] { return !Connection->bJoined; }));
	Connection->Command(TEXT("move"), MovePayload(1, 2));
	// Neither the counter nor the time moves: a command outside a join is dropped before both,
	// unlike one whose send fails.
	EXPECT_EQ(Connection->CommandSeq, 0);
	EXPECT_EQ(Connection->CommandSentAt, -1.0);
	EXPECT_TRUE(RecordedOf("command").empty());
	EXPECT_TEXT_EQ(Connection->StatusText, FString(TEXT("Verbindung beendet (Code 1001)")));
}

TEST_F(FProtocolTest, ACommandIsTimedAlsoWhenItsSendIsDropped)
{
	// With an empty token Spawn opens no socket.
	SetEnv(TEXT("SKARVEL_SESSION_TOKEN"), TEXT(""));
	ASkarvelServerConnection* Connection = Spawn();
	ASSERT_FALSE(Connection->Socket);
	// Set by hand, so Command gets past its join check and reaches the send without a socket.
	Connection->bJoined = true;
	Advance(2.5);
	Connection->Command(TEXT("move"), MovePayload(1, 2));
	EXPECT_EQ(Connection->CommandSeq, 1);
	// The exact comparison holds because the clock moves by Advance alone. The number is used up
	// as well, although nothing went out.
	EXPECT_EQ(Connection->CommandSentAt, StartSeconds + 2.5);
}
