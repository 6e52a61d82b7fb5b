// The start of play: the probe switches, the profile, the update check and
// the four branches of the start-up chain, as far as they go without a
// server. Which branch ran shows in what it left behind: RestoreProfile
// chooses the API origin, Connect takes the token, Login marks the request.

#include "ConnectionTestWorld.h"

#include "ExactText.h"
#include "SkarvelUpdater.h"

TEST_F(FConnectionTest, WithoutTokenOrProbeItWaitsForTheLoginForm)
{
	ASkarvelServerConnection* Connection = Spawn();
	ASSERT_NE(Connection, nullptr);
	EXPECT_TRUE(Connection->Profile.bEnabled);
	EXPECT_TEXT_EQ(Connection->StatusText, FString(TEXT("Bitte mit deinem Spielkonto anmelden")));
	// No branch that logs in or connects has run, so all four flags are still off.
	EXPECT_FALSE(Connection->bBusy || Connection->bConnecting || Connection->bJoined || Connection->bLoginRequested);
	EXPECT_FALSE(Connection->Socket);
	EXPECT_TRUE(Connection->SessionToken.IsEmpty());
	// RestoreProfile and Login are the ones that choose an origin, so an empty one shows that
	// neither ran.
	EXPECT_TRUE(Connection->ApiUrl.IsEmpty());
	// The probe clock is set at every start, even though no probe is switched on here.
	EXPECT_EQ(Connection->ProbeStartedAt, StartSeconds);
	EXPECT_TRUE(Connection->bLoginFormNeeded());

	// One frame is needed to let the updater run before the text is checked again.
	Frame();
	EXPECT_TEXT_EQ(Connection->StatusText, FString(TEXT("Bitte mit deinem Spielkonto anmelden")))
		<< "the inert updater must not blank it";
}

TEST_F(FConnectionTest, SavedTokenWinsOverTheEnvironmentToken)
{
	PlantProfile(R"({"token": "gespeichert"})");
	SetEnv(TEXT("SKARVEL_SESSION_TOKEN"), TEXT("aus-der-umgebung"));
	// A local origin with a port is accepted, so RestoreProfile gets as far as storing it.
	SetEnv(TEXT("SKARVEL_API_URL"), TEXT("http://127.0.0.1:8123"));

	ASkarvelServerConnection* Connection = Spawn();
	EXPECT_TEXT_EQ(Connection->ApiUrl, FString(TEXT("http://127.0.0.1:8123"))) << "RestoreProfile chose the origin";
	// Connect would have stored the token from the environment here at once.
	EXPECT_TRUE(Connection->SessionToken.IsEmpty()) << "Connect was not asked";
	EXPECT_FALSE(Connection->bLoginRequested);
	EXPECT_FALSE(Connection->Socket);
}

TEST_F(FConnectionTest, SavedTokenCountsOnlyInAnEnabledProfileAndOnlyAsText)
{
	struct FCase
	{
		const char* Profile;
		const TCHAR* CommandLine;
	};
	// In the first row the profile is switched off by the command line, in the second the token is
	// empty, in the third it is a number. In each case the environment token has to step in.
	const FCase Cases[] = {
		{R"({"token": "gespeichert"})", TEXT("-SkarvelPreview")},
		{R"({"token": ""})", TEXT("")},
		{R"({"token": 17})", TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Profile);
		PlantProfile(Case.Profile);
		SetCommandLine(Case.CommandLine);
		SetEnv(TEXT("SKARVEL_SESSION_TOKEN"), TEXT("aus-der-umgebung"));
		ASkarvelServerConnection* Connection = Spawn();
		EXPECT_TEXT_EQ(Connection->SessionToken, FString(TEXT("aus-der-umgebung")));
		// An empty origin confirms that RestoreProfile was passed over.
		EXPECT_TRUE(Connection->ApiUrl.IsEmpty());
		// Ends this connection before the next row plants a different profile.
		Connection->Destroy();
	}
}

