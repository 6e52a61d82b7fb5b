// Login and registration against the local server, over plain HTTP and over
// HTTPS with a test CA: what goes out, what is saved, the refusals that send
// nothing, and the replies that count. Passwords and tokens are compared,
// never printed.

#include "AccountTestWorld.h"
#include "CannedHttpServer.h"
#include "TestCertificates.h"

#include <optional>

namespace
{
bool Same(const FString& A, const FString& B)
{
	return A.Equals(B, ESearchCase::CaseSensitive);
}

FString Credentials(const FString& Name, const FString& Password)
{
	const TSharedPtr<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField(TEXT("username"), Name);
	Body->SetStringField(TEXT("password"), Password);
	return PrettyJsonText(Body);
}

struct FLoginCase
{
	const char* Name;
	bool bTls;
	bool bRegister;
};

void PrintTo(const FLoginCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

class FAccountLoginTest : public FAccountTest, public testing::WithParamInterface<FLoginCase>
{
};
} // namespace

TEST_P(FAccountLoginTest, SendsTheTrimmedNameAndThePasswordAsTypedSavesTheTokenPrivatelyAndJoins)
{
	const FLoginCase& Case = GetParam();
	std::optional<FTestCertificates> Certificates;
	FAccountServer Server;
	if (Case.bTls)
	{
		Certificates.emplace();
		ASSERT_TRUE(Certificates->IsReady());
		ASSERT_TRUE(Server.Start(Certificates->Trusted().CertificateFile, Certificates->Trusted().KeyFile));
		SetEnv(TEXT("SSL_CERT_FILE"), *FString(Certificates->CaFile()));
	}
	else
	{
		ASSERT_TRUE(Server.Start());
	}
	const FString Password = TEXT(" pass wort ");
	if (!Case.bRegister)
	{
		ASSERT_FALSE(Server.Register(TEXT("alice"), Password).IsEmpty());
	}
	Server.ResetRecording();
	UseServer(Server);
	if (!Case.bTls)
	{
		UseApi(Server.Origin().Replace(TEXT("http://"), TEXT("HTTP://")));
	}

	ASkarvelServerConnection* Connection = Spawn();
	Connection->Login(TEXT(" alice "), Password, Case.bRegister);
	EXPECT_TRUE(Same(Connection->StatusText, TEXT("Anmeldung wird geprüft ..."))) << Connection->StatusText.ToUtf8();
	EXPECT_TRUE(Connection->bBusy);
	ASSERT_TRUE(Pump([Connection] { return !Connection->bBusy; }));

	const TArray<FRecordedRequest> Sent = Server.Recorded();
	ASSERT_EQ(Sent.Num(), 1);
	EXPECT_EQ(Sent[0].Method.ToUtf8(), "POST");
	EXPECT_EQ(Sent[0].Target.ToUtf8(), Case.bRegister ? "/api/register" : "/api/login");
	EXPECT_EQ(Sent[0].Header(TEXT("Content-Type")).ToUtf8(), "application/json");
	EXPECT_TRUE(Same(Sent[0].Body, Credentials(TEXT("alice"), Password)))
		<< "the name trimmed, the password as typed, pretty-printed";

	const TSharedPtr<FJsonObject> Saved = SavedProfile();
	ASSERT_TRUE(Saved);
	const FString Token = Saved->GetStringField(TEXT("token"));
	EXPECT_FALSE(Token.IsEmpty());
	EXPECT_TRUE(Same(Token, Connection->SessionToken)) << "connected with the token it saved";
	EXPECT_EQ(Saved->GetObjectField(TEXT("account"))->GetStringField(TEXT("username")).ToUtf8(), "alice");
	EXPECT_EQ(ProfileMode(), 0600u);
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_PROFILE_SAVED")), 1);
	EXPECT_EQ(Server.Call(TEXT("GET"), TEXT("/api/account"), FString(), Token).Code, 200) << "the saved token is the server's";
	EXPECT_TRUE(AllWiped()) << "the password body is gone from the request";

	ASSERT_TRUE(Pump([Connection] { return Connection->bJoined; })) << Connection->StatusText.ToUtf8();
	EXPECT_FALSE(Logged(Password.TrimStartAndEnd()) || Logged(Token));
	EXPECT_FALSE(Connection->StatusText.Contains(Token));
}

INSTANTIATE_TEST_SUITE_P(Account, FAccountLoginTest,
	testing::Values(FLoginCase{"PlainLogin", false, false}, FLoginCase{"PlainRegistration", false, true},
		FLoginCase{"TlsLogin", true, false}, FLoginCase{"TlsRegistration", true, true}),
	[](const testing::TestParamInfo<FLoginCase>& Info) { return std::string(Info.param.Name); });

TEST_F(FAccountTest, LoginRefusesEmptyFieldsUnsafeOriginsAndWhileBusyAndSendsNothing)
{
	FAccountServer Server;
	ASSERT_TRUE(Server.Start());
	const FString Origin = Server.Origin();
	const FString HostAndPort = Origin.RightChop(7);
	const FString Fields = TEXT("Bitte Kontoname und Passwort eingeben");
	const FString Https = TEXT("Anmeldung erfordert HTTPS oder lokalen Testserver");
	struct FCase
	{
		FString Name;
		FString Password;
		FString Origin;
		FString Status;
	};
	const FCase Cases[] = {
		{TEXT(" \t "), TEXT("pw"), Origin, Fields},
		{TEXT("alice"), TEXT(""), Origin, Fields},
		{TEXT("alice"), TEXT("pw"), TEXT("http://localhost:8080"), Https},
		{TEXT("alice"), TEXT("pw"), Origin.Replace(TEXT("127.0.0.1"), TEXT("localhost")), Https},
		{TEXT("alice"), TEXT("pw"), TEXT("http://127.0.0.1"), Https},
		{TEXT("alice"), TEXT("pw"), TEXT("http://127.0.0.1:/api"), Https},
		// The user part would send the password in clear to the host after the "@".
		{TEXT("alice"), TEXT("pw"), Origin + TEXT("@") + HostAndPort, Https},
		{TEXT("alice"), TEXT("pw"), TEXT("http://nutzer@") + HostAndPort, Https},
		{TEXT("alice"), TEXT("pw"), TEXT("ws://") + HostAndPort, Https},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Origin.ToUtf8());
		UseApi(Case.Origin);
		ASkarvelServerConnection* Connection = Spawn();
		Connection->ApiUrl = TEXT("vorher");
		Connection->Login(Case.Name, Case.Password, false);
		EXPECT_TRUE(Connection->bLoginRequested) << "set before the refusal, so the form stays";
		EXPECT_FALSE(Connection->bBusy);
		EXPECT_TRUE(Same(Connection->StatusText, Case.Status)) << Connection->StatusText.ToUtf8();
		EXPECT_TRUE(Same(Connection->ApiUrl, TEXT("vorher")));
		Connection->Destroy();
	}

