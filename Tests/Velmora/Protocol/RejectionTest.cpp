// The server's refusals and the ends of a socket: an error keeps its text
// through the close that follows it, "update_required" starts one forced
// update check when the profile may be written, a broken link reads 1006,
// and the end of play closes with 1000.

#include "ProtocolTestWorld.h"

#include "Core/Misc/CommandLine.h"
#include "ExactText.h"
#include "SkarvelUpdater.h"

namespace
{
// The refusal comes before any welcome, hence bJoined=0. The line ends with the refusal text, and
// both tests below expect it, even where the status on screen says something else.
constexpr const TCHAR* ClosedAfterUpdateRequired
	= TEXT("SKARVEL_SOCKET_CLOSED code=1008 bJoined=0 zurueckgewiesen=Server hat Verbindung abgewiesen: update_required");
}

TEST_F(FProtocolTest, UpdateRequiredWithTheProfileOffOnlyRejects)
{
	// The switch has to be set before Spawn, because the connection's profile is already checked
	// right after it. The assertion below confirms that it turned the profile off.
	FCommandLine::Set(TEXT("-SkarvelPreview"));
	Control("/test/scenario", {{"name", "update_required"}});
	ASkarvelServerConnection* Connection = Spawn();
	ASSERT_FALSE(Connection->Profile.bEnabled);
	// Waits for the close and not for the refusal, so the checks see the status text as the close
	// left it.
	ASSERT_TRUE(PumpUntil([this] { return Logged(TEXT("SKARVEL_SOCKET_CLOSED")); }));

	EXPECT_TEXT_EQ(Connection->StatusText, FString(TEXT("Server hat Verbindung abgewiesen: update_required")));
	EXPECT_TEXT_EQ(Connection->RejectReason, Connection->StatusText);
	EXPECT_TRUE(Logged(TEXT("SKARVEL_SERVER_REJECTED code=update_required")));
	EXPECT_TRUE(Logged(ClosedAfterUpdateRequired));
	EXPECT_FALSE(Logged(TEXT("SKARVEL_UPDATE_FORCED")));
	EXPECT_FALSE(Connection->bUpdateForced);
	EXPECT_FALSE(Connection->Updater) << "no check starts with the profile off";
	EXPECT_FALSE(Connection->bJoined || Connection->bConnecting);
}

TEST_F(FProtocolTest, UpdateRequiredWithTheProfileOnStartsOneForcedCheck)
{
	Control("/test/scenario", {{"name", "update_required"}});
	ASkarvelServerConnection* Connection = Spawn();
	ASSERT_TRUE(Connection->Profile.bEnabled);
	// Taken before anything is pumped, so a later replacement can be noticed. Holding the pointer
	// also keeps an existing first updater alive, so a new one cannot turn up at the same address
	// and look equal.
	const TSharedPtr<FSkarvelUpdater> StartCheck = Connection->Updater;
	ASSERT_TRUE(PumpUntil([this] { return Logged(TEXT("SKARVEL_SOCKET_CLOSED")); }));

	// The player reads about the update, while the log line of the close still carries the refusal
	// text.
	EXPECT_TEXT_EQ(Connection->StatusText, FString(TEXT("Dieses Spielpaket ist veraltet. Ein Update wird geladen …")));
	EXPECT_TRUE(Connection->bUpdateForced);
	EXPECT_NE(Connection->Updater, StartCheck) << "a new check replaced the one of the start";
	EXPECT_TRUE(Logged(TEXT("SKARVEL_UPDATE_FORCED code=update_required")));
	EXPECT_TRUE(Logged(TEXT("SKARVEL_SERVER_REJECTED code=update_required")));
	EXPECT_TRUE(Logged(ClosedAfterUpdateRequired));

	// A second rejection in the same run starts nothing more.
	const TSharedPtr<FSkarvelUpdater> ForcedCheck = Connection->Updater;
	// The scenario stays in force on the server, so the same actor is refused a second time.
	Connection->Connect(FromUtf8(Token));
	// The first close is still in the log, so only a count of two proves that the second one has
	// happened.
	ASSERT_TRUE(PumpUntil([this] { return Log.Count(TEXT("SKARVEL_SOCKET_CLOSED")) == 2; }));
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_UPDATE_FORCED")), 1);
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_SERVER_REJECTED code=update_required")), 2);
	EXPECT_EQ(Connection->Updater, ForcedCheck);
	// With no new check started, the status now shows the plain refusal instead of the update
	// text.
	EXPECT_TEXT_EQ(Connection->StatusText, FString(TEXT("Server hat Verbindung abgewiesen: update_required")));
}

