/*
 * Drives the HTTP and WebSocket modules against a running game server process. Each test starts
 * its own server, registers an account over HTTP to get a token, and then uses that token either
 * in a bearer header or inside the WebSocket hello, so the registration has to come first.
 * Callbacks write into shared state, and the tests pump until that state shows the reply, the
 * messages or the end they wait for.
 */
#include "NetTestWait.h"
#include "ServerProcess.h"

#include "Net/HttpModule.h"
#include "Net/WebSocketsModule.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
using json = nlohmann::json;

// The defaults stand for a failed exchange: code 0 and not connected, which no check for a real
// status can mistake for an answer.
struct FReply
{
	bool bDone = false;
	bool bConnected = false;
	int32 Code = 0;
	json Body;
};

FString UrlOf(const FServerProcess& Server, const char* Scheme, const char* PathAndQuery)
{
	return FString(Server.Url(Scheme, PathAndQuery));
}

// Sends one request and pumps until its reply; the body parsed as JSON (null when it is not).
FReply Exchange(const FString& Url, const FString& Verb, const TMap<FString, FString>& Headers, const FString& Body = FString())
{
	TSharedRef<IHttpRequest> Request = FHttpModule::Get().CreateRequest();
	Request->SetURL(Url);
	Request->SetVerb(Verb);
	for (const TPair<FString, FString>& Header : Headers) Request->SetHeader(Header.Key, Header.Value);
	Request->SetContentAsString(Body);
	Request->SetTimeout(15);
	// The lambda shares ownership of the reply, so a completion that arrives after Exchange gave
	// up pumping still writes to live memory.
	const TSharedRef<FReply> Reply = MakeShared<FReply>();
	Request->OnProcessRequestComplete().BindLambda([Reply](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnected) {
		Reply->bDone = true;
		Reply->bConnected = bConnected;
		Reply->Code = Response ? Response->GetResponseCode() : 0;
		// With exceptions turned off, text that is not JSON gives a discarded value instead of a
		// throw, and contains() on it is false. A missing response is parsed as empty text and
		// ends the same way.
		Reply->Body = json::parse(Response ? Response->GetContentAsString().ToUtf8() : std::string(), nullptr, false);
	});
	// A request refused at the start reports nothing, so it must not be waited for.
	if (!Request->ProcessRequest() || !PumpUntil([&]() { return Reply->bDone; })) return FReply();
	return *Reply;
}

// A fresh account's session token.
std::string Register(const FServerProcess& Server)
{
	// The recorded body in the account test is compared with this exact text, tabs and umlaut
	// included, so both must change together.
	const FReply Reply
		= Exchange(UrlOf(Server, "http", "/api/register"), TEXT("POST"), {{TEXT("Content-Type"), TEXT("application/json")}},
			TEXT("{\n\t\"username\": \"Jürgen\",\n\t\"password\": \"geheim 1\"\n}"));
	return Reply.Code == 200 && Reply.Body.contains("token") ? Reply.Body["token"].get<std::string>() : std::string();
}

FString Hello(const std::string& Protocol, const std::string& Token)
{
	const json Message
		= {{"type", "hello"}, {"protocol", Protocol}, {"content", std::string(64, 'a')}, {"token", Token}, {"hero", "warrior"}};
	return FString(Message.dump(1, '\t'));
}

// Opens /unreal the way the game does and says hello once connected.
struct FGameSocket
{
	FGameSocket(const FServerProcess& Server, FString HelloText)
		: Socket(FWebSocketsModule::Get().CreateWebSocket(UrlOf(Server, "ws", "/unreal"), FString()))
	{
		const TSharedRef<std::vector<json>> Log = Messages;
		const TSharedRef<std::vector<std::string>> End = Ended;
		// A raw pointer, because a shared one captured in the socket's own delegate would keep the
		// socket alive through itself.
		IWebSocket* Raw = Socket.Get();
		// The oversize frame has 1048577 bytes, so it is over this limit by a single byte.
		Socket->SetTextMessageMemoryLimit(1048576);
		Socket->OnConnected().AddLambda([Raw, HelloText]() { Raw->Send(HelloText); });
		Socket->OnMessage().AddLambda([Log](const FString& Text) { Log->push_back(json::parse(Text.ToUtf8(), nullptr, false)); });
		Socket->OnConnectionError().AddLambda([End](const FString&) { End->push_back("error"); });
		Socket->OnClosed().AddLambda(
			[End](int32 Code, const FString&, bool bClean) { End->push_back(std::to_string(Code) + (bClean ? " clean" : "")); });
		// Connect comes last so that no event can precede its handler.
		Socket->Connect();
	}

