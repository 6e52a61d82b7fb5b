// What a hostile client can make the server hold: deeply nested JSON and
// large bodies in the recording.

#include "ServerTest.h"

#include <thread>

namespace
{
using EKind = FSocketEvent::EKind;

std::string Nested(size_t Depth)
{
	// Nested(2) is "[[]]": well-formed JSON, so a refusal can only come from its depth.
	return std::string(Depth, '[') + std::string(Depth, ']');
}

// The recorded entries of one kind, once Count of them are there.
FJson RecordedOfKind(const std::function<FJson()>& Recorded, const std::string& What, size_t Count)
{
	FJson Found = FJson::array();
	// Messages are recorded some time after Send returns, so this polls: up to 100 tries with 50
	// ms between them, about 5 seconds. When time runs out it returns what it has, so callers must
	// check the size before indexing.
	for (int Attempt = 0; Attempt < 100 && Found.size() < Count; ++Attempt)
	{
		if (Attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
		// Each try reads the whole recording again, so the list starts afresh; otherwise entries
		// would be counted twice.
		Found = FJson::array();
		for (const FJson& Entry : Recorded())
		{
			if (Entry.value("what", "") == What) Found.push_back(Entry);
		}
	}
	return Found;
}
} // namespace

class TestServerBounds : public FServerTest
{
};

TEST_F(TestServerBounds, JsonNestedDeeperThan512IsMalformedAndTheServerLives)
{
	StartServer();
	// The first text opens 200000 arrays and closes none; the second is complete JSON just one
	// level over the limit. Both must get the same error and close.
	for (const std::string& Hello : {std::string(200000, '['), Nested(513)})
	{
		SCOPED_TRACE(Hello.size());
		FTestSocket Socket;
		ASSERT_TRUE(Socket.Connect(Server.Port()));
		ASSERT_TRUE(Socket.Send(Hello));
		const FSocketEvent Error = Socket.Receive();
		ASSERT_EQ(Error.Kind, EKind::Message);
		EXPECT_EQ(FJson::parse(Error.Text, nullptr, false).value("code", ""), "bad_hello");
		EXPECT_EQ(Socket.Receive().Kind, EKind::Closed);
	}
	// The HTTP side keeps the limit too and answers 400 instead of closing a socket.
	EXPECT_EQ(Api("POST", "/api/login", "{\"username\": " + Nested(600) + "}").Status, 400);

	// 512 levels still parse: the object and 511 arrays in it.
	FTestSocket Socket;
	Join(Socket);
	ASSERT_TRUE(Socket.Send("{\"type\": \"note\", \"x\": " + Nested(511) + "}"));
	// One level more, 1 + 512 = 513: the message is still recorded, but with "parsed" null.
	ASSERT_TRUE(Socket.Send("{\"type\": \"note\", \"x\": " + Nested(512) + "}"));
	const FJson Notes = RecordedOfKind([this]() { return Recorded(); }, "message", 2);
	ASSERT_EQ(Notes.size(), 2u);
	EXPECT_TRUE(Notes[0]["parsed"].is_object());
	EXPECT_TRUE(Notes[1]["parsed"].is_null());
	// An exit code of 0 shows that the deep input did not bring the process down.
	EXPECT_EQ(Server.Stop(), 0);
}

TEST_F(TestServerBounds, LargeBodiesAreRecordedAsTheirStartAndTheirSize)
{
	StartServer();
	const std::string Body = "{\"username\": \"" + std::string(1024 * 1024, 'u') + "\"}";
	EXPECT_EQ(Api("POST", "/api/login", Body).Status, 400);

	FTestSocket Socket;
	Join(Socket);
	const std::string Note = "{\"type\": \"note\", \"text\": \"" + std::string(1024 * 1024, 'n') + "\"}";
	// With the login above this makes 17 bodies of about 1 MiB each.
	constexpr size_t Notes = 16;
	for (size_t Index = 0; Index < Notes; ++Index) ASSERT_TRUE(Socket.Send(Note));

	const FJson Messages = RecordedOfKind([this]() { return Recorded(); }, "message", Notes);
	ASSERT_EQ(Messages.size(), Notes);
	const FHttpResult Reply = Api("GET", "/test/recorded");
	ASSERT_EQ(Reply.Status, 200);
	// 17 entries cut to 65536 bytes come to 1114112 bytes, which leaves room under 2 MiB for the
	// other fields.
	EXPECT_LT(Reply.Body.size(), 2u * 1024u * 1024u) << "17 MiB received";
	EXPECT_EQ(Messages[0]["raw"], Note.substr(0, 65536));
	EXPECT_EQ(Messages[0]["rawBytes"], Note.size());
	// This note is valid JSON, so null here means left out for its size; "parsedBytes" still tells
	// how large the parsed form was.
	EXPECT_TRUE(Messages[0]["parsed"].is_null());
	EXPECT_GT(Messages[0]["parsedBytes"].get<size_t>(), 1024u * 1024u);

	const FJson Logins = RecordedOfKind([this]() { return Recorded(); }, "http", 1);
	ASSERT_FALSE(Logins.empty());
	EXPECT_EQ(Logins[0]["body"], Body.substr(0, 65536));
	EXPECT_EQ(Logins[0]["bodyBytes"], Body.size());
	EXPECT_EQ(Logins[0]["target"], "/api/login");
}
