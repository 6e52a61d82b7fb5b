/*
 * Drives the WebSocket client against the local test server and compares what both sides saw.
 * FSocketLog turns each client event into a line of text, and most checks compare the whole list,
 * so an extra, missing or misplaced event fails the test. Client events wait in the game-thread
 * queue until it is pumped, which lets a test stop between arrival and delivery. The server works
 * on its own threads, so its records are read after waiting for it to catch up.
 */
#include "NetTestServer.h"
#include "NetTestWait.h"

#include "Net/WebSocketsModule.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using FEvents = std::vector<std::string>;

// A socket whose events are written down as short lines, in arrival order.
struct FSocketLog
{
	explicit FSocketLog(const FString& Url, const TMap<FString, FString>& Headers = TMap<FString, FString>())
		: Socket(FWebSocketsModule::Get().CreateWebSocket(Url, FString(), Headers))
	{
		// The handlers share ownership of the list instead of pointing to this object, so a late
		// call still writes to a live list.
		const TSharedRef<FEvents> Log = Events;
		Socket->OnConnected().AddLambda([Log]() { Log->push_back("connected"); });
		Socket->OnConnectionError().AddLambda([Log](const FString&) { Log->push_back("error"); });
		Socket->OnClosed().AddLambda([Log](int32 Code, const FString& Reason, bool bClean) {
			// An empty reason leaves two colons side by side: code 1000 without a reason, closed
			// cleanly, gives "closed:1000::clean".
			Log->push_back("closed:" + std::to_string(Code) + ":" + Reason.ToUtf8() + ":" + (bClean ? "clean" : "unclean"));
		});
		Socket->OnMessage().AddLambda([Log](const FString& Message) {
			const std::string Text = Message.ToUtf8();
			// Long texts are logged by their size in UTF-8 bytes, which keeps a message of 1 MiB
			// out of the failure output.
			Log->push_back(Text.size() > 64 ? "message of " + std::to_string(Text.size()) + " bytes" : "message:" + Text);
		});
	}

	bool Has(const std::string& Event) const { return std::find(Events->begin(), Events->end(), Event) != Events->end(); }
	bool WaitFor(const std::string& Event) const
	{
		return PumpUntil([&]() { return Has(Event); });
	}
	// True once the connection has failed or closed; rfind at position 0 matches only at the
	// start, so a text message containing "closed:" does not count.
	bool Ended() const
	{
		return std::any_of(Events->begin(), Events->end(),
			[](const std::string& Event) { return Event == "error" || Event.rfind("closed:", 0) == 0; });
	}

	TSharedRef<FEvents> Events = MakeShared<FEvents>();
	TSharedPtr<IWebSocket> Socket;
};

// Clears the four events FSocketLog listens to, so that tasks already queued find no handler.
void ClearHandlers(IWebSocket& Socket)
{
	Socket.OnConnected().Clear();
	Socket.OnConnectionError().Clear();
	Socket.OnClosed().Clear();
	Socket.OnMessage().Clear();
}
} // namespace

TEST(NetWebSocket, ExchangesTextBothWaysAndClosesWith1000)
{
	FNetTestServer Server;
	FSocketLog Log(Server.Url("ws", "/unreal"));
	EXPECT_FALSE(Log.Socket->IsConnected());
	Log.Socket->Connect();
	ASSERT_TRUE(Log.WaitFor("message:welcome"));
	EXPECT_TRUE(Log.Socket->IsConnected());

	Log.Socket->Send(TEXT("Grüße aus Mørkheim 🎮"));
	ASSERT_TRUE(Log.WaitFor("message:Grüße aus Mørkheim 🎮"));
	Log.Socket->Close(1000, TEXT("fertig"));
	// The socket stops counting as connected as soon as Close is called; the closed event follows
	// later through the queue.
	EXPECT_FALSE(Log.Socket->IsConnected());
	ASSERT_TRUE(PumpUntil([&]() { return Log.Ended(); }));

	// The server answers a close frame with the same code and no reason.
	EXPECT_EQ(*Log.Events, (FEvents{"connected", "message:welcome", "message:Grüße aus Mørkheim 🎮", "closed:1000::clean"}));
	// The server's thread may finish after the client has seen its closed event, so its lists are
	// compared only once it has counted the socket as ended.
	ASSERT_TRUE(PumpUntil([&]() { return Server.EndedSockets() == 1; }));
	EXPECT_EQ(Server.CloseCodes(), std::vector<int>{1000});
	EXPECT_EQ(Server.Received(), std::vector<std::string>{"Grüße aus Mørkheim 🎮"});
}

