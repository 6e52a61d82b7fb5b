// Fault scenarios of the game socket, refusals by scenario, and robustness.

#include "ServerTest.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

namespace
{
using EKind = FSocketEvent::EKind;

FJson Parse(const std::string& Text)
{
	// With exceptions switched off, bad text yields a discarded value, which is turned into null
	// here.
	FJson Value = FJson::parse(Text, nullptr, false);
	return Value.is_discarded() ? FJson() : Value;
}
}

class TestServerFaults : public FServerTest
{
};

TEST_F(TestServerFaults, OversizeFrameThenSnapshotsGoOn)
{
	StartServer({"--scenario", "oversize"});
	FTestSocket Socket;
	Join(Socket);
	const FSocketEvent Oversize = Socket.Receive();
	ASSERT_EQ(Oversize.Kind, EKind::Message);
	// 1024 * 1024 + 1, one byte more than 1 MiB. The text must still parse as a snapshot, so the
	// extra size is padding and not damage.
	EXPECT_EQ(Oversize.Text.size(), 1048577u);
	const FJson Padded = Parse(Oversize.Text);
	EXPECT_EQ(Padded["type"], "snapshot");
	EXPECT_EQ(Padded["seq"], 1);
	const std::optional<FJson> Next = Socket.ReceiveType("snapshot");
	ASSERT_TRUE(Next.has_value());
	// The oversize frame used seq 1 like an ordinary snapshot, so the numbering goes on without a
	// gap.
	EXPECT_EQ((*Next)["seq"], 2);

	// Set at run time, the fault fires once more on the open socket, at the size asked for.
	Control("/test/scenario", {{"name", "oversize"}, {"size", 1048576}});
	bool bSeen = false;
	// Snapshots of normal size may already be on their way when the scenario is set, so up to 20
	// messages are looked through for the one of the requested size.
	for (int Index = 0; Index < 20 && !bSeen; ++Index)
	{
		const FSocketEvent Event = Socket.Receive();
		ASSERT_EQ(Event.Kind, EKind::Message);
		bSeen = Event.Text.size() == 1048576u;
	}
	EXPECT_TRUE(bSeen);
}

TEST_F(TestServerFaults, DropEndsTheConnectionWithoutACloseFrame)
{
	StartServer();
	FTestSocket Socket;
	Join(Socket);
	EXPECT_EQ(Control("/test/drop")["sockets"], 1);
	FSocketEvent Event = Socket.Receive();
	// Snapshots sent before the drop may still be waiting to be read. The loop ends at the first
	// event of another kind, which must be Broken, not Closed or Timeout.
	while (Event.Kind == EKind::Message)
	{
		Event = Socket.Receive();
	}
	EXPECT_EQ(Event.Kind, EKind::Broken);

	// The server goes on serving; the recording shows the socket ended without a close code.
	FTestSocket Again;
	Join(Again);
	bool bEndedWithoutCode = false;
	for (const FJson& Entry : Recorded())
	{
		// The kind is tested first, so "code" is read on "closed" entries only; reading a missing
		// key of a const FJson is undefined.
		bEndedWithoutCode |= Entry["what"] == "closed" && Entry["code"].is_null();
	}
	EXPECT_TRUE(bEndedWithoutCode);
}

TEST_F(TestServerFaults, SeqFaultsAreSentOnceInPlaceOfASnapshot)
{
	// "after=1" lets one ordinary snapshot through before the fault.
	StartServer({"--scenario", "nonfinite_seq", "--scenario-param", "after=1"});
	FTestSocket Socket;
	Join(Socket);
	std::vector<std::string> Seqs;
	for (int Index = 0; Index < 3; ++Index)
	{
		const FSocketEvent Event = Socket.Receive();
		ASSERT_EQ(Event.Kind, EKind::Message);
		// The number is cut out of the raw text because 1e400 is too large for a double and FJson
		// would reject the message. The 6 is the length of "seq" with its quotes and colon, so
		// this relies on no blank after the colon and a comma after the number.
		const size_t Begin = Event.Text.find("\"seq\":") + 6;
		Seqs.push_back(Event.Text.substr(Begin, Event.Text.find(',', Begin) - Begin));
	}
	// The faulty frame takes the place of a snapshot without using up a number: 2 follows 1 once
	// the fault has passed.
	EXPECT_EQ(Seqs, (std::vector<std::string>{"1", "1e400", "2"}));
}