	UseApi(Origin);
	for (bool ASkarvelServerConnection::*Flag :
		{&ASkarvelServerConnection::bBusy, &ASkarvelServerConnection::bConnecting, &ASkarvelServerConnection::bJoined})
	{
		ASkarvelServerConnection* Connection = Spawn();
		Connection->*Flag = true;
		Connection->StatusText = TEXT("unverändert");
		Connection->Login(TEXT("alice"), TEXT("pw"), false);
		EXPECT_FALSE(Connection->bLoginRequested);
		EXPECT_TRUE(Same(Connection->StatusText, TEXT("unverändert")));
		EXPECT_TRUE(Connection->ApiUrl.IsEmpty());
		Connection->Destroy();
	}
	EXPECT_TRUE(Requests.IsEmpty());
	EXPECT_TRUE(Server.Recorded().IsEmpty()) << "nothing reached the server";
}

// The local server never sends these; a canned one does.
TEST_F(FAccountTest, OnlyA200WithATextTokenCountsAndAnEmptyTokenDoes)
{
	FCannedHttpServer Canned;
	ASSERT_TRUE(Canned.IsListening());
	UseApi(Canned.Origin());
	struct FCase
	{
		const char* Why;
		int Status;
		std::string Body;
		bool bConnects;
		const TCHAR* Token;
		double AccountId;
	};
	const FCase Cases[] = {
		{"an empty token", 200, R"({"token": ""})", true, TEXT(""), 5},
		{"a token without account keeps the stored one", 200, R"({"token": "t-1"})", true, TEXT("t-1"), 5},
		{"a token with account replaces it", 200, R"({"Token": "t-2", "account": {"id": 9}})", true, TEXT("t-2"), 9},
		{"a number for a token", 200, R"({"token": 17})", false, nullptr, 5},
		{"a refusal", 401, R"({"token": "t-3", "error": "Kontoname oder Passwort falsch."})", false, nullptr, 5},
		{"a page", 200, "<html></html>", false, nullptr, 5},
		{"an array", 200, R"([{"token": "t-4"}])", false, nullptr, 5},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		PlantProfile(R"({"account": {"id": 5}, "zoom": 3})");
		Canned.Answer(Case.Status, Case.Body);
		Log.Clear();
		ASkarvelServerConnection* Connection = Spawn();
		Connection->CommandSeq = CommandSeqBeforeConnect;
		Connection->Login(TEXT("alice"), TEXT("pw"), false);
		ASSERT_TRUE(Pump([Connection] { return !Connection->bBusy; }));

		const TSharedPtr<FJsonObject> Saved = SavedProfile();
		ASSERT_TRUE(Saved);
		EXPECT_EQ(Saved->GetObjectField(TEXT("account"))->GetNumberField(TEXT("id")), Case.AccountId);
		EXPECT_EQ(Saved->GetNumberField(TEXT("zoom")), 3);
		EXPECT_EQ(Connection->CommandSeq == 0, Case.bConnects) << "Connect ran";
		if (Case.bConnects)
		{
			EXPECT_TRUE(Same(Connection->SessionToken, Case.Token));
			EXPECT_TRUE(Saved->HasTypedField<EJson::String>(TEXT("token")));
			EXPECT_TRUE(Same(Saved->GetStringField(TEXT("token")), Case.Token));
			EXPECT_EQ(Log.Count(TEXT("SKARVEL_PROFILE_SAVED")), 1);
		}
		else
		{
			EXPECT_TRUE(
				Same(Connection->StatusText, TEXT("Anmeldung fehlgeschlagen. Kontodaten prüfen oder später erneut versuchen.")))
				<< Connection->StatusText.ToUtf8();
			EXPECT_FALSE(Saved->HasField(TEXT("token")));
			EXPECT_FALSE(Logged(TEXT("SKARVEL_PROFILE_SAVED")));
		}
		EXPECT_TRUE(AllWiped());
		Connection->Destroy();
	}
}