TEST(NetWebSocket, ReportsHowTheServerEndedTheConnection)
{
	FNetTestServer Server;
	struct FCase
	{
		const TCHAR* Command;
		const char* Closed;
	};
	// A connection dropped without a close frame is reported as 1006 and unclean. With a close
	// frame, the client passes on the server's code and reason, and an absent reason becomes an
	// empty one.
	const FCase Cases[] = {
		{TEXT("drop"), "closed:1006::unclean"},
		{TEXT("close:4001:kicked"), "closed:4001:kicked:clean"},
		{TEXT("close:1000"), "closed:1000::clean"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Closed);
		FSocketLog Log(Server.Url("ws", "/unreal"));
		Log.Socket->Connect();
		ASSERT_TRUE(Log.WaitFor("message:welcome"));
		Log.Socket->Send(Case.Command);
		ASSERT_TRUE(PumpUntil([&]() { return Log.Ended(); }));
		EXPECT_EQ(*Log.Events, (FEvents{"connected", "message:welcome", Case.Closed}));
		EXPECT_FALSE(Log.Socket->IsConnected());
	}
}

TEST(NetWebSocket, DropsATextOverTheLimitInBytesAndCarriesOn)
{
	FNetTestServer Server;
	FSocketLog Log(Server.Url("ws", "/unreal"));
	Log.Socket->SetTextMessageMemoryLimit(1048576);
	Log.Socket->Connect();
	ASSERT_TRUE(Log.WaitFor("message:welcome"));
	// The limit is inclusive: 1048577 bytes are dropped without an event and 1048576 are
	// delivered. The short text after them shows that the connection survived the drop.
	Log.Socket->Send(TEXT("big:1048577"));
	Log.Socket->Send(TEXT("big:1048576"));
	Log.Socket->Send(TEXT("danach"));
	ASSERT_TRUE(Log.WaitFor("message:danach"));
	EXPECT_EQ(*Log.Events, (FEvents{"connected", "message:welcome", "message of 1048576 bytes", "message:danach"}));

	// A limit set while connected holds for the next message.
	Log.Socket->SetTextMessageMemoryLimit(4);
	// The word has four characters but its ü takes two bytes, so 5 exceeds the limit of 4, while
	// "vier" is exactly 4 and passes. The echoes come back in order, so once "vier" is there the
	// longer word was dropped and is not merely late.
	Log.Socket->Send(TEXT("fünf"));
	Log.Socket->Send(TEXT("vier"));
	ASSERT_TRUE(Log.WaitFor("message:vier"));
	EXPECT_FALSE(Log.Has("message:fünf")) << "five bytes in UTF-8";
	EXPECT_TRUE(Log.Socket->IsConnected());
}

