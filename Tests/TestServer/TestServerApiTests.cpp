// The HTTP API: accounts, tokens and proposals, over plain HTTP and TLS.

#include "ServerTest.h"
#include "TestCertificates.h"

namespace
{
std::string Credentials(const std::string& Name, const std::string& Password)
{
	// One tab per level. FJson objects keep their keys sorted, so the same name and password give
	// the same bytes each time; the recording check in the first test compares against this text
	// and relies on that.
	return FJson{{"username", Name}, {"password", Password}}.dump(1, '\t');
}
}

class TestServerApi : public FServerTest
{
protected:
	// Registers an account and returns its token.
	std::string Register(const std::string& Name)
	{
		const FHttpResult Reply
			= Api("POST", "/api/register", Credentials(Name, "geheim"), {{"Content-Type", "application/json"}});
		// EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
		// can't be used in a function that returns a string. A JSON object without "token" gives
		// an empty string, which callers then send as their bearer token.
		EXPECT_EQ(Reply.Status, 200);
		return Reply.Json().value("token", "");
	}
};

TEST_F(TestServerApi, RegisterLoginAccountAndExpiredToken)
{
	StartServer();
	// The blanks around the password are deliberate: the login without them further down must
	// fail, which shows that passwords are kept untrimmed.
	const FHttpResult Registered = Api("POST", "/api/register", Credentials("Mara", " pass wort "));
	ASSERT_EQ(Registered.Status, 200);
	EXPECT_EQ(Registered.Json()["account"]["username"], "Mara");
	EXPECT_FALSE(Registered.Json()["token"].get<std::string>().empty());

	// Differs from "Mara" in letter case and in password, so the 409 shows that names are matched
	// without regard to case and that the name alone decides.
	const FHttpResult Taken = Api("POST", "/api/register", Credentials("mara", "anders"));
	EXPECT_EQ(Taken.Status, 409);
	EXPECT_TRUE(Taken.Json()["error"].is_string());

	const FHttpResult Wrong = Api("POST", "/api/login", Credentials("Mara", "pass wort"));
	EXPECT_EQ(Wrong.Status, 401);
	EXPECT_TRUE(Wrong.Json()["error"].is_string());

	const FHttpResult Login = Api("POST", "/api/login", Credentials("Mara", " pass wort "));
	ASSERT_EQ(Login.Status, 200);
	const std::string SessionToken = Login.Json()["token"];
	// A login issues a further token and leaves the one from registration valid. The expiry steps
	// below need two separate tokens of one account.
	EXPECT_NE(SessionToken, Registered.Json()["token"].get<std::string>());

	const FHttpResult Account = Api("GET", "/api/account", {}, Bearer(SessionToken));
	ASSERT_EQ(Account.Status, 200);
	EXPECT_EQ(Account.Json()["account"]["username"], "Mara");
	EXPECT_EQ(Account.Json()["account"].count("password"), 0u);
	EXPECT_EQ(Api("GET", "/api/account", {}, Bearer("unknown")).Status, 401);

	// With a token in the request just that one expires, hence the count of 1. The later call
	// without a token expires the rest.
	EXPECT_EQ(Control("/test/expire", {{"token", SessionToken}})["expired"], 1);
	EXPECT_EQ(Api("GET", "/api/account", {}, Bearer(SessionToken)).Status, 401);
	// The other token of the same account lives on until all are expired.
	const std::string First = Registered.Json()["token"];
	EXPECT_EQ(Api("GET", "/api/account", {}, Bearer(First)).Status, 200);
	Control("/test/expire");
	EXPECT_EQ(Api("GET", "/api/account", {}, Bearer(First)).Status, 401);

	// The request arrives in the recording as it was sent, headers and body included.
	const FJson Entries = Recorded();
	// Guards the indexing below: Entries is const, and reading past the end of a const FJson array
	// is undefined.
	ASSERT_GE(Entries.size(), 3u);
	EXPECT_EQ(Entries[0]["method"], "POST");
	EXPECT_EQ(Entries[0]["target"], "/api/register");
	EXPECT_EQ(Entries[0]["body"], Credentials("Mara", " pass wort "));
}

TEST_F(TestServerApi, TokensRunOutAfterTheirLifetime)
{
	// With a lifetime of 0 the registration still succeeds and returns a token, but the token is
	// already out of date when the next request presents it.
	StartServer({"--token-ttl", "0"});
	const std::string SessionToken = Register("kurz");
	EXPECT_EQ(Api("GET", "/api/account", {}, Bearer(SessionToken)).Status, 401);
}

