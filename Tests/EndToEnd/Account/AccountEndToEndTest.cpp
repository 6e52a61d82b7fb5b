// The client program against the local server: a saved account is checked
// at start and joins, an expired one is cleared from the profile file, and a
// probe run logs in with its credentials and joins. Judged by the log lines,
// the profile file and what the server received; passwords and tokens are
// compared, never printed, and must not be in the log.

#include "AccountServer.h"
#include "ClientRun.h"

#include "Core/Misc/FileHelper.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
// Case counts, because two tokens that differ only in case are different tokens. A bool result
// also keeps a failed EXPECT_TRUE from printing either text, which EXPECT_EQ on the strings would
// do.
bool Same(const FString& A, const FString& B)
{
	return A.Equals(B, ESearchCase::CaseSensitive);
}

// gtest builds a new fixture for each test, so no test sees another's accounts, recording or
// profile folder.
class FAccountEndToEndTest : public testing::Test
{
protected:
	// A fatal failure here skips the test body, so the tests can rely on a folder and a running
	// server.
	void SetUp() override
	{
		ASSERT_FALSE(Client.Root().empty());
		ASSERT_TRUE(Server.Start());
	}

	// The server's addresses, and the profile in the run's folder.
	FClientVariables ServerAddresses() const
	{
		return {{"SKARVEL_API_URL", Server.Origin().ToUtf8()}, {"SKARVEL_WS_URL", Server.GameUrl().ToUtf8()},
			{"SKARVEL_PROFILE_TEST_ROOT", Client.ProfileFolder()}};
	}

	// Null when the file cannot be read as well as when its text gives no object, so the tests
	// assert the result before reading fields.
	TSharedPtr<FJsonObject> SavedProfile() const
	{
		FString Text;
		return FFileHelper::LoadFileToString(Text, *FString(Client.ProfileFile())) ? ParseJsonObject(Text) : nullptr;
	}

	// The mask drops the file type bits and leaves the permissions. A missing file gives 0, which
	// fails the comparison with 0600 too.
	uint32 ProfileMode() const
	{
		struct stat Info
		{
		};
		return stat(Client.ProfileFile().c_str(), &Info) == 0 ? uint32(Info.st_mode & 0777) : 0;
	}

	// The tokens of the hellos the server received, in order.
	TArray<FString> HelloTokens() const
	{
		TArray<FString> Tokens;
		for (const TSharedPtr<FJsonObject>& Entry : Server.RecordedEntries())
		{
			const TSharedPtr<FJsonObject> Hello = Entry->GetObjectField(TEXT("parsed"));
			// Other kinds of entries are skipped, and so is a hello without a parsed object; the
			// count of tokens is therefore the count of readable hellos.
			if (Entry->GetStringField(TEXT("what")).Equals(TEXT("hello")) && Hello)
			{
				Tokens.Add(Hello->GetStringField(TEXT("token")));
			}
		}
		return Tokens;
	}

	FAccountServer Server;
	FClientRun Client;
};
} // namespace

TEST_F(FAccountEndToEndTest, SavedAccountIsCheckedAtStartAndJoins)
{
	const FString Token = Server.Register(TEXT("carla"), TEXT("geheim"));
	ASSERT_FALSE(Token.IsEmpty());
	// The planted profile has a token but no account, so the name "carla" found in the file
	// afterwards can only have been written by the run. The zoom value stands for settings the
	// client has to carry over.
	Client.PlantProfile(R"({"token": ")" + Token.ToUtf8() + R"(", "zoom": 3})");
	// Drops the registration above from the recording, so that the requests counted below are the
	// client's own.
	Server.ResetRecording();

	const FClientResult Run = Client.Run(ServerAddresses(), 3);
	// This has to stay the first check and has to be fatal: the later ones print the whole log on
	// failure, which would show a leaked token.
	ASSERT_FALSE(Run.Logged(Token.ToUtf8())) << "the token must not reach the log";
	EXPECT_EQ(Run.ExitStatus, 0) << Run.Log;
	EXPECT_EQ(Run.Count("SKARVEL_PROFILE_RESTORED"), 1) << Run.Log;
	EXPECT_EQ(Run.Count("SKARVEL_SERVER_JOINED"), 1) << Run.Log;

	const TArray<FRecordedRequest> Sent = Server.Recorded();
	// Exactly one request: the saved token is checked once and no login follows.
	ASSERT_EQ(Sent.Num(), 1);
	EXPECT_EQ(Sent[0].Target.ToUtf8(), "/api/account");
	EXPECT_TRUE(Same(Sent[0].Header(TEXT("Authorization")), TEXT("Bearer ") + Token));
	const TArray<FString> Hellos = HelloTokens();
	ASSERT_EQ(Hellos.Num(), 1);
	EXPECT_TRUE(Same(Hellos[0], Token)) << "joined with the checked token";

	const TSharedPtr<FJsonObject> Saved = SavedProfile();
	ASSERT_TRUE(Saved);
	EXPECT_TRUE(Same(Saved->GetStringField(TEXT("token")), Token));
	EXPECT_EQ(Saved->GetObjectField(TEXT("account"))->GetStringField(TEXT("username")).ToUtf8(), "carla");
	EXPECT_EQ(Saved->GetNumberField(TEXT("zoom")), 3);
	EXPECT_EQ(ProfileMode(), 0600u);
}

