// The saved account checked at the start of play: a confirmed token connects,
// an expired one is cleared from the file, every other answer keeps it; and
// without any server both the check and a login say so.

#include "AccountTestWorld.h"

#include "ExactText.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// Compares with case, so a token that differs in a single letter's case counts as a different
// token.
bool Same(const FString& A, const FString& B)
{
	return A.Equals(B, ESearchCase::CaseSensitive);
}

// A port on 127.0.0.1 that was free a moment ago and has nobody listening.
FString ClosedOrigin()
{
	// The port field is still zero at bind, which makes the system pick a free port; getsockname
	// then reads that choice back. The socket closes without ever listening, so a connection to
	// the returned origin finds nobody. ntohs is needed because the port is stored in network byte
	// order.
	const int Socket = socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in Address{};
	Address.sin_family = AF_INET;
	Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t Size = sizeof(Address);
	bind(Socket, reinterpret_cast<sockaddr*>(&Address), Size);
	getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Size);
	close(Socket);
	return FString("http://127.0.0.1:" + std::to_string(ntohs(Address.sin_port)));
}

// Besides the token, the profile carries two markers: "old" shows whether the account object was
// replaced, and "zoom" shows whether unrelated fields survive a rewrite. The token goes in
// unescaped, so it must not contain quotes or backslashes.
std::string ProfileWithToken(const FString& Token)
{
	return R"({"token": ")" + Token.ToUtf8() + R"(", "account": {"old": true}, "zoom": 3})";
}

enum class EOutcome
{
	// The token stays, the account object is replaced by the server's, and Connect runs.
	Restored,
	// The token becomes an empty string and the account an empty object.
	Expired,
	// Token and account stay as they were planted, and Connect does not run.
	Kept,
};
} // namespace

TEST_F(FAccountTest, SavedTokenIsCheckedAtStartAndOnlyA401ClearsIt)
{
	FAccountServer Server;
	ASSERT_TRUE(Server.Start());
	UseApi(Server.Origin());
	struct FCase
	{
		const char* Why;
		// Null leaves the normal scenario in place.
		const TCHAR* Scenario;
		bool bExpire;
		EOutcome Outcome;
	};
	const FCase Cases[] = {
		{"confirmed", nullptr, false, EOutcome::Restored},
		{"expired", nullptr, true, EOutcome::Expired},
		{"a server error", TEXT(R"({"name": "http_error", "path": "/api/account"})"), false, EOutcome::Kept},
		{"a page with 200", TEXT(R"({"name": "html_error", "status": 200, "path": "/api/account"})"), false, EOutcome::Kept},
		{"200 without account", TEXT(R"({"name": "http_error_bare", "status": 200, "path": "/api/account"})"), false,
			EOutcome::Kept},
	};
	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// The rows share one server, so a fault set for the row before has to be undone before
		// this row registers its account.
		ASSERT_TRUE(Server.SetScenario(TEXT(R"({"name": "normal"})")));
		const FString Name = FString::Printf(TEXT("konto%d"), ++Index);
		const FString Token = Server.Register(Name, TEXT("geheim"));
		ASSERT_FALSE(Token.IsEmpty());
		if (Case.bExpire)
		{
			// Expiring after the registration gives a token the server did issue but no longer
			// accepts.
			Server.ExpireAllTokens();
		}
		if (Case.Scenario)
		{
			ASSERT_TRUE(Server.SetScenario(Case.Scenario));
		}
		// Drops the registration from the recording, so the count of one request further down
		// covers the check alone.
		Server.ResetRecording();
		// The profile has to be on disk before Spawn, because the check already begins at the
		// start of play.
		PlantProfile(ProfileWithToken(Token));
		Log.Clear();
		Requests.Empty();

		ASkarvelServerConnection* Connection = Spawn();
		EXPECT_TRUE(Same(Connection->StatusText, TEXT("Gespeichertes Konto wird geprüft …"))) << Connection->StatusText.ToUtf8();
		EXPECT_TRUE(Connection->bBusy);
		// Connect sets CommandSeq back to 0. Planting another value while the check is still
		// running makes a later 0 proof that Connect ran.
		Connection->CommandSeq = CommandSeqBeforeConnect;
		ASSERT_TRUE(Pump([Connection] { return !Connection->bBusy; }));

		const TArray<FRecordedRequest> Sent = Server.Recorded();
		ASSERT_EQ(Sent.Num(), 1);
		EXPECT_EQ(Sent[0].Method.ToUtf8(), "GET");
		EXPECT_EQ(Sent[0].Target.ToUtf8(), "/api/account");
		EXPECT_TRUE(Same(Sent[0].Header(TEXT("Authorization")), TEXT("Bearer ") + Token)) << "the saved token as bearer";
		EXPECT_TRUE(AllWiped()) << "the bearer header is gone from the request";

		const TSharedPtr<FJsonObject> Saved = SavedProfile();
		ASSERT_TRUE(Saved);
		EXPECT_EQ(Saved->GetNumberField(TEXT("zoom")), 3);
		const TSharedPtr<FJsonObject> Account = Saved->GetObjectField(TEXT("account"));
		ASSERT_TRUE(Account);
		// Comparing two truth values checks both directions: Connect must run for a confirmed
		// token and must not run for the other outcomes.
		EXPECT_EQ(Connection->CommandSeq == 0, Case.Outcome == EOutcome::Restored) << "Connect ran";
		EXPECT_EQ(Logged(TEXT("SKARVEL_PROFILE_RESTORED")), Case.Outcome == EOutcome::Restored);
		switch (Case.Outcome)
		{
		case EOutcome::Restored:
			EXPECT_TRUE(Same(Connection->SessionToken, Token)) << "connected with the token it checked";
			EXPECT_TRUE(Same(Saved->GetStringField(TEXT("token")), Token));
			EXPECT_TEXT_EQ(Account->GetStringField(TEXT("username")), Name);
			EXPECT_FALSE(Account->HasField(TEXT("old")));
			break;
		case EOutcome::Expired:
			EXPECT_TRUE(Same(Connection->StatusText, TEXT("Anmeldung abgelaufen. Bitte erneut anmelden.")))
				<< Connection->StatusText.ToUtf8();
			// The field has to remain as text; a removed token would also read as missing but
			// fails here.
			EXPECT_TRUE(Saved->HasTypedField<EJson::String>(TEXT("token")));
			EXPECT_TRUE(Saved->GetStringField(TEXT("token")).IsEmpty());
			EXPECT_FALSE(Account->HasField(TEXT("old"))) << "a new empty account object";
			EXPECT_EQ(PrettyJsonText(Account).ToUtf8(), "{}");
			break;
		case EOutcome::Kept:
			EXPECT_TRUE(Same(Connection->StatusText, TEXT("Gespeichertes Konto konnte nicht geprüft werden.")))
				<< Connection->StatusText.ToUtf8();
			EXPECT_TRUE(Same(Saved->GetStringField(TEXT("token")), Token));
			EXPECT_TRUE(Account->GetBoolField(TEXT("old")));
			break;
		}
		// Whatever the outcome, the token itself must not show up in the log.
		EXPECT_FALSE(Logged(Token));
		Connection->Destroy();
	}
}

