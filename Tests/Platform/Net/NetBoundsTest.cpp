// What a hostile or broken server can make the client hold: a close frame
// without the end of the connection, a flood of messages, an endless body.

#include "NetTestServer.h"
#include "NetTestWait.h"
#include "ResidentMemory.h"

#include "Net/HttpModule.h"
#include "Net/WebSocketsModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace
{
constexpr int64_t MiB = 1024 * 1024;

// Handlers are bound in the constructor, but Connect is left to the caller. They share State and
// not the watch itself, so an event that comes late finds it alive.
struct FSocketWatch
{
	explicit FSocketWatch(const FString& Url) : Socket(FWebSocketsModule::Get().CreateWebSocket(Url))
	{
		const TSharedRef<FState> Watched = State;
		Socket->OnConnected().AddLambda([Watched]() { Watched->bConnected = true; });
		Socket->OnMessage().AddLambda([Watched](const FString& Message) {
			++Watched->Messages;
			Watched->LastLength = Message.Len();
		});
		Socket->OnClosed().AddLambda([Watched](int32 Code, const FString& Reason, bool bClean) {
			Watched->Closed = std::to_string(Code) + ":" + Reason.ToUtf8() + ":" + (bClean ? "clean" : "unclean");
		});
	}

	struct FState
	{
		bool bConnected = false;
		int32 Messages = 0;
		int32 LastLength = 0;
		// Code, reason and cleanliness in one string, for example 4001:weg:clean, or 1000::clean
		// with an empty reason. Empty means that no close was reported yet.
		std::string Closed;
	};
	TSharedRef<FState> State = MakeShared<FState>();
	TSharedPtr<IWebSocket> Socket;
};

struct FOutcome
{
	bool bDone = false;
	bool bConnected = false;
	FHttpResponsePtr Response;
};

TSharedRef<FOutcome> Watch(IHttpRequest& Request)
{
	const TSharedRef<FOutcome> Outcome = MakeShared<FOutcome>();
	Request.OnProcessRequestComplete().BindLambda([Outcome](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnected) {
		Outcome->bDone = true;
		Outcome->bConnected = bConnected;
		Outcome->Response = Response;
	});
	return Outcome;
}

// Pumps the game thread once per period, as a stalled frame would, and
// returns the highest resident memory seen meanwhile.
int64_t PeakWhilePumpingEvery(std::chrono::milliseconds Period, int32 Pumps)
{
	int64_t Peak = ResidentBytes();
	for (int32 Pump = 0; Pump < Pumps; ++Pump)
	{
		// Memory is sampled 20 times per period while no task runs: a period of 1 s gives a sample
		// every 50 ms. A backlog builds up in this pause, so measuring only after RunPending could
		// miss its peak.
		for (int32 Step = 0; Step < 20; ++Step)
		{
			std::this_thread::sleep_for(Period / 20);
			Peak = std::max(Peak, ResidentBytes());
		}
		FGameThreadTasks::RunPending();
	}
	return Peak;
}
} // namespace

TEST(NetWebSocketBounds, AServerCloseFrameEndsTheSocketSoonEvenWhenTheServerKeepsTheConnection)
{
	FNetTestServer Server;
	const std::pair<const TCHAR*, const char*> Cases[] = {
		{TEXT("closehold:1000"), "1000::clean"},
		{TEXT("closehold:4001:weg"), "4001:weg:clean"},
	};
	for (const auto& [Command, Closed] : Cases)
	{
		SCOPED_TRACE(Closed);
		FSocketWatch Watch(Server.Url("ws", "/unreal"));
		Watch.Socket->Connect();
		// The server's welcome is the first message, so the socket is known to be open before the
		// command goes out.
		ASSERT_TRUE(PumpUntil([&]() { return Watch.State->Messages == 1; }));
		Watch.Socket->Send(Command);
		// The server holds the connection until it is stopped, so the client has to end the socket
		// itself within 2 s.
		ASSERT_TRUE(PumpUntil([&]() { return !Watch.State->Closed.empty(); }, std::chrono::seconds(2)));
		EXPECT_EQ(Watch.State->Closed, Closed);
		EXPECT_FALSE(Watch.Socket->IsConnected());
	}
}