TEST_F(FConnectionTest, EnvironmentTokenConnectsAtOnceAndWinsOverTheProbeLogin)
{
	// Everything the probe login needs is set as well, so the order of the branches alone decides
	// which one runs.
	SetEnv(TEXT("SKARVEL_NETWORK_PROBE"), TEXT("1"));
	SetEnv(TEXT("SKARVEL_TEST_USERNAME"), TEXT("sonde"));
	SetEnv(TEXT("SKARVEL_TEST_PASSWORD"), TEXT("pw"));
	SetEnv(TEXT("SKARVEL_SESSION_TOKEN"), TEXT("aus-der-umgebung"));

	ASkarvelServerConnection* Connection = Spawn();
	EXPECT_TEXT_EQ(Connection->SessionToken, FString(TEXT("aus-der-umgebung")));
	EXPECT_FALSE(Connection->bLoginRequested) << "Login was not asked";
	EXPECT_FALSE(Connection->bJoined);
	// Connect leaves the counter at 0, so numbering starts afresh for the session.
	EXPECT_EQ(Connection->CommandSeq, 0);
	EXPECT_FALSE(Connection->Socket);
}

TEST_F(FConnectionTest, ProbeLogsInWithTheProbeCredentials)
{
	SetEnv(TEXT("SKARVEL_NETWORK_PROBE"), TEXT("1"));
	SetEnv(TEXT("SKARVEL_TEST_USERNAME"), TEXT("sonde"));
	SetEnv(TEXT("SKARVEL_TEST_PASSWORD"), TEXT("pw"));
	// A closed local port: the login request is started, nobody answers it.
	SetEnv(TEXT("SKARVEL_API_URL"), TEXT("http://127.0.0.1:9"));

	ASkarvelServerConnection* Connection = Spawn();
	EXPECT_TRUE(Connection->bNetworkProbe);
	EXPECT_TRUE(Connection->bLoginRequested);
	EXPECT_TEXT_EQ(Connection->ApiUrl, FString(TEXT("http://127.0.0.1:9")));
	// No request has been pumped since Spawn, so this is the state right after the login was sent
	// off.
	EXPECT_TRUE(Connection->bBusy);
	EXPECT_TEXT_EQ(Connection->StatusText, FString(TEXT("Anmeldung wird geprüft ...")));
}

TEST_F(FConnectionTest, ProbeWithoutCredentialsAsksForThem)
{
	SetEnv(TEXT("SKARVEL_NETWORK_PROBE"), TEXT("1"));
	ASkarvelServerConnection* Connection = Spawn();
	// Login sets this mark before it looks at the credentials, which is why it is on although
	// nothing could be sent.
	EXPECT_TRUE(Connection->bLoginRequested);
	EXPECT_TEXT_EQ(Connection->StatusText, FString(TEXT("Bitte Kontoname und Passwort eingeben")));
}

