/*
 * Checks HTTP requests against an in-process test server: what is sent, how failures are reported,
 * and that a request left to run completes once. A test builds a request, binds a completion that
 * records into a shared FOutcome, starts it, and pumps the game thread's tasks until the count
 * moves. The completion is posted to the game thread, so without pumping nothing is reported.
 * Where a completion must not come, a second and slower request is awaited, which gives the
 * unwanted one time to show.
 */
#include "NetTestServer.h"
#include "NetTestWait.h"

#include "Net/HttpModule.h"
#include "Net/WebSocketsModule.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// What one completion reported; counted, so a second completion shows.
struct FOutcome
{
	int32 Calls = 0;
	bool bConnected = false;
	FHttpResponsePtr Response;
	bool bOnGameThread = false;
};

TSharedRef<IHttpRequest> MakeRequest(const FString& Url, const FString& Verb = TEXT("GET"))
{
	TSharedRef<IHttpRequest> Request = FHttpModule::Get().CreateRequest();
	Request->SetURL(Url);
	Request->SetVerb(Verb);
	return Request;
}

// Call this ahead of ProcessRequest, so that the recorder is bound before anything can complete.
// The lambda shares the outcome, which may thus outlive the test's own reference.
TSharedRef<FOutcome> Watch(IHttpRequest& Request)
{
	TSharedRef<FOutcome> Outcome = MakeShared<FOutcome>();
	Request.OnProcessRequestComplete().BindLambda([Outcome](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnected) {
		++Outcome->Calls;
		Outcome->bConnected = bConnected;
		Outcome->Response = Response;
		Outcome->bOnGameThread = IsInGameThread();
	});
	return Outcome;
}

bool Completes(const TSharedRef<FOutcome>& Outcome)
{
	return PumpUntil([&]() { return Outcome->Calls > 0; });
}

// Collects a streamed body; past Cap it turns to its error state.
class FMemoryArchive final : public FArchive
{
public:
	explicit FMemoryArchive(int64 InCap = INT64_MAX) : Cap(InCap) {}

	void Serialize(void* Data, int64 Num) override
	{
		// Folded with &=, so one write off the game thread leaves the flag false for good.
		bAllOnGameThread &= IsInGameThread();
		if (IsError())
		{
			++WritesAfterError;
			return;
		}
		// Subtracting from Cap cannot overflow even at the default INT64_MAX, where adding to the
		// size could. With Cap 65536, 60000 bytes held and 8000 arriving, 60000 > 57536 sets the
		// error. The piece is refused whole, so Bytes does not grow past Cap.
		if (int64(Bytes.size()) > Cap - Num) return SetError();
		Bytes.append(static_cast<const char*>(Data), size_t(Num));
	}

	std::string Bytes;
	int64 Cap;
	int32 WritesAfterError = 0;
	bool bAllOnGameThread = true;
};

// Builds the expected body from the same byte function as the server's /bytes reply, so both sides
// agree by construction.
std::string Pattern(size_t Count)
{
	std::string Bytes(Count, '\0');
	for (size_t Index = 0; Index < Count; ++Index) Bytes[Index] = FNetTestServer::PatternByte(Index);
	return Bytes;
}
} // namespace