TEST(NetWebSocketBounds, AFloodWaitsInTheSocketWhileTheGameThreadLagsAndNothingIsLost)
{
	FNetTestServer Server;
	FSocketWatch Watch(Server.Url("ws", "/unreal"));
	Watch.Socket->Connect();
	ASSERT_TRUE(PumpUntil([&]() { return Watch.State->Messages == 1; }));
	// Taken after the connection is up, so its cost is not counted as growth.
	const int64_t Before = ResidentBytes();
	Watch.Socket->Send(TEXT("flood:96"));

	const int64_t Peak = PeakWhilePumpingEvery(std::chrono::seconds(1), 2);
	// 96 messages of 1 MiB add up to more than the 64 MiB allowed, so a client that queued the
	// whole flood would fail. The server runs in this process too, so its own buffers count.
	EXPECT_LT(Peak - Before, 64 * MiB) << "resident memory grew by " << (Peak - Before) / MiB << " MiB";
	testing::Test::RecordProperty("GrowthMiB", int((Peak - Before) / MiB));

	// The welcome and 96 flood messages make 97: held back, not dropped.
	ASSERT_TRUE(PumpUntil([&]() { return Watch.State->Messages == 1 + 96; }, std::chrono::seconds(30)));
	EXPECT_EQ(Watch.State->LastLength, 1024 * 1024);
	EXPECT_TRUE(Watch.Socket->IsConnected());
}

TEST(NetHttpBounds, ABodyOverTheLimitFailsTheTransferAndIsNotKept)
{
	FNetTestServer Server;
	struct FCase
	{
		const char* Name;
		const char* Path;
		int64 Limit; // 0: the default
		bool bConnected;
	};
	// With a limit of 65536, a body of 65536 bytes passes and one of 65537 fails, so the limit
	// itself is still allowed.
	const FCase Cases[] = {
		{"endless body, default limit", "/endless", 0, false},
		{"endless body, own limit", "/endless", 64 * 1024, false},
		{"at the own limit", "/bytes?n=65536", 64 * 1024, true},
		{"one byte over the own limit", "/bytes?n=65537", 64 * 1024, false},
		{"within the default limit", "/bytes?n=1048576", 0, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TSharedRef<IHttpRequest> Request = FHttpModule::Get().CreateRequest();
		Request->SetURL(Server.Url("http", Case.Path));
		Request->SetTimeout(20);
		if (Case.Limit > 0) Request->SetResponseBodyMemoryLimit(Case.Limit);
		const TSharedRef<FOutcome> Outcome = Watch(*Request);
		const int64_t Before = ResidentBytes();
		ASSERT_TRUE(Request->ProcessRequest());
		int64_t Peak = Before;
		ASSERT_TRUE(PumpUntil([&]() {
			// Sampled from inside the wait, since the peak falls during the transfer and may be
			// gone by its end.
			Peak = std::max(Peak, ResidentBytes());
			return Outcome->bDone;
		}));
		EXPECT_EQ(Outcome->bConnected, Case.bConnected);
		EXPECT_EQ(Outcome->Response.IsValid(), Case.bConnected);
		EXPECT_LT(Peak - Before, 64 * MiB) << "resident memory grew by " << (Peak - Before) / MiB << " MiB";
		// Only the first case meets this condition, so the property is recorded once and not
		// overwritten.
		if (Case.Limit == 0 && !Case.bConnected) testing::Test::RecordProperty("GrowthMiB", int((Peak - Before) / MiB));
	}
}

TEST(NetHttpBounds, ABodyThatTricklesOnEndsAtTheTimeOut)
{
	FNetTestServer Server;
	TSharedRef<IHttpRequest> Request = FHttpModule::Get().CreateRequest();
	Request->SetURL(Server.Url("http", "/endless?ms=20"));
	// One byte comes every 20 ms, so a limit on silence alone would not trigger. The 0.5 s must
	// cover the whole transfer, and pumping for 1.5 s leaves room for it.
	Request->SetTimeout(0.5f);
	const TSharedRef<FOutcome> Outcome = Watch(*Request);
	ASSERT_TRUE(Request->ProcessRequest());
	ASSERT_TRUE(PumpUntil([&]() { return Outcome->bDone; }, std::chrono::milliseconds(1500)));
	EXPECT_FALSE(Outcome->bConnected);
}
