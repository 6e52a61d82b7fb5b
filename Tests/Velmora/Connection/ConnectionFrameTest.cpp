// The connection's frame with stepped clocks: the status file, frame-time
// sampling, the area-effect sync, the idle label, the delayed exit and the
// probe watchdog.

#include "ConnectionTestWorld.h"

#include "Core/HAL/FileManager.h"
#include "Core/HAL/PlatformMisc.h"
#include "Core/HAL/PlatformProcess.h"
#include "Core/Log.h"
#include "Core/Misc/FileHelper.h"
#include "Core/Misc/Paths.h"
#include "ExactText.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"
#include "SkarvelAreaEffectActor.h"

#include <limits>

namespace
{
// Deserialize's result is ignored, so tests that parse the status file check the returned pointer
// before reading fields.
TSharedPtr<FJsonObject> Parse(const FString& Text)
{
	TSharedPtr<FJsonObject> Object;
	FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object);
	return Object;
}

// Counts in the world and not in the connection's AreaEffects list, so an actor the connection has
// dropped from its list still counts. Destroyed actors are skipped.
int32 CountAreaEffectActors(UWorld* World)
{
	int32 Count = 0;
	for (AActor* Actor : World->GetActors())
	{
		Count += IsValid(Actor) && Actor->IsA<ASkarvelAreaEffectActor>() ? 1 : 0;
	}
	return Count;
}

// Builds hazards side by side at x = 0, 1, 2 and so on, with y = 1 and radius 2. Since the
// signature contains radius plus life, Life alone is enough to change it: Hazards(2, 5) gives
// "0:1:7|1:1:7|".
FString Hazards(int32 Count, double Life)
{
	FString Text = TEXT("{\"hazards\": [");
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Text += FString::Printf(
			TEXT("%s{\"pos\": [%d, 1], \"radius\": 2, \"life\": %g}"), Index ? TEXT(", ") : TEXT(""), Index, Life);
	}
	return Text + TEXT("]}");
}
} // namespace

TEST_F(FConnectionTest, StatusFileIsWrittenOnTheFirstFrameAndThenEveryTwoSeconds)
{
	RunFromBundle();
	ASkarvelServerConnection* Connection = Spawn();
	EXPECT_FALSE(FileExists(StatusFile()));

	Frame();
	const TSharedPtr<FJsonObject> Status = Parse(ReadText(StatusFile()));
	ASSERT_TRUE(Status);
	EXPECT_EQ(Status->GetNumberField(TEXT("pid")), double(FPlatformProcess::GetCurrentProcessId()));
	EXPECT_TEXT_EQ(Status->GetStringField(TEXT("target")), Bundle());
	EXPECT_TRUE(Status->GetBoolField(TEXT("safe")));
	EXPECT_FALSE(Status->GetBoolField(TEXT("busy")));
	// The next write is due two seconds after this one, measured on the stepped clock.
	EXPECT_EQ(Connection->NextStatusAt, StartSeconds + 2);

	// Deleting the file turns its mere existence into proof of a new write.
	IFileManager::Get().Delete(*StatusFile());
	Connection->bConnecting = true;
	// Just short of the interval nothing may be written; the extra 0.01 reaches it.
	Advance(1.99);
	Frame();
	EXPECT_FALSE(FileExists(StatusFile()));
	Advance(0.01);
	Frame();
	const TSharedPtr<FJsonObject> Connecting = Parse(ReadText(StatusFile()));
	ASSERT_TRUE(Connecting);
	EXPECT_FALSE(Connecting->GetBoolField(TEXT("safe")));
	EXPECT_TRUE(Connecting->GetBoolField(TEXT("busy")));

	Connection->bConnecting = false;
	// A joined game is not busy but still not safe. Of the three states tested, only the idle one
	// reports safe.
	Connection->bJoined = true;
	Advance(2);
	Frame();
	const TSharedPtr<FJsonObject> Joined = Parse(ReadText(StatusFile()));
	ASSERT_TRUE(Joined);
	EXPECT_FALSE(Joined->GetBoolField(TEXT("safe")));
	EXPECT_FALSE(Joined->GetBoolField(TEXT("busy")));

	Connection->Destroy();
	EXPECT_FALSE(FileExists(StatusFile())) << "end of play removes it";
}