	TSharedRef<std::vector<json>> Messages = MakeShared<std::vector<json>>();
	TSharedRef<std::vector<std::string>> Ended = MakeShared<std::vector<std::string>>();
	TSharedPtr<IWebSocket> Socket;
};
} // namespace

TEST(NetGameServer, AccountRequestsArriveAsSentAndAreAnswered)
{
	FServerProcess Server;
	ASSERT_TRUE(Server.Start({}));
	const std::string Token = Register(Server);
	ASSERT_FALSE(Token.empty());

	const FReply Account = Exchange(
		UrlOf(Server, "http", "/api/account"), TEXT("GET"), {{TEXT("Authorization"), FString(TEXT("Bearer ")) + FString(Token)}});
	EXPECT_EQ(Account.Code, 200);
	EXPECT_EQ(Account.Body["account"]["username"], "Jürgen");
	const FReply Expired
		= Exchange(UrlOf(Server, "http", "/api/account"), TEXT("GET"), {{TEXT("Authorization"), TEXT("Bearer unknown")}});
	EXPECT_TRUE(Expired.bConnected);
	EXPECT_EQ(Expired.Code, 401);

	const FReply Recorded = Exchange(UrlOf(Server, "http", "/test/recorded"), TEXT("GET"), {});
	ASSERT_TRUE(Recorded.Body.contains("recorded"));
	// Registration was the first request this fresh server received, so it is entry 0.
	const json& First = Recorded.Body["recorded"][0];
	EXPECT_EQ(First["target"], "/api/register");
	EXPECT_EQ(First["body"], "{\n\t\"username\": \"Jürgen\",\n\t\"password\": \"geheim 1\"\n}");
	EXPECT_NE(std::find(First["headers"].begin(), First["headers"].end(), json::array({"Content-Type", "application/json"})),
		First["headers"].end());
}

TEST(NetGameServer, AnOversizeSnapshotIsDroppedAndTheGameGoesOn)
{
	FServerProcess Server;
	ASSERT_TRUE(Server.Start({"--scenario", "oversize", "--tick-ms", "20"}));
	const std::string Token = Register(Server);
	ASSERT_FALSE(Token.empty());

	FGameSocket Game(Server, Hello("skarvel-json-1", Token));
	ASSERT_TRUE(PumpUntil([&]() { return Game.Messages->size() >= 3; }));
	const std::vector<json>& Messages = *Game.Messages;
	EXPECT_EQ(Messages[0]["type"], "welcome");
	// The oversize frame of 1048577 bytes took seq 1.
	EXPECT_EQ(Messages[1]["type"], "snapshot");
	// Seq 1 was dropped on the client, so the first snapshot seen is 2. Receiving 3 as well shows
	// that the stream goes on.
	EXPECT_EQ(Messages[1]["seq"], 2);
	EXPECT_EQ(Messages[2]["seq"], 3);
	EXPECT_TRUE(Game.Socket->IsConnected());

	Game.Socket->Close(1000, FString());
	ASSERT_TRUE(PumpUntil([&]() { return !Game.Ended->empty(); }));
	EXPECT_EQ(*Game.Ended, std::vector<std::string>{"1000 clean"});
}

TEST(NetGameServer, AHelloWithAnotherProtocolIsRefusedAndClosedWith1008)
{
	FServerProcess Server;
	ASSERT_TRUE(Server.Start({}));
	const std::string Token = Register(Server);
	FGameSocket Game(Server, Hello("skarvel-json-0", Token));
	ASSERT_TRUE(PumpUntil([&]() { return !Game.Ended->empty(); }));
	// Exactly one message: the error comes in place of a welcome, ahead of the close with 1008,
	// the policy violation code.
	ASSERT_EQ(Game.Messages->size(), 1u);
	EXPECT_EQ((*Game.Messages)[0]["type"], "error");
	EXPECT_EQ((*Game.Messages)[0]["code"], "protocol_mismatch");
	EXPECT_EQ(*Game.Ended, std::vector<std::string>{"1008 clean"});
}