TEST(NetWebSocket, FailedConnectsReportAConnectionErrorOnly)
{
	FNetTestServer Server;
	FString NothingListening;
	{
		// This server lives only for the block. Its address stays in NothingListening after its
		// port has been given up.
		FNetTestServer Gone;
		NothingListening = Gone.Url("ws", "/unreal");
	}
	struct FCase
	{
		const char* Name;
		FString Url;
		TMap<FString, FString> Headers;
	};
	// The rows fail at different stages: no listener, an upgrade the server refuses, a wrong
	// scheme, unusable addresses, and a header value whose line break would start a second header.
	// Each must give one error event and no closed event.
	const FCase Cases[] = {
		{"nothing listening", NothingListening, {}},
		{"upgrade refused", Server.Url("ws", "/refuse"), {}},
		{"http scheme", Server.Url("http", "/unreal"), {}},
		{"no host", FString(TEXT("ws:///unreal")), {}},
		{"user information", FString(TEXT("ws://name@127.0.0.1:1/unreal")), {}},
		{"header with line break", Server.Url("ws", "/unreal"), {{TEXT("X-Test"), TEXT("a\r\nX-Forged: 1")}}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FSocketLog Log(Case.Url, Case.Headers);
		Log.Socket->Connect();
		ASSERT_TRUE(PumpUntil([&]() { return Log.Ended(); }));
		EXPECT_EQ(*Log.Events, FEvents{"error"});
		EXPECT_FALSE(Log.Socket->IsConnected());
	}
	EXPECT_TRUE(Server.Received().empty());
}

TEST(NetWebSocket, CloseWhileConnectingAbandonsTheAttempt)
{
	FNetTestServer Server;
	FSocketLog Log(Server.Url("ws", "/unreal"));
	Log.Socket->Connect();
	// The queue is not pumped between the two calls, so no connected event has been delivered.
	// Giving up an attempt counts as a connection error, not as a close.
	Log.Socket->Close(1000, FString());
	ASSERT_TRUE(PumpUntil([&]() { return Log.Ended(); }));
	EXPECT_EQ(*Log.Events, FEvents{"error"});

	// The socket can try again afterwards.
	Log.Socket->Connect();
	// The earlier "error" line is still in the list, so this waits for a single line instead of
	// comparing the whole list.
	EXPECT_TRUE(Log.WaitFor("message:welcome"));
}

TEST(NetWebSocket, NothingIsDeliveredAfterTheHandlersAreCleared)
{
	FNetTestServer Server;
	FSocketLog Log(Server.Url("ws", "/unreal"));
	Log.Socket->Connect();
	ASSERT_TRUE(Log.WaitFor("message:welcome"));
	Log.Socket->Send(TEXT("echo"));
	// This only waits, whereas PumpUntil would run the task and deliver the echo. The handlers
	// have to be cleared while the event is still queued.
	ASSERT_TRUE(WaitForQueuedTasks());
	ClearHandlers(*Log.Socket);
	FGameThreadTasks::RunPending();

	Log.Socket->Close(1000, FString());
	// The client posts its closed event before it lets go of the link the server waits on.
	ASSERT_TRUE(PumpUntil([&]() { return Server.EndedSockets() == 1; }));
	// Runs the closed event too, which must not reach the cleared handlers.
	FGameThreadTasks::RunPending();
	EXPECT_EQ(*Log.Events, (FEvents{"connected", "message:welcome"}));
	EXPECT_EQ(Server.CloseCodes(), std::vector<int>{1000});
}

TEST(NetWebSocket, DestroyingTheSocketClosesWith1000AndDropsItsQueuedEvents)
{
	FNetTestServer Server;
	FSocketLog Log(Server.Url("ws", "/unreal"));
	Log.Socket->Connect();
	ASSERT_TRUE(Log.WaitFor("message:welcome"));
	Log.Socket->Send(TEXT("echo"));
	ASSERT_TRUE(WaitForQueuedTasks());
	// Lets go of the socket while an event for it is still queued. The list outlives it, so an
	// event delivered by mistake would show up there.
	Log.Socket.Reset();
	FGameThreadTasks::RunPending();
	ASSERT_TRUE(PumpUntil([&]() { return Server.CloseCodes().size() == 1; }));
	EXPECT_EQ(Server.CloseCodes(), std::vector<int>{1000});
	EXPECT_EQ(*Log.Events, (FEvents{"connected", "message:welcome"}));
}

TEST(NetWebSocketsModule, ShutdownClosesConnectionsSilentlyAndTheNextConnectStartsAfresh)
{
	FNetTestServer Server;
	FSocketLog Dropped(Server.Url("ws", "/unreal"));
	Dropped.Socket->Connect();
	ASSERT_TRUE(Dropped.WaitFor("message:welcome"));
	// The server sees 1001 here, not the 1000 of a destroyed socket, and the client's handlers
	// hear nothing of the close.
	FWebSocketsModule::Get().Shutdown();
	EXPECT_FALSE(Dropped.Socket->IsConnected());
	ASSERT_TRUE(PumpUntil([&]() { return Server.EndedSockets() == 1; }));
	EXPECT_EQ(Server.CloseCodes(), std::vector<int>{1001});
	FGameThreadTasks::RunPending();
	EXPECT_EQ(*Dropped.Events, (FEvents{"connected", "message:welcome"}));

	// A new socket must connect after the shutdown without any further setup.
	FSocketLog Next(Server.Url("ws", "/unreal"));
	Next.Socket->Connect();
	EXPECT_TRUE(Next.WaitFor("message:welcome"));
}