TEST_F(FConnectionTest, ProbeSwitchesCountOnlyAsExactlyOne)
{
	struct FCase
	{
		const TCHAR* Probe;
		const TCHAR* Dungeon;
		bool bNetworkProbe;
		bool bDungeonProbe;
	};
	// "true" and " 1" do not count, so the value is neither interpreted nor trimmed. The second
	// row shows that the dungeon switch is read without the network probe.
	const FCase Cases[] = {
		{TEXT("1"), TEXT("1"), true, true},
		{TEXT(""), TEXT("1"), false, true},
		{TEXT("true"), TEXT(" 1"), false, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(FString(Case.Probe).ToUtf8());
		SetEnv(TEXT("SKARVEL_NETWORK_PROBE"), Case.Probe);
		SetEnv(TEXT("SKARVEL_DUNGEON_PROBE"), Case.Dungeon);
		ASkarvelServerConnection* Connection = Spawn();
		EXPECT_EQ(Connection->bNetworkProbe, Case.bNetworkProbe);
		EXPECT_EQ(Connection->bDungeonProbe, Case.bDungeonProbe);
		Connection->Destroy();
	}
}

TEST_F(FConnectionTest, TestHeroIsTakenOnlyInProbeModeAndKeepsItsLetters)
{
	struct FCase
	{
		const TCHAR* Probe;
		const TCHAR* Hero;
		const TCHAR* Expected;
	};
	// A known hero is matched without regard to case but stored as written, so "MAGE" stays
	// "MAGE". An unknown or empty name falls back to warrior, and outside probe mode even a valid
	// one is ignored.
	const FCase Cases[] = {
		{TEXT("1"), TEXT("MAGE"), TEXT("MAGE")},
		{TEXT("1"), TEXT("Ranger"), TEXT("Ranger")},
		{TEXT("1"), TEXT("paladin"), TEXT("warrior")},
		{TEXT("1"), TEXT(""), TEXT("warrior")},
		{TEXT(""), TEXT("mage"), TEXT("warrior")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(FString(Case.Hero).ToUtf8());
		SetEnv(TEXT("SKARVEL_NETWORK_PROBE"), Case.Probe);
		SetEnv(TEXT("SKARVEL_TEST_HERO"), Case.Hero);
		ASkarvelServerConnection* Connection = Spawn();
		// The comparison has to respect case, otherwise a lowered "mage" would pass for "MAGE".
		EXPECT_TRUE(Connection->HeroClass.Equals(Case.Expected, ESearchCase::CaseSensitive)) << Connection->HeroClass.ToUtf8();
		Connection->Destroy();
	}
}

TEST_F(FConnectionTest, UpdateCheckStartsOnlyWithAnEnabledProfileAndInProbesOnlyWhenAsked)
{
	struct FCase
	{
		const TCHAR* CommandLine;
		const TCHAR* Probe;
		const TCHAR* UpdateProbe;
		bool bUpdater;
	};
	// A probe suppresses the updater unless SKARVEL_UPDATE_PROBE asks for it; a disabled profile
	// suppresses it without any probe.
	const FCase Cases[] = {
		{TEXT(""), TEXT(""), TEXT(""), true},
		{TEXT(""), TEXT("1"), TEXT(""), false},
		{TEXT(""), TEXT("1"), TEXT("1"), true},
		{TEXT("-SkarvelPreview"), TEXT(""), TEXT(""), false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(FString(Case.CommandLine).ToUtf8() + " probe=" + FString(Case.Probe).ToUtf8());
		SetCommandLine(Case.CommandLine);
		SetEnv(TEXT("SKARVEL_NETWORK_PROBE"), Case.Probe);
		SetEnv(TEXT("SKARVEL_UPDATE_PROBE"), Case.UpdateProbe);
		ASkarvelServerConnection* Connection = Spawn();
		EXPECT_EQ(Connection->Updater.IsValid(), Case.bUpdater);
		// Having an updater does not mean that a check is running; none is in any of these rows.
		EXPECT_FALSE(Connection->bUpdateChecking);
		Connection->Destroy();
	}
}

TEST_F(FConnectionTest, LoginRefusesWhileBusyAndRefusesForeignOrigins)
{
	ASkarvelServerConnection* Connection = Spawn();
	// Login has to return before touching any state while a connect is running.
	Connection->bConnecting = true;
	Connection->Login(TEXT("held"), TEXT("pw"), false);
	EXPECT_FALSE(Connection->bLoginRequested) << "nothing changes while a connect runs";

	Connection->bConnecting = false;
	// Blanks are trimmed from the account name, so this counts as empty. The request mark is set
	// all the same.
	Connection->Login(TEXT("   "), TEXT("pw"), false);
	EXPECT_TRUE(Connection->bLoginRequested);
	EXPECT_TEXT_EQ(Connection->StatusText, FString(TEXT("Bitte Kontoname und Passwort eingeben")));

	// The first is plain HTTP to a foreign host, the second a loopback address without a port, the
	// third neither HTTP nor HTTPS.
	for (const TCHAR* Origin : {TEXT("http://example.com"), TEXT("http://127.0.0.1"), TEXT("ftp://127.0.0.1:1")})
	{
		SetEnv(TEXT("SKARVEL_API_URL"), Origin);
		// Cleared so that the message must come from this pass and not from the one before.
		Connection->StatusText.Reset();
		// A password of one blank is accepted as entered, unlike such a name; the origin check
		// would not be reached otherwise.
		Connection->Login(TEXT("held"), TEXT(" "), false);
		EXPECT_TEXT_EQ(Connection->StatusText, FString(TEXT("Anmeldung erfordert HTTPS oder lokalen Testserver")))
			<< FString(Origin).ToUtf8();
		// Login does not store an origin it refuses.
		EXPECT_TRUE(Connection->ApiUrl.IsEmpty());
	}
	// The scheme is recognised in capitals, and the origin is stored exactly as given.
	SetEnv(TEXT("SKARVEL_API_URL"), TEXT("HTTPS://konto.example.com"));
	Connection->Login(TEXT("held"), TEXT(" "), false);
	EXPECT_TEXT_EQ(Connection->ApiUrl, FString(TEXT("HTTPS://konto.example.com")));
}

TEST_F(FConnectionTest, CommandsAreDroppedUntilJoinedAndNumberedFromOne)
{
	ASkarvelServerConnection* Connection = Spawn();
	Connection->Command(TEXT("move"), MakeShared<FJsonObject>());
	EXPECT_EQ(Connection->CommandSeq, 0);
	// -1 stands for no command sent so far; the dropped one must not change it.
	EXPECT_EQ(Connection->CommandSentAt, -1.0);

	Connection->bJoined = true;
	Connection->Command(TEXT("move"), MakeShared<FJsonObject>());
	Connection->Command(TEXT("basic"), MakeShared<FJsonObject>());
	// There is no socket here, so the two commands go nowhere but still use up the numbers 1 and
	// 2.
	EXPECT_EQ(Connection->CommandSeq, 2) << "numbered also when the send is dropped";
	EXPECT_EQ(Connection->CommandSentAt, StartSeconds);

	// A new connect discards the numbering and the joined state, so the next command after joining
	// would be number 1 again.
	Connection->Connect(TEXT("neu"));
	EXPECT_EQ(Connection->CommandSeq, 0);
	EXPECT_FALSE(Connection->bJoined);
	EXPECT_TEXT_EQ(Connection->SessionToken, FString(TEXT("neu")));
}

TEST_F(FConnectionTest, LoginFormShowsUnlessASavedAccountIsOnItsWay)
{
	// Blanks around the token do not stop it from counting as a saved account.
	PlantProfile(R"({"token": "  gespeichert "})");
	ASkarvelServerConnection* Connection = Spawn();
	struct FCase
	{
		bool bJoined;
		bool bLoginRequested;
		bool bBusy;
		bool bConnecting;
		bool bNeeded;
	};
	// With a saved token the form is hidden once joined, and also while the connection is busy or
	// connecting, unless the player asked for a login. In that case it stays visible, as the
	// fourth row shows.
	const FCase Cases[] = {
		{false, false, false, false, true},
		{false, false, true, false, false},
		{false, false, false, true, false},
		{false, true, true, false, true},
		{true, false, false, false, false},
		{true, true, false, true, false},
	};
	for (const FCase& Case : Cases)
	{
		Connection->bJoined = Case.bJoined;
		Connection->bLoginRequested = Case.bLoginRequested;
		Connection->bBusy = Case.bBusy;
		Connection->bConnecting = Case.bConnecting;
		EXPECT_EQ(Connection->bLoginFormNeeded(), Case.bNeeded)
			<< Case.bJoined << Case.bLoginRequested << Case.bBusy << Case.bConnecting;
	}
	// Changes the loaded profile in place. With a real token the busy flag set below would hide
	// the form, as in the second row; without one the form must stay.
	Connection->Profile.Data->SetStringField(TEXT("token"), TEXT("   "));
	Connection->bJoined = Connection->bLoginRequested = Connection->bConnecting = false;
	Connection->bBusy = true;
	EXPECT_TRUE(Connection->bLoginFormNeeded()) << "a blank token is no saved account";
}

TEST_F(FConnectionTest, SaveTimeIsShownInUtcOnceTheServerReportsOne)
{
	ASkarvelServerConnection* Connection = Spawn();
	// Before the server reports a time there is nothing to show, so the text is empty instead of a
	// made-up date.
	EXPECT_TRUE(Connection->SpeicherstandText().IsEmpty());
	Connection->SavedAt = 1767268380; // 2026-01-01 11:53:00 UTC
	// Day comes before month, and neither the year nor the seconds are shown.
	EXPECT_TEXT_EQ(Connection->SpeicherstandText(), FString(TEXT("Zuletzt gesichert: 01.01. 11:53")));
	// A negative time counts as no report, the same as the starting value.
	Connection->SavedAt = -5;
	EXPECT_TRUE(Connection->SpeicherstandText().IsEmpty());
}