TEST(NetHttpRequest, RoundTripsCarryVerbHeadersAndBodyWithoutTheCallerKeepingTheRequest)
{
	FNetTestServer Server;
	struct FCase
	{
		const TCHAR* Verb;
		const char* Path;
		const TCHAR* Body;
		const TCHAR* ContentType;
		int32 Code;
		const char* Echo;
	};
	// The echo repeats the request line, three headers and the body. An empty Content-Type line
	// shows that the client adds none of its own, even for a POST with a body. The 404 case shows
	// that an error status still counts as connected and comes with a response.
	const FCase Cases[] = {
		{TEXT("GET"), "/echo", TEXT(""), nullptr, 200,
			"GET /echo\nX-Test: probe 1\nAuthorization: Bearer t0k3n\nContent-Type: \n\n"},
		{TEXT("POST"), "/echo", TEXT("{\n\t\"username\": \"Jürgen\"\n}"), TEXT("application/json"), 200,
			"POST /echo\nX-Test: probe 1\nAuthorization: Bearer t0k3n\nContent-Type: application/json\n\n{\n\t\"username\": "
			"\"Jürgen\"\n}"},
		{TEXT("POST"), "/echo?status=404", TEXT("x"), nullptr, 404,
			"POST /echo?status=404\nX-Test: probe 1\nAuthorization: Bearer t0k3n\nContent-Type: \n\nx"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Path);
		TSharedRef<FOutcome> Outcome = MakeShared<FOutcome>();
		FString KeptAuthorization, KeptBody, WipedAuthorization;
		{
			TSharedRef<IHttpRequest> Request = MakeRequest(Server.Url("http", Case.Path), Case.Verb);
			Request->SetHeader(TEXT("X-Test"), TEXT("probe 0"));
			// Header names match without regard to case and the later value replaces the earlier,
			// so the echo must show probe 1 alone.
			Request->SetHeader(TEXT("x-test"), TEXT("probe 1"));
			Request->SetHeader(TEXT("Authorization"), TEXT("Bearer t0k3n"));
			if (Case.ContentType) Request->SetHeader(TEXT("Content-Type"), Case.ContentType);
			Request->SetContentAsString(Case.Body);
			Request->SetTimeout(15);
			// The strings captured by reference are declared outside this block, because the
			// callback runs after the block has ended.
			Request->OnProcessRequestComplete().BindLambda(
				[&, Outcome](FHttpRequestPtr Done, FHttpResponsePtr Response, bool bConnected) {
					++Outcome->Calls;
					Outcome->bConnected = bConnected;
					Outcome->Response = Response;
					KeptAuthorization = Done->GetHeader(TEXT("authorization"));
					KeptBody = Done->GetContentAsString();
					Done->SetHeader(TEXT("Authorization"), FString());
					WipedAuthorization = Done->GetHeader(TEXT("Authorization"));
				});
			ASSERT_TRUE(Request->ProcessRequest());
		}
		// The test's own reference is gone by now, so the running transfer must have kept the
		// request alive for its completion to come.
		ASSERT_TRUE(Completes(Outcome));
		EXPECT_EQ(Outcome->Calls, 1);
		EXPECT_TRUE(Outcome->bConnected);
		ASSERT_TRUE(Outcome->Response.IsValid());
		EXPECT_EQ(Outcome->Response->GetResponseCode(), Case.Code);
		EXPECT_EQ(Outcome->Response->GetContentAsString().ToUtf8(), Case.Echo);
		EXPECT_EQ(Outcome->Response->GetHeader(TEXT("x-reply")).ToUtf8(), "done");
		EXPECT_TRUE(Outcome->Response->GetHeader(TEXT("X-Absent")).IsEmpty());
		EXPECT_EQ(KeptAuthorization.ToUtf8(), "Bearer t0k3n");
		EXPECT_TRUE(KeptBody.Equals(Case.Body));
		EXPECT_TRUE(WipedAuthorization.IsEmpty());
	}
}

TEST(NetHttpRequest, FailedTransfersCompleteAsNotConnectedWithoutResponse)
{
	FNetTestServer Server;
	FString Unreachable;
	{
		// A server that has already ended leaves a port that was valid a moment ago and has no
		// listener now.
		FNetTestServer Gone;
		Unreachable = Gone.Url("http", "/echo");
	}
	struct FCase
	{
		const char* Name;
		FString Url;
		float Timeout;
	};
	const FCase Cases[] = {
		{"time-out", Server.Url("http", "/slow?ms=8000"), 0.3f},
		{"nothing listening", Unreachable, 15},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TSharedRef<IHttpRequest> Request = MakeRequest(Case.Url);
		Request->SetTimeout(Case.Timeout);
		const TSharedRef<FOutcome> Outcome = Watch(*Request);
		ASSERT_TRUE(Request->ProcessRequest());
		// The wait of 5 s is shorter than the 8 s the slow reply would take, so only the 0.3 s
		// time-out can end that case in time.
		ASSERT_TRUE(PumpUntil([&]() { return Outcome->Calls > 0; }, std::chrono::seconds(5)));
		EXPECT_EQ(Outcome->Calls, 1);
		EXPECT_FALSE(Outcome->bConnected);
		EXPECT_FALSE(Outcome->Response.IsValid());
		EXPECT_TRUE(Outcome->bOnGameThread);
	}
}