TEST_F(TestServerApi, ProposalsListsAndSubmissions)
{
	StartServer();
	const std::string SessionToken = Register("vorschlag");
	// Asked before anything is submitted: an account without proposals gets a count of 0 and an
	// empty list, not an error.
	const FJson Empty = Api("GET", "/api/proposals?category=proposed", {}, Bearer(SessionToken)).Json();
	EXPECT_EQ(Empty["counts"]["proposed"], 0);
	EXPECT_TRUE(Empty["proposals"].empty());

	const FHttpResult Submitted
		= Api("POST", "/api/proposals", FJson{{"detail", "  Mehr Truhen im Aschefeld  "}}.dump(), Bearer(SessionToken));
	EXPECT_EQ(Submitted.Status, 200);
	// 4000 characters is the longest detail accepted; the first refusal below sends 4001 and gets
	// 400, so the two calls pin the limit from both sides.
	EXPECT_EQ(Api("POST", "/api/proposals", FJson{{"detail", std::string(4000, 'x')}}.dump(), Bearer(SessionToken)).Status, 200);

	// The category is written "Proposed" here and "proposed" above, and both select the same list,
	// so its letter case doesn't matter.
	const FJson Listed = Api("GET", "/api/proposals?category=Proposed", {}, Bearer(SessionToken)).Json();
	EXPECT_EQ(Listed["counts"]["proposed"], 2);
	ASSERT_EQ(Listed["proposals"].size(), 2u);
	// The newest proposal comes first, so index 1 is the one submitted first. Its detail has lost
	// the two blanks on either side.
	const FJson& Oldest = Listed["proposals"][1];
	EXPECT_EQ(Oldest["detail"], "Mehr Truhen im Aschefeld");
	// These fields were not part of the submission, yet they must be present as strings rather
	// than missing or null.
	for (const char* Field : {"title", "work_note", "implemented_release"})
	{
		EXPECT_TRUE(Oldest[Field].is_string()) << Field;
	}
	EXPECT_TRUE(Oldest["id"].is_number());

	struct FRefusal
	{
		const char* Case;
		std::string Method;
		std::string Target;
		std::string Body;
		FHeaders Headers;
		int Status;
	};
	// Each row breaks one rule and is otherwise acceptable, so its status can be traced to that
	// rule. The row without a token names a valid category for this reason.
	const FRefusal Refusals[] = {
		{"detail of 4001 characters", "POST", "/api/proposals", FJson{{"detail", std::string(4001, 'x')}}.dump(),
			Bearer(SessionToken), 400},
		{"detail of blanks only", "POST", "/api/proposals", R"({"detail": "   "})", Bearer(SessionToken), 400},
		{"unknown category", "GET", "/api/proposals?category=rejected", {}, Bearer(SessionToken), 400},
		{"no token", "GET", "/api/proposals?category=accepted", {}, {}, 401},
		{"body that is no JSON", "POST", "/api/proposals", "detail=x", Bearer(SessionToken), 400},
	};
	for (const FRefusal& Refusal : Refusals)
	{
		SCOPED_TRACE(Refusal.Case);
		const FHttpResult Reply = Api(Refusal.Method, Refusal.Target, Refusal.Body, Refusal.Headers);
		EXPECT_EQ(Reply.Status, Refusal.Status);
		EXPECT_TRUE(Reply.Json()["error"].is_string());
	}
}

TEST_F(TestServerApi, HttpFaultsStandInForTheApiReply)
{
	StartServer();
	struct FFault
	{
		FJson Scenario;
		int Status;
		const char* ContentType;
		// Whether the reply must be a JSON object with an "error" field. The bare fault is JSON
		// without it, and the HTML fault isn't JSON at all.
		bool bErrorField;
	};
	const FFault Faults[] = {
		{{{"name", "http_error"}, {"status", 503}, {"error", "Wartung"}}, 503, "application/json", true},
		{{{"name", "http_error_bare"}}, 500, "application/json", false},
		{{{"name", "html_error"}, {"path", "/api/login"}}, 502, "text/html", false},
	};
	for (const FFault& Fault : Faults)
	{
		SCOPED_TRACE(Fault.Scenario.dump());
		// Setting a scenario replaces the one before, so the rows need no reset between them. The
		// last one, limited to /api/login, is still active when the loop ends.
		ASSERT_EQ(Control("/test/scenario", Fault.Scenario)["ok"], true);
		const FHttpResult Reply = Api("POST", "/api/login", Credentials("niemand", "x"));
		EXPECT_EQ(Reply.Status, Fault.Status);
		// A prefix match: rfind from position 0 can succeed only at the start, so "text/html;
		// charset=utf-8" passes as "text/html".
		EXPECT_EQ(Reply.ContentType.rfind(Fault.ContentType, 0), 0u);
		EXPECT_EQ(Reply.Json().is_object() && Reply.Json().contains("error"), Fault.bErrorField);
	}
	// A fault limited to one path leaves the others alone.
	EXPECT_EQ(Api("POST", "/api/register", Credentials("anna", "x")).Status, 200);
}

TEST_F(TestServerApi, TlsServesHttpsAndWssWithTheGivenCertificate)
{
	const FTestCertificates Certificates;
	ASSERT_TRUE(Certificates.IsReady());
	StartServer({"--tls-cert", Certificates.Trusted().CertificateFile, "--tls-key", Certificates.Trusted().KeyFile});

	// From here the fixture's requests and Join use TLS and verify the server against this CA, so
	// registering and joining cover both https and wss.
	CaFile = Certificates.CaFile();
	const std::string SessionToken = Register("sicher");
	EXPECT_FALSE(SessionToken.empty());
	FTestSocket Socket;
	Join(Socket, "mage");
	EXPECT_TRUE(Socket.ReceiveType("snapshot").has_value());

	// The port speaks TLS only.
	CaFile.clear();
	// Status 0 means that no HTTP reply came. A 401 for the missing token would mean the server
	// had understood the plain request.
	EXPECT_EQ(Api("GET", "/api/account").Status, 0);
}