TEST_F(FConnectionTest, SwitchedOffProfileNeitherWritesNorRemovesTheStatusFile)
{
	RunFromBundle();
	IFileManager::Get().MakeDirectory(*FPaths::GetPath(StatusFile()), true);
	// Foreign content stands in the file, so a write would change the text and a removal would
	// lose it.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(TEXT("fremd")), *StatusFile()));
	SetCommandLine(TEXT("-SkarvelPreview"));

	ASkarvelServerConnection* Connection = Spawn();
	ASSERT_FALSE(Connection->Profile.bEnabled);
	Frame();
	// Moves to the time when a second write would be due, so that both frames are shown to write
	// nothing.
	Advance(2);
	Frame();
	Connection->Destroy();
	EXPECT_TEXT_EQ(ReadText(StatusFile()), FString(TEXT("fremd")));
}

TEST_F(FConnectionTest, FrameTimesAreSampledPerRunAndLoggedWhenTheLineChanges)
{
	ASkarvelServerConnection* Connection = Spawn();
	FLogCapture Log;
	Frame(0.02f);
	EXPECT_FALSE(Connection->bAreaSampling) << "not joined";

	Connection->bJoined = true;
	// Sampling needs a joined connection; the tests also give it a position and a region before
	// expecting a line.
	Connection->bHasSelfPos = true;
	Connection->Dungeon = TEXT("moria");
	Frame(0.02f);
	Frame(0.02f);
	// The count is part of the line, so the line changes with every sample and is logged again.
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_AREA_PERF moria - keine Messung (1 von 120 Bildern)")));
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_AREA_PERF moria - keine Messung (2 von 120 Bildern)")));
	ASSERT_EQ(Connection->AreaFrameTimes.Num(), 2);
	// Times are kept in milliseconds: 0.02 s becomes 20.
	EXPECT_NEAR(Connection->AreaFrameTimes[0], 20.0, 1e-4);

	Connection->Dungeon = TEXT("erebor");
	Frame(0.02f);
	EXPECT_TEXT_EQ(Connection->AreaPerfLine, FString(TEXT("erebor - keine Messung (3 von 120 Bildern)")))
		<< "a region change keeps the run";

	// Straight to the actor: the world itself hands its actors 0 for these.
	for (const float Unusable : {0.f, -0.01f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
	{
		// Switched on again for each value, because the value before has already ended the run.
		Connection->bAreaSampling = true;
		Connection->Tick(Unusable);
		EXPECT_FALSE(Connection->bAreaSampling);
	}
	Frame(0.02f);
	EXPECT_EQ(Connection->AreaFrameTimes.Num(), 1) << "the next valid frame starts an empty run";
	// Three samples before the unusable values and one after them; the unusable ones log nothing.
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_AREA_PERF")), 4);
}

TEST_F(FConnectionTest, FrameTimeSamplesStopAtTheCapAndSoDoTheirLines)
{
	ASkarvelServerConnection* Connection = Spawn();
	Connection->bJoined = true;
	Connection->bHasSelfPos = true;
	Connection->Dungeon = TEXT("moria");
	FLogCapture Log;
	// Five frames more than the cap of 1800, to show that neither samples nor lines grow past it.
	for (int32 Index = 0; Index < 1805; ++Index)
	{
		Frame(0.016f);
	}
	EXPECT_EQ(Connection->AreaFrameTimes.Num(), 1800);
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_AREA_PERF")), 1800);
	// With enough frames the line gives figures instead of the count so far: every frame took 16
	// ms, so the mean is 16.0 and all lie under 33 ms.
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_AREA_PERF moria - 1800 Bilder, 16.0 ms im Mittel, 100 % unter 33 ms: in Ordnung")));
}

TEST_F(FConnectionTest, RegionFromTheServerCannotBreakTheLogLine)
{
	ASkarvelServerConnection* Connection = Spawn();
	Connection->bJoined = true;
	Connection->bHasSelfPos = true;
	// The region holds a line break followed by text shaped like a log entry of its own. It has to
	// stay within the one line that is logged.
	Connection->Dungeon = TEXT("moria\nLogTemp: Error: SKARVEL_NETWORK_PROBE_TIMEOUT");
	FLogCapture Log;
	Frame(0.02f);
	ASSERT_EQ(Log.Count(TEXT("SKARVEL_AREA_PERF")), 1);
	for (const FString& Line : Log.Lines())
	{
		EXPECT_FALSE(Line.Contains(TEXT("\n"))) << Line.ToUtf8();
	}
}

TEST_F(FConnectionTest, AreaEffectsFollowTheSignatureOfHazardsAndTraces)
{
	ASkarvelServerConnection* Connection = Spawn();
	Frame();
	EXPECT_EQ(CountAreaEffectActors(World), 0) << "no state, no areas";

	// The "effects" entry is there to be ignored: three areas spawn, and the signature has three
	// parts.
	const FString Start
		= TEXT(R"({"hazards": [{"pos": [3, -2], "radius": 2.5, "life": 6}, {"pos": [1, 1], "radius": 3, "life": 6}],
		"traces": [{"pos": [0.5, 0], "kind": "poison", "radius": 1.5, "life": 1.2, "total": 1.2}], "effects": [42]})");
	Connection->State = Parse(Start);
	Frame();
	EXPECT_EQ(CountAreaEffectActors(World), 3);
	// A part consists of both coordinates and the sum of radius and life: 2.5 + 6 = 8.5, 3 + 6 = 9
	// and 1.5 + 1.2 = 2.7.
	EXPECT_TEXT_EQ(Connection->AreaEffectSignature, FString(TEXT("3:-2:8.5|1:1:9|0.5:0:2.7|")));
	Frame();
	EXPECT_EQ(CountAreaEffectActors(World), 3) << "the same areas spawn once";

	// The first hazard changes to 3.5 + 5, which is again 8.5. The signature is the same, so
	// nothing spawns although radius and life differ.
	Connection->State
		= Parse(TEXT(R"({"hazards": [{"pos": [3, -2], "radius": 3.5, "life": 5}, {"pos": [1, 1], "radius": 3, "life": 6}],
		"traces": [{"pos": [0.5, 0], "kind": "poison", "radius": 1.5, "life": 1.2, "total": 1.2}]})"));
	Frame();
	EXPECT_EQ(CountAreaEffectActors(World), 3) << "the same sum of radius and life";

	// 3.5 + 4.5 = 8 differs from 8.5, and one changed part is enough to spawn all three areas
	// again. The old actors are left to run out.
	Connection->State
		= Parse(TEXT(R"({"hazards": [{"pos": [3, -2], "radius": 3.5, "life": 4.5}, {"pos": [1, 1], "radius": 3, "life": 6}],
		"traces": [{"pos": [0.5, 0], "kind": "poison", "radius": 1.5, "life": 1.2, "total": 1.2}]})"));
	Frame();
	EXPECT_EQ(CountAreaEffectActors(World), 6) << "one change spawns a full new set beside the old";
	EXPECT_EQ(Connection->AreaEffects.Num(), 6);
}

TEST_F(FConnectionTest, SeventeenLiveEffectsSpawnNothingButTakeTheSignature)
{
	ASkarvelServerConnection* Connection = Spawn();
	Connection->State = Parse(Hazards(17, 6));
	Frame();
	// From an empty world all 17 spawn; the limit looks at the effects already alive, not at the
	// size of the new set.
	ASSERT_EQ(CountAreaEffectActors(World), 17);

	Connection->State = Parse(Hazards(2, 5));
	Frame();
	EXPECT_EQ(CountAreaEffectActors(World), 17);
	// The signature is taken even though nothing was spawned, so these two areas are not made up
	// for later while the state stays the same.
	EXPECT_TEXT_EQ(Connection->AreaEffectSignature, FString(TEXT("0:1:7|1:1:7|")));

	// Once their lives have run out the next change spawns again.
	for (int32 Index = 0; Index < 8; ++Index)
	{
		// Eight seconds outlast the six-second lives, which frees the world again.
		Frame(1.f);
	}
	EXPECT_EQ(CountAreaEffectActors(World), 0);
	EXPECT_TRUE(Connection->AreaEffects.IsEmpty());
	// The life of 4 makes the parts end in 6 instead of 7. With the old signature this frame would
	// spawn nothing.
	Connection->State = Parse(Hazards(2, 4));
	Frame();
	EXPECT_EQ(CountAreaEffectActors(World), 2);
}

TEST_F(FConnectionTest, AreasWithoutUsablePositionDoNotCountTowardsTheLimit)
{
	ASkarvelServerConnection* Connection = Spawn();
	FString Unusable = TEXT("{\"hazards\": [");
	for (int32 Index = 0; Index < 17; ++Index)
	{
		// An x of 10001 is just outside the usable range, so the actor is created but holds no
		// effect.
		Unusable += FString::Printf(TEXT("%s{\"pos\": [10001, %d], \"life\": 6}"), Index ? TEXT(", ") : TEXT(""), Index);
	}
	Connection->State = Parse(Unusable + TEXT("]}"));
	Frame();
	ASSERT_EQ(CountAreaEffectActors(World), 17);

	Connection->State = Parse(Hazards(1, 6));
	Frame();
	// The 17 empty actors do not block the new hazard, whereas 17 with a live effect would.
	EXPECT_EQ(CountAreaEffectActors(World), 18);
}

TEST_F(FConnectionTest, SilentConnectionIsLabelledAfterFourSeconds)
{
	ASkarvelServerConnection* Connection = Spawn();
	Connection->bJoined = true;
	FLogCapture Log;
	Advance(10);
	Frame();
	EXPECT_TEXT_EQ(Connection->QualityLabel, FString(TEXT("Verbindung: Messung läuft"))) << "no snapshot, no idle label";

	// The clock already stands at this time, so the silence begins now.
	Connection->LastSnapshotAt = StartSeconds + 10;
	Advance(3.9);
	Frame();
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_CONNECTION_QUALITY")), 0);
	// At exactly 4 seconds the label appears; at 3.9 there was none.
	Advance(0.1);
	Frame();
	EXPECT_TEXT_EQ(Connection->QualityLabel, FString(TEXT("Verbindung: keine Messung")));
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_CONNECTION_QUALITY state=Verbindung: keine Messung idle_s=4.0")));

	// Once a round-trip time is known, the label counts the seconds of silence. The new wording is
	// a change of label and is logged at once, without the clock moving.
	Connection->SmoothedRoundTripMs = 50;
	Frame();
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_CONNECTION_QUALITY state=Verbindung: wartet seit 4 s idle_s=4.0")));
	// The label rounds to whole seconds, so 4.4 still reads 4 and causes no new line, while 4.6
	// reads 5 and does.
	Advance(0.4);
	Frame();
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_CONNECTION_QUALITY")), 2) << "4.4 s still prints as 4";
	Advance(0.2);
	Frame();
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_CONNECTION_QUALITY state=Verbindung: wartet seit 5 s idle_s=4.6")));
	EXPECT_TRUE(Connection->bJoined) << "only labelled";
}

TEST_F(FConnectionTest, DelayedExitIsRequestedOnceItIsDue)
{
	ASkarvelServerConnection* Connection = Spawn();
	Connection->ExitAt = StartSeconds + 1;
	Frame();
	EXPECT_FALSE(FPlatformMisc::IsEngineExitRequested());
	Advance(1);
	Frame();
	EXPECT_TRUE(FPlatformMisc::IsEngineExitRequested());
	// A planned exit ends with status 0; the probe watchdog uses 1.
	EXPECT_EQ(FPlatformMisc::GetRequestedExitStatus(), 0);
}

TEST_F(FConnectionTest, ProbeWatchdogEndsTheRunWithStatusOneAfterItsLimit)
{
	struct FCase
	{
		const TCHAR* Variable;
		double Limit;
	};
	// The limit depends on which extra probe is switched on beside the network probe.
	const FCase Cases[] = {
		{TEXT("SKARVEL_DUNGEON_PROBE"), 180},
		{TEXT("SKARVEL_SUMMON_PROBE"), 90},
		{TEXT("SKARVEL_PROJECTILE_PROBE"), 660},
		{TEXT("SKARVEL_PORTAL_PROBE"), 660},
		{TEXT("SKARVEL_LOOT_PROBE"), 30},
	};
	SetEnv(TEXT("SKARVEL_NETWORK_PROBE"), TEXT("1"));
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(FString(Case.Variable).ToUtf8());
		SetEnv(Case.Variable, TEXT("1"));
		// The row before has moved the clock and requested an exit, so both are reset before the
		// new connection starts its probe clock.
		FPlatformTime::SetFakeSeconds(StartSeconds);
		FPlatformMisc::ResetExitRequestForTesting();
		ASkarvelServerConnection* Connection = Spawn();
		FLogCapture Log;
		// Reaching the limit exactly is not enough; the extra 0.01 s passes it.
		Advance(Case.Limit);
		Frame();
		EXPECT_FALSE(FPlatformMisc::IsEngineExitRequested()) << "only after the limit";
		Advance(0.01);
		Frame();
		EXPECT_TRUE(FPlatformMisc::IsEngineExitRequested());
		EXPECT_EQ(FPlatformMisc::GetRequestedExitStatus(), 1);
		ASSERT_FALSE(Log.Records().IsEmpty());
		EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_NETWORK_PROBE_TIMEOUT")));
		EXPECT_EQ(Log.Records().Last().Verbosity, ELogVerbosity::Error);
		// Left on, this switch would still be set for the next row and mix its limit with that
		// one.
		SetEnv(Case.Variable, TEXT(""));
		Connection->Destroy();
	}
}