TEST_F(FAccountEndToEndTest, ExpiredSavedAccountIsClearedFromTheProfileFile)
{
	const FString Token = Server.Register(TEXT("dora"), TEXT("geheim"));
	ASSERT_FALSE(Token.IsEmpty());
	// The token was valid when issued, so the server refuses it for its expiry and not for being
	// unknown.
	Server.ExpireAllTokens();
	Client.PlantProfile(R"({"token": ")" + Token.ToUtf8() + R"(", "account": {"username": "dora"}, "zoom": 3})");
	Server.ResetRecording();

	const FClientResult Run = Client.Run(ServerAddresses(), 2);
	ASSERT_FALSE(Run.Logged(Token.ToUtf8())) << "the token must not reach the log";
	EXPECT_EQ(Run.ExitStatus, 0) << Run.Log;
	EXPECT_EQ(Run.Count("SKARVEL_PROFILE_RESTORED"), 0);
	EXPECT_EQ(Run.Count("SKARVEL_SERVER_JOINED"), 0);
	// The one request is the check itself; a refusal leads to no second attempt.
	EXPECT_EQ(Server.Recorded().Num(), 1);
	EXPECT_TRUE(HelloTokens().IsEmpty()) << "nothing connects";

	const TSharedPtr<FJsonObject> Saved = SavedProfile();
	ASSERT_TRUE(Saved);
	// The field has to remain, as an empty string. The type check is needed because reading a
	// missing field would give an empty text as well.
	EXPECT_TRUE(Saved->HasTypedField<EJson::String>(TEXT("token")));
	EXPECT_TRUE(Saved->GetStringField(TEXT("token")).IsEmpty());
	// The account is emptied to an object without fields, while the zoom value beside it survives:
	// only the login data is cleared, not the whole profile.
	EXPECT_EQ(PrettyJsonText(Saved->GetObjectField(TEXT("account"))).ToUtf8(), "{}");
	EXPECT_EQ(Saved->GetNumberField(TEXT("zoom")), 3);
	EXPECT_EQ(ProfileMode(), 0600u);
}

TEST_F(FAccountEndToEndTest, ProbeLogsInWithTheTrimmedNameSavesTheTokenAndJoins)
{
	// Spaces at both ends and in the middle show whether the client trims or changes the password
	// on its way to the server.
	const FString Password = TEXT(" pass wort ");
	ASSERT_FALSE(Server.Register(TEXT("alice"), Password).IsEmpty());
	Server.ResetRecording();

	FClientVariables Variables = ServerAddresses();
	Variables.insert(Variables.end(),
		{{"SKARVEL_NETWORK_PROBE", "1"}, {"SKARVEL_TEST_USERNAME", " alice "}, {"SKARVEL_TEST_PASSWORD", Password.ToUtf8()}});
	const FClientResult Run = Client.Run(Variables, 3);
	// The profile is read before the log is judged, because the token issued to the probe is known
	// only from that file.
	const TSharedPtr<FJsonObject> Saved = SavedProfile();
	ASSERT_TRUE(Saved);
	const FString Token = Saved->GetStringField(TEXT("token"));
	ASSERT_FALSE(Token.IsEmpty());
	// Searching for "pass wort" without its outer spaces finds the password in the log whether or
	// not it was trimmed there.
	ASSERT_FALSE(Run.Logged(Token.ToUtf8()) || Run.Logged(Password.TrimStartAndEnd().ToUtf8()))
		<< "neither the token nor the password may reach the log";
	EXPECT_EQ(Run.ExitStatus, 0) << Run.Log;
	EXPECT_EQ(Run.Count("SKARVEL_PROFILE_SAVED"), 1) << Run.Log;
	EXPECT_EQ(Run.Count("SKARVEL_SERVER_JOINED"), 1) << Run.Log;
	EXPECT_EQ(ProfileMode(), 0600u);

	const TArray<FRecordedRequest> Sent = Server.Recorded();
	// A fresh login needs no separate account check: the login is the only request before the
	// join.
	ASSERT_EQ(Sent.Num(), 1);
	EXPECT_EQ(Sent[0].Target.ToUtf8(), "/api/login");
	// The whole body is compared as text, so field names, layout and the password's outer spaces
	// all have to match.
	const TSharedPtr<FJsonObject> Credentials = MakeShared<FJsonObject>();
	Credentials->SetStringField(TEXT("username"), TEXT("alice"));
	Credentials->SetStringField(TEXT("password"), Password);
	EXPECT_TRUE(Same(Sent[0].Body, PrettyJsonText(Credentials))) << "the name trimmed, the password as typed";
	const TArray<FString> Hellos = HelloTokens();
	ASSERT_EQ(Hellos.Num(), 1);
	EXPECT_TRUE(Same(Hellos[0], Token)) << "joined with the saved token";
	// Asks the server itself whom the saved token belongs to. Sent was copied earlier, so this
	// extra request does not disturb its count.
	const FApiReply Account = Server.Call(TEXT("GET"), TEXT("/api/account"), FString(), Token);
	ASSERT_EQ(Account.Code, 200);
	EXPECT_EQ(Account.Body->GetObjectField(TEXT("account"))->GetStringField(TEXT("username")).ToUtf8(), "alice");
}