TEST_F(FAccountTest, WithoutAServerTheSavedTokenStaysAndALoginSaysSoToo)
{
	UseApi(ClosedOrigin());
	PlantProfile(ProfileWithToken(TEXT("gespeichert-1")));
	ASkarvelServerConnection* Connection = Spawn();
	Connection->CommandSeq = CommandSeqBeforeConnect;
	ASSERT_TRUE(Pump([Connection] { return !Connection->bBusy; }));
	EXPECT_TRUE(
		Same(Connection->StatusText, TEXT("Konto nicht erreichbar. Anmeldung bleibt gespeichert; später erneut versuchen.")))
		<< Connection->StatusText.ToUtf8();
	EXPECT_EQ(Connection->CommandSeq, CommandSeqBeforeConnect);
	EXPECT_TRUE(Same(SavedProfile()->GetStringField(TEXT("token")), TEXT("gespeichert-1")));

	Connection->Login(TEXT("alice"), TEXT("pw"), false);
	ASSERT_TRUE(Pump([Connection] { return !Connection->bBusy; }));
	EXPECT_TRUE(Same(Connection->StatusText, TEXT("Anmeldeserver nicht erreichbar"))) << Connection->StatusText.ToUtf8();
	// One request came from the check at the start and one from the login; both failed to reach a
	// server.
	EXPECT_EQ(Requests.Num(), 2);
	EXPECT_TRUE(AllWiped());
}

TEST_F(FAccountTest, ARefusedOriginEndsTheCheckSilentlyButIsKept)
{
	PlantProfile(ProfileWithToken(TEXT("gespeichert-2")));
	// A loopback address with a port is accepted elsewhere in these tests, but the name localhost
	// is refused, so no request is made.
	UseApi(TEXT("http://localhost:1"));
	ASkarvelServerConnection* Connection = Spawn();
	// RestoreProfile stores the origin even though it refuses it.
	EXPECT_TRUE(Same(Connection->ApiUrl, TEXT("http://localhost:1")));
	EXPECT_FALSE(Connection->bBusy);
	EXPECT_TRUE(Same(Connection->StatusText, TEXT("Bitte mit deinem Spielkonto anmelden")));
	EXPECT_TRUE(Requests.IsEmpty());
	// The token is still saved, but nothing is busy or connecting, so the form has to appear.
	EXPECT_TRUE(Connection->bLoginFormNeeded());
}