TEST(NetHttpRequest, RefusesToStartWhatItCannotSendAndReportsNothing)
{
	FNetTestServer Server;
	struct FCase
	{
		const char* Name;
		FString Url;
		const TCHAR* Verb;
		const TCHAR* HeaderName;
		const TCHAR* HeaderValue;
	};
	const FString Good = Server.Url("http", "/echo");
	// Each entry spoils one part and keeps the others valid, so a refusal can be put down to that
	// part. The line break, if sent, would start a second header line, X-Forged.
	const FCase Cases[] = {
		{"empty URL", FString(), TEXT("GET"), TEXT("X-Test"), TEXT("1")},
		{"not a URL", FString(TEXT("kein url")), TEXT("GET"), TEXT("X-Test"), TEXT("1")},
		{"ftp", FString(TEXT("ftp://127.0.0.1/file")), TEXT("GET"), TEXT("X-Test"), TEXT("1")},
		{"file", FString(TEXT("file:///etc/hostname")), TEXT("GET"), TEXT("X-Test"), TEXT("1")},
		{"no host", FString(TEXT("http:///echo")), TEXT("GET"), TEXT("X-Test"), TEXT("1")},
		{"verb with blank", Good, TEXT("GET /x"), TEXT("X-Test"), TEXT("1")},
		{"header value with line break", Good, TEXT("GET"), TEXT("X-Test"), TEXT("1\r\nX-Forged: 1")},
		{"header name with blank", Good, TEXT("GET"), TEXT("X Test"), TEXT("1")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TSharedRef<IHttpRequest> Request = MakeRequest(Case.Url, Case.Verb);
		Request->SetHeader(Case.HeaderName, Case.HeaderValue);
		const TSharedRef<FOutcome> Outcome = Watch(*Request);
		EXPECT_FALSE(Request->ProcessRequest());
		// Checked before pumping: a queued completion would show here, and RunPending would then
		// count it in Calls.
		EXPECT_EQ(FGameThreadTasks::NumPending(), 0);
		FGameThreadTasks::RunPending();
		EXPECT_EQ(Outcome->Calls, 0);
	}

	TSharedRef<IHttpRequest> Running = MakeRequest(Server.Url("http", "/slow?ms=50"));
	const TSharedRef<FOutcome> Outcome = Watch(*Running);
	ASSERT_TRUE(Running->ProcessRequest());
	// Starting it again while it runs is refused and must not disturb the first run, which still
	// completes once.
	EXPECT_FALSE(Running->ProcessRequest());
	ASSERT_TRUE(Completes(Outcome));
	EXPECT_EQ(Outcome->Calls, 1);
	EXPECT_TRUE(Running->ProcessRequest()) << "a finished request may run again";
	ASSERT_TRUE(PumpUntil([&]() { return Outcome->Calls == 2; }));
}

TEST(NetHttpRequest, CancelCompletesOnceAsNotConnectedOnALaterPump)
{
	FNetTestServer Server;
	TSharedRef<IHttpRequest> Idle = MakeRequest(Server.Url("http", "/echo"));
	Idle->CancelRequest();
	// Cancelling a request that was never started has nothing to complete, so nothing is queued.
	EXPECT_EQ(FGameThreadTasks::NumPending(), 0);

	TSharedRef<IHttpRequest> Cancelled = MakeRequest(Server.Url("http", "/slow?ms=200"));
	const TSharedRef<FOutcome> Outcome = Watch(*Cancelled);
	ASSERT_TRUE(Cancelled->ProcessRequest());
	Cancelled->CancelRequest();
	Cancelled->CancelRequest();
	EXPECT_EQ(Outcome->Calls, 0) << "the completion is posted, not run inside CancelRequest";

	// Answered after the cancelled one would have been, so a late second completion would show.
	TSharedRef<IHttpRequest> Later = MakeRequest(Server.Url("http", "/slow?ms=700"));
	const TSharedRef<FOutcome> LaterOutcome = Watch(*Later);
	ASSERT_TRUE(Later->ProcessRequest());
	ASSERT_TRUE(Completes(LaterOutcome));
	EXPECT_EQ(Outcome->Calls, 1);
	EXPECT_FALSE(Outcome->bConnected);
	EXPECT_FALSE(Outcome->Response.IsValid());
	EXPECT_TRUE(LaterOutcome->bConnected);
}

TEST(NetHttpRequest, StreamsTheBodyIntoTheCallersArchiveOnTheGameThread)
{
	FNetTestServer Server;
	constexpr size_t Total = 16 * 1024 * 1024;
	const TSharedRef<FMemoryArchive> Archive = MakeShared<FMemoryArchive>();
	TSharedRef<IHttpRequest> Request = MakeRequest(Server.Url("http", "/bytes?n=16777216"));
	Request->SetTimeout(300);
	Request->SetResponseBodyReceiveStream(Archive);
	const TSharedRef<FOutcome> Outcome = Watch(*Request);
	ASSERT_TRUE(Request->ProcessRequest());
	// A stalled game thread: the worker must pause rather than queue the whole body.
	std::this_thread::sleep_for(std::chrono::milliseconds(300));
	ASSERT_TRUE(Completes(Outcome));
	EXPECT_TRUE(Outcome->bConnected);
	ASSERT_TRUE(Outcome->Response.IsValid());
	EXPECT_EQ(Outcome->Response->GetResponseCode(), 200);
	EXPECT_TRUE(Outcome->Response->GetContentAsString().IsEmpty());
	EXPECT_EQ(Archive->Bytes.size(), Total);
	// Compared inside EXPECT_TRUE, so a mismatch does not print two bodies of 16 MiB.
	EXPECT_TRUE(Archive->Bytes == Pattern(Total));
	EXPECT_TRUE(Archive->bAllOnGameThread);
	// Request is still alive here, so a count of 1 proves that it released the archive itself and
	// not by being destroyed.
	EXPECT_EQ(Archive.GetSharedReferenceCount(), 1) << "the request lets go of the stream once done";
}

TEST(NetHttpRequest, AnArchiveInItsErrorStateStopsTheTransfer)
{
	FNetTestServer Server;
	const TSharedRef<FMemoryArchive> Archive = MakeShared<FMemoryArchive>(65536);
	TSharedRef<IHttpRequest> Request = MakeRequest(Server.Url("http", "/bytes?n=16777216"));
	Request->SetResponseBodyReceiveStream(Archive);
	const TSharedRef<FOutcome> Outcome = Watch(*Request);
	ASSERT_TRUE(Request->ProcessRequest());
	ASSERT_TRUE(Completes(Outcome));
	EXPECT_FALSE(Outcome->bConnected);
	EXPECT_FALSE(Outcome->Response.IsValid());
	EXPECT_TRUE(Archive->IsError());
	// An upper bound only, since the piece that would cross the cap is refused whole and its size
	// is up to the transfer.
	EXPECT_LE(Archive->Bytes.size(), 65536u);
	EXPECT_EQ(Archive->WritesAfterError, 0);
}

TEST(NetHttpModule, ShutdownDropsRequestsInFlightAndTheNextRequestStartsAfresh)
{
	FNetTestServer Server;
	TSharedRef<IHttpRequest> Dropped = MakeRequest(Server.Url("http", "/slow?ms=200"));
	const TSharedRef<FOutcome> DroppedOutcome = Watch(*Dropped);
	ASSERT_TRUE(Dropped->ProcessRequest());
	// Shutdown drops the 200 ms request without any completion. The next reply takes 700 ms, so a
	// late completion of the dropped one would have shown by then.
	FHttpModule::Get().Shutdown();

	TSharedRef<IHttpRequest> Next = MakeRequest(Server.Url("http", "/slow?ms=700"));
	const TSharedRef<FOutcome> NextOutcome = Watch(*Next);
	ASSERT_TRUE(Next->ProcessRequest());
	ASSERT_TRUE(Completes(NextOutcome));
	EXPECT_TRUE(NextOutcome->bConnected);
	EXPECT_EQ(DroppedOutcome->Calls, 0);
}

// A run or a test makes its own modules inside the program's: the newest
// serves until it ends, then the program's is back.
TEST(NetModules, TheNewestModuleServesUntilItEnds)
{
	FHttpModule& ProgramHttp = FHttpModule::Get();
	FWebSocketsModule& ProgramWebSockets = FWebSocketsModule::Get();
	{
		FWebSocketsModule WebSockets;
		FHttpModule Http;
		EXPECT_EQ(&FHttpModule::Get(), &Http);
		EXPECT_EQ(&FWebSocketsModule::Get(), &WebSockets);
	}
	EXPECT_EQ(&FHttpModule::Get(), &ProgramHttp);
	EXPECT_EQ(&FWebSocketsModule::Get(), &ProgramWebSockets);
}