TEST_F(FProtocolTest, ARejectionShowsEightyCharactersAndLogsTheWholeCodeOnOneLine)
{
	// 90 letters go past the 80 that are shown, and the line break is followed by text that looks
	// like a record of its own. The status must end after 80 letters, while the log keeps all 90
	// and the rest.
	const std::string Code = std::string(90, 'k') + "\nSKARVEL_SERVER_JOINED";
	Control("/test/scenario", {{"name", "reject"}, {"code", Code}});
	ASkarvelServerConnection* Connection = Spawn();
	ASSERT_TRUE(PumpUntil([this] { return Logged(TEXT("SKARVEL_SOCKET_CLOSED")); }));

	EXPECT_TEXT_EQ(Connection->StatusText, FString(TEXT("Server hat Verbindung abgewiesen: ")) + FString(80, u'k'));
	// The doubled backslash stands for a backslash and an n in the log, not for a line break. This
	// local name hides the fixture's Logged, so the next line asks Log directly.
	const FString Logged = FString(TEXT("SKARVEL_SERVER_REJECTED code=")) + FString(90, u'k') + TEXT("\\nSKARVEL_SERVER_JOINED");
	EXPECT_TRUE(Log.Contains(Logged));
	for (const FString& Line : Log.Lines())
	{
		EXPECT_FALSE(Line.Contains(TEXT("\n"))) << Line.ToUtf8();
		// This connection was refused and never joined, so a line starting this way could only
		// come from the code sent by the server.
		EXPECT_FALSE(Line.StartsWith(TEXT("SKARVEL_SERVER_JOINED"))) << "no forged record";
	}
	EXPECT_FALSE(Connection->bUpdateForced);
}

TEST_F(FProtocolTest, OnlyUpdateRequiredWithProfileAndNoCheckForcesAnUpdate)
{
	// True, false, false is the combination that allows an update. The next calls flip one flag at
	// a time, and each flip alone must prevent it.
	EXPECT_TRUE(ASkarvelServerConnection::ShouldForceUpdate(TEXT("update_required"), true, false, false));
	// Upper and lower case count as equal, but the code must otherwise match in full: the list
	// below includes one with a trailing blank and an empty one.
	EXPECT_TRUE(ASkarvelServerConnection::ShouldForceUpdate(TEXT("UPDATE_REQUIRED"), true, false, false));
	EXPECT_FALSE(ASkarvelServerConnection::ShouldForceUpdate(TEXT("update_required"), false, false, false));
	EXPECT_FALSE(ASkarvelServerConnection::ShouldForceUpdate(TEXT("update_required"), true, true, false));
	EXPECT_FALSE(ASkarvelServerConnection::ShouldForceUpdate(TEXT("update_required"), true, false, true));
	for (const TCHAR* Code : {TEXT("already_connected"), TEXT("party_full"), TEXT("invalid_hello"), TEXT("not_joined"),
			 TEXT("rate_limit"), TEXT("world_unavailable"), TEXT("update_required "), TEXT("")})
	{
		EXPECT_FALSE(ASkarvelServerConnection::ShouldForceUpdate(Code, true, false, false)) << FString(Code).ToUtf8();
	}
}

TEST_F(FProtocolTest, ABrokenLinkWhileJoinedReadsCode1006)
{
	// The server breaks the link after two snapshots, which is why LastSeq is 2 at the end.
	Control("/test/scenario", {{"name", "drop"}, {"after", 2}});
	ASkarvelServerConnection* Connection = Spawn();
	ASSERT_TRUE(Join(Connection));
	ASSERT_TRUE(PumpUntil([Connection] { return !Connection->bJoined; }));

	// 1006 is never sent in a close frame; WebSocket reserves it for a connection that ended
	// without one.
	EXPECT_TEXT_EQ(Connection->StatusText, FString(TEXT("Verbindung beendet (Code 1006)")));
	// bJoined=1 is the state at the moment of the break, although the flag is already down when
	// the wait above returns. No refusal came first, so no reason follows.
	EXPECT_TRUE(Logged(TEXT("SKARVEL_SOCKET_CLOSED code=1006 bJoined=1 zurueckgewiesen=")));
	EXPECT_FALSE(Logged(TEXT("SKARVEL_CONNECTION_FAILED")));
	EXPECT_EQ(Connection->LastSeq, 2);
}

TEST_F(FProtocolTest, AServerThatIsNotThereIsUnreachable)
{
	// Replaces the address from SetUp and must come before Spawn, whose BeginPlay connects.
	SetEnv(TEXT("SKARVEL_WS_URL"), TEXT("ws://127.0.0.1:1/unreal"));
	ASkarvelServerConnection* Connection = Spawn();
	ASSERT_TRUE(PumpUntil([Connection] { return !Connection->bConnecting; }));
	EXPECT_TEXT_EQ(Connection->StatusText, FString(TEXT("Spielserver nicht erreichbar")));
	EXPECT_TRUE(Logged(TEXT("SKARVEL_CONNECTION_FAILED")));
	// A socket that never opened takes the failure path, so no close is reported.
	EXPECT_FALSE(Logged(TEXT("SKARVEL_SOCKET_CLOSED")));
}

TEST_F(FProtocolTest, EndOfPlayClosesWithCode1000)
{
	ASkarvelServerConnection* Connection = Spawn();
	ASSERT_TRUE(Join(Connection));
	ASSERT_TRUE(AwaitSnapshots(Connection, 1));
	World->DestroyWorld();
	// PumpUntil skips the world tick when this is null, so the loop below can go on without
	// touching the destroyed world.
	World = nullptr;
	// The code is read from the server's recording, because the client side logs nothing about
	// this close.
	ASSERT_TRUE(PumpUntil([this] { return !RecordedOf("closed").empty(); }));
	EXPECT_EQ(RecordedOf("closed")[0]["code"], 1000);
	EXPECT_FALSE(Logged(TEXT("SKARVEL_SOCKET_CLOSED"))) << "its handlers were cleared first";
}
