// Snapshots from the server are accepted only while joined and only in
// rising seq; the server's bad frames (a zero, repeated, older, too large or
// non-finite seq, a snapshot before the welcome, a frame over 1 MiB) change
// nothing, and the connection goes on.

#include "ProtocolTestWorld.h"

#include "ExactText.h"
#include "Net/WebSocket.h"
#include "SkarvelServerConnection_Local.h"

namespace
{
// Watches every frame right after the connection has read it.
struct FFrameWatch
{
	// Holds LastSeq as it stood after each frame, so a frame that changed nothing repeats the
	// entry before it.
	TArray<int64> SeqAfterFrame;
	int32 Marked = 0;

	// Call it once Connect has made the socket and before anything is pumped, or early frames go
	// unseen. The handler keeps a pointer to this watch, which therefore has to live while frames
	// are delivered.
	void Attach(ASkarvelServerConnection* Connection, const FString& Mark)
	{
		Connection->Socket->OnMessage().AddLambda([this, Connection, Mark](const FString& Text) {
			// Read before the new entry is added, so it is the value after the previous frame, or
			// 0 for the first. With 0 and 1 recorded, a marked frame must leave LastSeq at 1.
			const int64 Before = SeqAfterFrame.IsEmpty() ? 0 : SeqAfterFrame.Last();
			SeqAfterFrame.Add(Connection->LastSeq);
			// With an empty mark no frame is judged, and the watch only records the numbers.
			if (!Mark.IsEmpty() && Text.Contains(Mark))
			{
				++Marked;
				EXPECT_EQ(Connection->LastSeq, Before) << "the marked frame was accepted";
				EXPECT_FALSE(Connection->HudLine.Contains(Mark));
			}
		});
	}
};
} // namespace

TEST_F(FProtocolTest, RisingSnapshotsBecomeTheStateAndTheOwnHeroLine)
{
	ASkarvelServerConnection* Connection = Spawn();
	ASSERT_TRUE(Join(Connection));
	ASSERT_TRUE(AwaitSnapshots(Connection, 3));

	ASSERT_TRUE(Connection->State);
	EXPECT_EQ(Connection->LastExactSeq, double(Connection->LastSeq));
	EXPECT_TEXT_EQ(Connection->Dungeon, FString(TEXT("ash")));
	EXPECT_TEXT_EQ(Connection->AreaKey, FString(TEXT("main:ash:1")));
	EXPECT_GT(Connection->SavedAt, 1700000000);
	// The fake clock has not been advanced in this test, so the time of the snapshot is exactly
	// the start value.
	EXPECT_EQ(Connection->LastSnapshotAt, StartSeconds);
	const TSharedPtr<FJsonObject> Self = Connection->State->GetObjectField(TEXT("self"));
	ASSERT_TRUE(Self);
	EXPECT_TEXT_EQ(Connection->SelfId, Self->GetStringField(TEXT("id")));
	FVector Expected;
	// Runs the client's own conversion on the same JSON, so the check compares the stored position
	// with the state it came from.
	ASSERT_TRUE(SkarvelServerConnectionLocal::Position(Self, Expected));
	EXPECT_TRUE(Connection->bHasSelfPos);
	EXPECT_EQ(Connection->SelfPosition, Expected);
	EXPECT_TRUE(Connection->HudLine.StartsWith(TEXT("Stufe 1   Leben "), ESearchCase::CaseSensitive))
		<< Connection->HudLine.ToUtf8();
	EXPECT_TRUE(Connection->HudLine.EndsWith(TEXT("   Spruch 0/3   "), ESearchCase::CaseSensitive))
		<< Connection->HudLine.ToUtf8();

	// Every state key the client's readers rely on is served.
	for (const TCHAR* Key :
		{TEXT("self"), TEXT("players"), TEXT("enemies"), TEXT("objects"), TEXT("summons"), TEXT("events"), TEXT("dungeon"),
			TEXT("run"), TEXT("time"), TEXT("difficulty"), TEXT("cleared"), TEXT("portal_choices"), TEXT("exploration"),
			TEXT("hazards"), TEXT("traces"), TEXT("party"), TEXT("area_modifiers"), TEXT("landmarks"), TEXT("regions")})
	{
		EXPECT_TRUE(Connection->State->HasField(Key)) << FString(Key).ToUtf8();
	}
	const TSharedPtr<FJsonObject> Exploration = Connection->State->GetObjectField(TEXT("exploration"));
	ASSERT_TRUE(Exploration);
	EXPECT_EQ(Exploration->GetNumberField(TEXT("schema")), 1.0);
	EXPECT_EQ(Exploration->GetStringField(TEXT("layout")).Len(), 64);
	// 48 x 48 cells: 288 bytes, 384 Base64 characters.
	EXPECT_EQ(Exploration->GetStringField(TEXT("explored")).Len(), 384);
	EXPECT_EQ(Exploration->GetStringField(TEXT("visible")).Len(), 384);
	// In Base64 an A stands for six zero bits, so 384 of them would be a map without a single
	// explored cell.
	EXPECT_TEXT_NE(Exploration->GetStringField(TEXT("explored")), FString(384, u'A')) << "the hero has seen its surroundings";
}