TEST_F(FConnectionTest, ProbeWatchdogWaitsForAnUpdateCheckAndStopsOnceAnExitIsSet)
{
	SetEnv(TEXT("SKARVEL_NETWORK_PROBE"), TEXT("1"));
	ASkarvelServerConnection* Connection = Spawn();
	// A running update check holds the watchdog back, although 31 seconds have passed.
	Connection->bUpdateChecking = true;
	Advance(31);
	Frame();
	EXPECT_FALSE(FPlatformMisc::IsEngineExitRequested());

	Connection->bUpdateChecking = false;
	// A planned exit, even one far in the future, also keeps the watchdog from stepping in.
	Connection->ExitAt = StartSeconds + 100;
	Frame();
	EXPECT_FALSE(FPlatformMisc::IsEngineExitRequested());

	// Zero means that no exit is planned. That would leave the watchdog free to act on the 31
	// seconds, so ContinueStartup has to set the probe's start to the present time.
	Connection->ExitAt = 0;
	Connection->ContinueStartup();
	Frame();
	EXPECT_FALSE(FPlatformMisc::IsEngineExitRequested()) << "the start-up chain restarts the probe clock";
}

TEST_F(FConnectionTest, AHugeRegionNameGivesBoundedLogLinesWithTheFiguresKept)
{
	ASkarvelServerConnection* Connection = Spawn();
	Connection->bJoined = true;
	Connection->bHasSelfPos = true;
	Connection->Dungeon = FString(std::string(100000, 'r'));
	FLogCapture Log;
	Frame(0.02f);
	Frame(0.02f);
	const TArray<FString> Lines = Log.Lines();
	ASSERT_EQ(Log.Count(TEXT("SKARVEL_AREA_PERF")), 2);
	for (const FString& Line : Lines)
	{
		// Other records may be in the capture, and the length bound is meant for the frame-time
		// lines alone.
		if (!Line.Contains(TEXT("SKARVEL_AREA_PERF"), ESearchCase::CaseSensitive)) continue;
		// Room for the 512 letters kept from the region, the marker for the cut and the figures.
		EXPECT_LT(Line.Len(), 700);
	}
	// 100,000 - 512 leaves 99,488 letters cut. The figures come after the region, so cutting the
	// finished line instead would have lost them.
	EXPECT_TRUE(Log.Contains(
		TEXT("SKARVEL_AREA_PERF ") + FString(std::string(512, 'r')) + TEXT("…(+99,488) - keine Messung (2 von 120 Bildern)")));
}