TEST_F(TestServerFaults, RejectScenariosRefuseAGoodHello)
{
	StartServer();
	for (const std::string Code : {"update_required", "already_connected", "rate_limit", "wartung"})
	{
		SCOPED_TRACE(Code);
		// The first three codes are scenario names of their own. "wartung" is not, so it goes
		// through the general "reject" scenario, which sends whatever code it is given.
		const FJson Scenario = Code == "wartung" ? FJson{{"name", "reject"}, {"code", Code}} : FJson{{"name", Code}};
		ASSERT_EQ(Control("/test/scenario", Scenario)["ok"], true);
		FTestSocket Socket;
		ASSERT_TRUE(Socket.Connect(Server.Port()));
		// A hello that would otherwise be welcomed, so the refusal can only come from the
		// scenario.
		ASSERT_TRUE(Socket.Send(HelloText(Token)));
		const std::optional<FJson> Error = Socket.ReceiveType("error");
		ASSERT_TRUE(Error.has_value());
		EXPECT_EQ((*Error)["code"], Code);
		const FSocketEvent Close = Socket.Receive();
		EXPECT_EQ(Close.Kind, EKind::Closed);
		// 1008 is the WebSocket close code for a policy violation.
		EXPECT_EQ(Close.CloseCode, 1008);
	}
}

TEST_F(TestServerFaults, BadInputIsRefusedAndTheServerStopsCleanly)
{
	StartServer();
	{
		// Bytes that are no HTTP at all.
		boost::asio::io_context Io;
		boost::asio::ip::tcp::socket Raw(Io);
		Raw.connect({boost::asio::ip::make_address_v4("127.0.0.1"), Server.Port()});
		// The write is synchronous, so the temporary string outlives it. The socket closes at the
		// end of this block, before the requests below test that the server still answers.
		boost::asio::write(Raw, boost::asio::buffer(std::string("\x16\x03\x01 kein http\r\n\r\n")));
	}
	struct FBad
	{
		const char* Path;
		std::string Body;
	};
	// In turn: JSON cut short, fields of the wrong type, an unknown scenario, a parameter that is
	// no number, a close code that WebSocket forbids in a close frame, a text that is no string,
	// and an array where an object is expected.
	const FBad Bad[] = {
		{"/api/login", "{\"username\": "},
		{"/api/register", R"({"username": 5, "password": []})"},
		{"/test/scenario", R"({"name": "gibt_es_nicht"})"},
		{"/test/scenario", R"({"name": "drop", "after": "drei"})"},
		{"/test/close", R"({"code": 1006})"},
		{"/test/send", R"({"text": 17})"},
		{"/test/snapshots", "[]"},
	};
	for (const FBad& Request : Bad)
	{
		SCOPED_TRACE(std::string(Request.Path) + " " + Request.Body);
		const FHttpResult Reply = Api("POST", Request.Path, Request.Body);
		EXPECT_EQ(Reply.Status, 400);
		EXPECT_TRUE(Reply.Json()["error"].is_string());
	}
	EXPECT_EQ(Api("GET", "/api/nothing").Status, 404);
	// The two refused scenario requests must not have changed the active scenario.
	EXPECT_EQ(Api("GET", "/test/scenario").Json()["name"], "normal");
	FTestSocket Socket;
	Join(Socket);
	EXPECT_EQ(Server.Stop(), 0);
}
