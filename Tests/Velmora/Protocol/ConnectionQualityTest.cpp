// The quality label against the server: measuring until the first timed
// command, then good, usable or slow by the smoothed round trip, and the
// seconds of silence once the snapshots stop. The fake clock makes each
// round trip exactly as long as the test waits.

#include "ProtocolTestWorld.h"

#include "ExactText.h"

namespace
{
constexpr double Tolerance = 1e-6;
}

class FProtocolQualityTest : public FProtocolTest
{
protected:
	ASkarvelServerConnection* Connection = nullptr;

	void SetUp() override
	{
		FProtocolTest::SetUp();
		Connection = Spawn();
		ASSERT_TRUE(Join(Connection));
		ASSERT_TRUE(AwaitSnapshots(Connection, 1));
	}

	// One command answered by the next snapshot after Seconds.
	void RoundTrip(double Seconds)
	{
		Connection->Command(TEXT("potion"), MakeShared<FJsonObject>());
		Advance(Seconds);
		ASSERT_TRUE(AwaitSnapshots(Connection, 1));
		EXPECT_EQ(Connection->CommandSentAt, -1.0);
	}

	// Stops the snapshots and lets the ones under way arrive.
	void Silence()
	{
		Control("/test/snapshots", {{"running", false}});
		PumpUntil([] { return false; }, 0.2);
	}
};

TEST_F(FProtocolQualityTest, LabelFollowsTheSmoothedRoundTrip)
{
	EXPECT_TEXT_EQ(Connection->QualityLabel, FString(TEXT("Verbindung: Messung läuft")));
	EXPECT_FALSE(Logged(TEXT("SKARVEL_CONNECTION_QUALITY"))) << "no measurement yet, nothing changed";

	const struct
	{
		double Seconds;
		double Smoothed;
		const TCHAR* Line;
	} Steps[] = {
		{0.040, 40, TEXT("SKARVEL_CONNECTION_QUALITY state=Verbindung: gut round_trip_ms=40.0")},
		{1.000, 280, TEXT("SKARVEL_CONNECTION_QUALITY state=Verbindung: brauchbar round_trip_ms=280.0")},
		{2.000, 710, TEXT("SKARVEL_CONNECTION_QUALITY state=Verbindung: langsam round_trip_ms=710.0")},
		{0.010, 535, nullptr},
	};
	for (const auto& Step : Steps)
	{
		SCOPED_TRACE(Step.Seconds);
		RoundTrip(Step.Seconds);
		EXPECT_NEAR(Connection->SmoothedRoundTripMs, Step.Smoothed, Tolerance);
		if (Step.Line)
		{
			EXPECT_EQ(Log.Count(Step.Line), 1);
		}
	}
	EXPECT_TEXT_EQ(Connection->QualityLabel, FString(TEXT("Verbindung: langsam")));
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_CONNECTION_QUALITY")), 3) << "a label that stays is not reported again";
}

TEST_F(FProtocolQualityTest, OnlyTheLatestCommandIsTimed)
{
	Connection->Command(TEXT("move"), MakeShared<FJsonObject>());
	Advance(0.5);
	RoundTrip(0.1);
	EXPECT_NEAR(Connection->SmoothedRoundTripMs, 100, Tolerance);
	// The snapshot after the timed one measures nothing.
	Advance(1.0);
	ASSERT_TRUE(AwaitSnapshots(Connection, 1));
	EXPECT_NEAR(Connection->SmoothedRoundTripMs, 100, Tolerance);
}

TEST_F(FProtocolQualityTest, SilenceWithoutAMeasurementReadsNoMeasurement)
{
	Silence();
	// Steps a binary fraction can hold exactly, so the idle time is exactly 4 s.
	Advance(3.5);
	PumpUntil([] { return false; }, 0.05);
	EXPECT_TEXT_EQ(Connection->QualityLabel, FString(TEXT("Verbindung: Messung läuft")));
	Advance(0.5);
	ASSERT_TRUE(PumpUntil([this] { return Connection->QualityLabel.Equals(TEXT("Verbindung: keine Messung")); }));
	EXPECT_TRUE(Logged(TEXT("SKARVEL_CONNECTION_QUALITY state=Verbindung: keine Messung idle_s=4.0")));
}

TEST_F(FProtocolQualityTest, SilenceCountsItsSecondsUntilTheNextSnapshot)
{
	RoundTrip(0.0625);
	Silence();
	Advance(4.0);
	ASSERT_TRUE(PumpUntil([this] { return Connection->QualityLabel.Contains(TEXT("wartet"), ESearchCase::CaseSensitive); }));
	EXPECT_TEXT_EQ(Connection->QualityLabel, FString(TEXT("Verbindung: wartet seit 4 s")));
	EXPECT_TRUE(Logged(TEXT("SKARVEL_CONNECTION_QUALITY state=Verbindung: wartet seit 4 s idle_s=4.0")));
	Advance(1.0);
	ASSERT_TRUE(PumpUntil([this] { return Connection->QualityLabel.Equals(TEXT("Verbindung: wartet seit 5 s")); }));
	EXPECT_TRUE(Connection->bJoined) << "silence closes nothing";

	Control("/test/snapshots", {{"running", true}});
	ASSERT_TRUE(AwaitSnapshots(Connection, 1));
	EXPECT_TEXT_EQ(Connection->QualityLabel, FString(TEXT("Verbindung: gut")));
}