TEST_F(FProtocolTest, BadSeqsFromTheServerAreIgnoredAndPlayGoesOn)
{
	ASkarvelServerConnection* Connection = Spawn();
	ASSERT_TRUE(Join(Connection));
	for (const char* Scenario : {"zero_seq", "repeated_seq", "stale_seq", "huge_seq", "nonfinite_seq"})
	{
		SCOPED_TRACE(Scenario);
		// The scenario is set before Connect, so it applies to the new connection. The same actor
		// is used for all five cases.
		Control("/test/scenario", {{"name", Scenario}});
		Connection->Connect(FromUtf8(Token));
		FFrameWatch Watch;
		// The mark is text carried by the bad frame, which lets the watch recognise it whatever
		// its seq looks like.
		Watch.Attach(Connection, TEXT("Folgenummer"));
		ASSERT_TRUE(Join(Connection));
		// Proves that the bad frame really arrived; without this wait the test could pass before
		// it was ever delivered.
		ASSERT_TRUE(PumpUntil([&Watch] { return Watch.Marked == 1; }));
		// Two further snapshots show that the bad seq did not become the mark later ones are
		// measured against. After a huge one, for instance, the normal numbers would no longer be
		// rising.
		ASSERT_TRUE(AwaitSnapshots(Connection, 2)) << "accepting goes on";
		EXPECT_TRUE(Connection->bJoined);
	}
}

TEST_F(FProtocolTest, SnapshotBeforeTheWelcomeIsIgnored)
{
	Control("/test/scenario", {{"name", "early_snapshot"}, {"seq", "1"}});
	ASkarvelServerConnection* Connection = Spawn();
	FFrameWatch Watch;
	// Attached straight after Spawn with nothing pumped in between, because the frame in question
	// arrives ahead of the welcome.
	Watch.Attach(Connection, TEXT("vor dem Willkommen"));
	ASSERT_TRUE(Join(Connection));
	ASSERT_TRUE(AwaitSnapshots(Connection, 1));
	EXPECT_EQ(Watch.Marked, 1);
	// The first frame left LastSeq at 0, so it was read but not accepted.
	EXPECT_EQ(Watch.SeqAfterFrame[0], 0);
	// Skips the zeros recorded before the first accepted snapshot. The null check after it must
	// stop the test before the pointer is read.
	const int64* FirstAccepted = Watch.SeqAfterFrame.FindByPredicate([](int64 Seq) { return Seq > 0; });
	ASSERT_NE(FirstAccepted, nullptr);
	EXPECT_EQ(*FirstAccepted, 1) << "the server's own seq 1 is the first accepted";
}

TEST_F(FProtocolTest, FramesOverOneMebibyteAreDroppedAndTheConnectionLivesOn)
{
	ASkarvelServerConnection* Connection = Spawn();
	ASSERT_TRUE(Join(Connection));
	const struct
	{
		int64 Size;
		bool bAccepted;
	} Cases[] = {{1048576, true}, {1048577, false}};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Size);
		Control("/test/scenario", {{"name", "oversize"}, {"size", Case.Size}, {"after", 1}});
		Connection->Connect(FromUtf8(Token));
		FFrameWatch Watch;
		// No mark is needed here, since the padded frame is recognised by its seq.
		Watch.Attach(Connection, FString());
		ASSERT_TRUE(Join(Connection));
		// Reaching 4 means that seq 2 is over either way: the accepted run passes through 1, 2, 3
		// and 4, while the dropped one goes from 1 to 3.
		ASSERT_TRUE(PumpUntil([Connection] { return Connection->LastSeq >= 4; }));
		// The padded frame took seq 2.
		EXPECT_EQ(Watch.SeqAfterFrame.Contains(2), Case.bAccepted);
		EXPECT_TRUE(Connection->bJoined);
		// Covers both rounds, as the log runs through the whole test: neither the large frame nor
		// the new Connect may report a close.
		EXPECT_FALSE(Logged(TEXT("SKARVEL_SOCKET_CLOSED")));
	}
}
