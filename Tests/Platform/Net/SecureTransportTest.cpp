#include "NetTestServer.h"
#include "NetTestWait.h"
#include "TestCertificates.h"

#include "Net/HttpModule.h"
#include "Net/WebSocketsModule.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
struct FTlsCase
{
	const char* Name;
	// A pointer to a member function, because the table is static and the certificates exist only
	// once a fixture does; the tests call it on their own Certificates object.
	FTestCertificates::FPair (FTestCertificates::*Certificate)() const;
	bool bAccepted;
};

const FTlsCase TlsCases[] = {
	{"signed by the test CA for 127.0.0.1", &FTestCertificates::Trusted, true},
	{"self-signed", &FTestCertificates::Untrusted, false},
	{"signed by the test CA for another name", &FTestCertificates::WrongName, false},
};

FNetTestServer::FTls ServerTls(const FTestCertificates::FPair& Pair)
{
	return FNetTestServer::FTls{Pair.CertificateFile, Pair.KeyFile};
}
} // namespace

// The test CA is trusted the way a deployment would trust its own: through SSL_CERT_FILE.
class NetSecureTransport : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// A fatal failure in SetUp keeps gtest from running the test body, so no case starts a
		// server with missing files.
		ASSERT_TRUE(Certificates.IsReady()) << "the openssl tool could not make the test certificates";
		setenv("SSL_CERT_FILE", Certificates.CaFile().c_str(), 1);
	}
	void TearDown() override { unsetenv("SSL_CERT_FILE"); }

	FTestCertificates Certificates;
};

TEST_F(NetSecureTransport, HttpsTrustsTheTestCaAndChecksTheHostName)
{
	for (const FTlsCase& Case : TlsCases)
	{
		SCOPED_TRACE(Case.Name);
		FNetTestServer Server(ServerTls((Certificates.*Case.Certificate)()));
		TSharedRef<IHttpRequest> Request = FHttpModule::Get().CreateRequest();
		Request->SetURL(Server.Url("https", "/echo"));
		Request->SetTimeout(15);
		int32 Calls = 0;
		bool bConnected = false;
		int32 Code = 0;
		// A missing response is recorded as code 0, which tells a failed handshake from an answer
		// with an HTTP error status.
		Request->OnProcessRequestComplete().BindLambda([&](FHttpRequestPtr, FHttpResponsePtr Response, bool bOk) {
			++Calls;
			bConnected = bOk;
			Code = Response ? Response->GetResponseCode() : 0;
		});
		ASSERT_TRUE(Request->ProcessRequest());
		ASSERT_TRUE(PumpUntil([&]() { return Calls > 0; }));
		EXPECT_EQ(bConnected, Case.bAccepted);
		EXPECT_EQ(Code, Case.bAccepted ? 200 : 0);
	}
}

TEST_F(NetSecureTransport, WssTrustsTheTestCaAndChecksTheHostName)
{
	for (const FTlsCase& Case : TlsCases)
	{
		SCOPED_TRACE(Case.Name);
		FNetTestServer Server(ServerTls((Certificates.*Case.Certificate)()));
		TSharedPtr<IWebSocket> Socket = FWebSocketsModule::Get().CreateWebSocket(Server.Url("wss", "/unreal"));
		std::vector<std::string> Events;
		// There is no handler for the connected event, so the first entry is "error" for a refused
		// certificate and "welcome" for an accepted one.
		Socket->OnConnectionError().AddLambda([&](const FString&) { Events.push_back("error"); });
		Socket->OnMessage().AddLambda([&](const FString& Message) { Events.push_back(Message.ToUtf8()); });
		Socket->OnClosed().AddLambda([&](int32 Code, const FString&, bool bClean) {
			Events.push_back("closed:" + std::to_string(Code) + (bClean ? ":clean" : ""));
		});
		Socket->Connect();
		if (!Case.bAccepted)
		{
			ASSERT_TRUE(PumpUntil([&]() { return !Events.empty(); }));
			EXPECT_EQ(Events, std::vector<std::string>{"error"});
			continue;
		}
		ASSERT_TRUE(PumpUntil([&]() { return !Events.empty(); }));
		Socket->Send(TEXT("verschlüsselt"));
		// The entries are counted: the welcome is the first, the echo the second and the closed
		// event the third.
		ASSERT_TRUE(PumpUntil([&]() { return Events.size() >= 2; }));
		Socket->Close(1000, FString());
		ASSERT_TRUE(PumpUntil([&]() { return Events.size() >= 3; }));
		EXPECT_EQ(Events, (std::vector<std::string>{"welcome", "verschlüsselt", "closed:1000:clean"}));
	}
}