TEST_F(FAccountTest, WithTheProfileSwitchedOffALoginConnectsWithoutSaving)
{
	FCannedHttpServer Canned;
	ASSERT_TRUE(Canned.IsListening());
	Canned.Answer(200, R"({"token": "t-5", "account": {"id": 1}})");
	UseApi(Canned.Origin());
	SetCommandLine(TEXT("-SkarvelPreview"));

	ASkarvelServerConnection* Connection = Spawn();
	ASSERT_FALSE(Connection->Profile.bEnabled);
	Connection->CommandSeq = CommandSeqBeforeConnect;
	Connection->Login(TEXT("alice"), TEXT("pw"), false);
	ASSERT_TRUE(Pump([Connection] { return !Connection->bBusy; }));
	EXPECT_EQ(Connection->CommandSeq, 0);
	EXPECT_TRUE(Same(Connection->SessionToken, TEXT("t-5")));
	EXPECT_FALSE(FileExists(ProfileFile()));
	EXPECT_FALSE(Logged(TEXT("SKARVEL_PROFILE_SAVED")));
}

TEST_F(FAccountTest, AServerWithAnUntrustedCertificateIsNotTalkedTo)
{
	FTestCertificates Certificates;
	ASSERT_TRUE(Certificates.IsReady());
	FAccountServer Server;
	ASSERT_TRUE(Server.Start(Certificates.Untrusted().CertificateFile, Certificates.Untrusted().KeyFile));
	SetEnv(TEXT("SSL_CERT_FILE"), *FString(Certificates.CaFile()));
	UseServer(Server);

	ASkarvelServerConnection* Connection = Spawn();
	Connection->Login(TEXT("alice"), TEXT("pw"), true);
	ASSERT_TRUE(Pump([Connection] { return !Connection->bBusy; }));
	EXPECT_TRUE(Same(Connection->StatusText, TEXT("Anmeldeserver nicht erreichbar"))) << Connection->StatusText.ToUtf8();
	EXPECT_TRUE(Connection->SessionToken.IsEmpty());
	EXPECT_FALSE(FileExists(ProfileFile()));
	EXPECT_TRUE(AllWiped());

	// The test itself trusts the certificate, to read what the server received.
	SetEnv(TEXT("SSL_CERT_FILE"), *FString(Certificates.Untrusted().CertificateFile));
	ASSERT_EQ(Server.Call(TEXT("GET"), TEXT("/test/scenario")).Code, 200);
	EXPECT_TRUE(Server.Recorded().IsEmpty());
}

TEST_F(FAccountTest, AReplyAfterTheConnectionIsGoneDoesNothing)
{
	FAccountServer Server;
	ASSERT_TRUE(Server.Start());
	UseServer(Server);
	ASkarvelServerConnection* Connection = Spawn();
	Connection->Login(TEXT("alice"), TEXT("pw"), true);
	ASSERT_EQ(Requests.Num(), 1);
	Connection->Destroy();
	Frame();

	ASSERT_TRUE(Pump([this] { return AllAnswered(); }));
	EXPECT_EQ(Server.Recorded().Num(), 1) << "the request went out all the same";
	EXPECT_FALSE(FileExists(ProfileFile()));
	EXPECT_FALSE(Logged(TEXT("SKARVEL_PROFILE_SAVED")));
}
