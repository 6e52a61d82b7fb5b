// The wave cache and the diagnostic lines of the entry points.

#include "KlangPlayerFixture.h"

#include "Engine/Audio/SoundWaveProcedural.h"

namespace
{
using EKlangArt = FSkarvelKlang::EKlangArt;

// Three samples are enough to check the frame count and the scaling of a wave.
const TArray<int16> Stufen{100, -200, 300};
} // namespace

TEST_F(KlangPlayerTest, AWaveIsMadeOncePerKeyIgnoringCaseAndKeptRooted)
{
	USoundWaveProcedural* Welle = FPlayer::Hole(TEXT("schritt:1"), Stufen, 0.15f, false);
	ASSERT_NE(Welle, nullptr);
	EXPECT_EQ(Welle->GetSampleRate(), 22050);
	EXPECT_EQ(Welle->NumChannels, 1);
	EXPECT_FALSE(Welle->bLooping);
	EXPECT_FLOAT_EQ(Welle->Duration, 0.15f);
	EXPECT_EQ(Welle->GetNumFrames(), 3);
	// Samples are read back as floats divided by 32768, so -200 becomes about -0.0061.
	EXPECT_FLOAT_EQ(Welle->ReadFrame(1), -200.f / 32768.f);
	EXPECT_TRUE(Welle->IsRooted());
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_KLANG_ERZEUGT klang=schritt:1 werte=3 schleife=0")));

	// A cached key ignores whatever else it is given.
	EXPECT_EQ(FPlayer::Hole(TEXT("SCHRITT:1"), {1}, 9.f, true), Welle);
	EXPECT_EQ(FPlayer::ErzeugteKlaenge(), 1);

	USoundWaveProcedural* Schleife = FPlayer::Hole(TEXT("umgebung:ash"), Stufen, 2.6f, true);
	ASSERT_NE(Schleife, nullptr);
	EXPECT_TRUE(Schleife->bLooping);
	// A looping wave does not report the 2.6 s passed in but a length far beyond it.
	EXPECT_FLOAT_EQ(Schleife->Duration, 10000.f);
	EXPECT_TRUE(Log.Contains(TEXT("schleife=1")));
}

TEST_F(KlangPlayerTest, AnEmptyBufferGivesNoWaveAndNothingIsCountedOrPlayed)
{
	// An empty buffer gives null, and null may be handed to both play functions, which then
	// neither play nor count.
	EXPECT_EQ(FPlayer::Hole(TEXT("leer"), {}, 1.f, false), nullptr);
	EXPECT_EQ(FPlayer::ErzeugteKlaenge(), 0);
	FPlayer::Spiele(World, nullptr, EKlangArt::Kampf);
	FPlayer::SpieleAnOrt(World, nullptr, EKlangArt::Kampf, FVector(10, 0, 0));
	EXPECT_EQ(FPlayer::GespielteKlaenge(), 0);
	EXPECT_TRUE(Device.GetPlays().IsEmpty());
	// The key stays free for a wave that has samples.
	EXPECT_NE(FPlayer::Hole(TEXT("leer"), Stufen, 1.f, false), nullptr);
}

TEST_F(KlangPlayerTest, LeerenLetsGoOfEveryWaveAndStartsOver)
{
	FPlayer::Schritt(World, TEXT("ash"));
	FPlayer::Umgebung(World, TEXT("ash"));
	// Set so that the check after Leeren can show it being reset.
	FPlayer::bZuhoererBekannt = true;
	FPlayer::Kampf(World, false, FVector(50, 0, 0));
	// For a cached key the empty buffer does not matter, so Hole serves as a lookup here; once the
	// key is gone the same call gives null. The weak pointer does not keep the wave alive and so
	// shows whether Leeren really lets it go.
	const TWeakObjectPtr<USoundWaveProcedural> Schritt = FPlayer::Hole(TEXT("schritt:1"), {}, 0.f, false);
	ASSERT_TRUE(Schritt.IsValid());
	ASSERT_TRUE(FPlayer::UmgebungLaeuft());

	FPlayer::Leeren();
	EXPECT_FALSE(Schritt.IsValid());
	EXPECT_EQ(FPlayer::Hole(TEXT("schritt:1"), {}, 0.f, false), nullptr);
	EXPECT_EQ(FPlayer::ErzeugteKlaenge(), 0);
	EXPECT_EQ(FPlayer::GespielteKlaenge(), 0);
	EXPECT_TRUE(FPlayer::LaufendeStimmen().IsEmpty());
	EXPECT_FALSE(FPlayer::bZuhoererBekannt);
	EXPECT_FALSE(FPlayer::UmgebungLaeuft());
	// An enemy hit lasts 0.22 s, so it could not have run out by itself after 0.2 s.
	Device.Advance(0.2f);
	EXPECT_EQ(Device.NumVoices(), 0);

	// The region was forgotten too: the same region starts its loop again.
	FPlayer::Umgebung(World, TEXT("ash"));
	EXPECT_TRUE(FPlayer::UmgebungLaeuft());
}

TEST_F(KlangPlayerTest, EveryEntryPointWritesItsLine)
{
	// Without a world the effect calls still write their line and make their wave; only the
	// ambience gets a world here.
	FPlayer::Schritt(nullptr, TEXT("crypt"));
	FPlayer::ZauberStart(nullptr, TEXT("Feuerball"));
	FPlayer::ZauberFlug(nullptr, TEXT("frost"));
	FPlayer::ZauberTreffer(nullptr, TEXT("Blitzschlag"));
	FPlayer::ZauberTrefferOhneName(nullptr, TEXT("schatten"));
	FPlayer::Kampf(nullptr, true, {});
	FPlayer::Kampf(nullptr, false, {});
	FPlayer::Umgebung(World, TEXT("bog"));

	// Spell names and region names both lead to a school: Feuerball to 0, frost to 1, Blitzschlag
	// to 2, schatten to 4. The sample counts are the durations at 22050 per second, cut to whole
	// numbers, so a flight of 0.55 s has 12127.
	for (const TCHAR* Zeile :
		{TEXT("SKARVEL_SCHRITT gebiet=crypt boden=0"), TEXT("SKARVEL_ZAUBER moment=start familie=0"),
			TEXT("SKARVEL_ZAUBER moment=flug familie=1"), TEXT("SKARVEL_ZAUBER moment=treffer familie=2"),
			TEXT("SKARVEL_ZAUBER moment=treffer familie=4"), TEXT("SKARVEL_KAMPF seite=held"), TEXT("SKARVEL_KAMPF seite=gegner"),
			TEXT("SKARVEL_UMGEBUNG gebiet=bog"), TEXT("SKARVEL_KLANG_ERZEUGT klang=umgebung:bog werte=57329 schleife=1"),
			TEXT("SKARVEL_KLANG_ERZEUGT klang=zauber:flug:1 werte=12127 schleife=0")})
	{
		EXPECT_EQ(LinesWith(Zeile), 1) << FString(Zeile).ToUtf8();
	}
	// The impact without a name shares the named impact's wave of its school.
	FPlayer::ZauberTreffer(nullptr, TEXT("Dunkelheit"));
	// Nine calls make eight waves, because Dunkelheit belongs to school 4 like schatten before it.
	EXPECT_EQ(FPlayer::ErzeugteKlaenge(), 8);
}

TEST_F(KlangPlayerTest, ARegionIdCannotForgeALine)
{
	// The id holds a line break followed by text shaped like a log line of its own. No record may
	// contain that break, or one call would read as two entries.
	const FString Gebiet = TEXT("ash\nLogTemp: Display: SKARVEL_UMGEBUNG gebiet=erebor");
	FPlayer::Schritt(World, Gebiet);
	FPlayer::Umgebung(World, Gebiet);
	for (const FLogRecord& Record : Log.Records())
	{
		EXPECT_EQ(Record.Text.Find(TEXT("\n")), INDEX_NONE) << Record.Text.ToUtf8();
	}
	// The proper line is still written, once for each call.
	EXPECT_EQ(LinesWith(TEXT("SKARVEL_UMGEBUNG gebiet=ash")), 1);
	EXPECT_EQ(LinesWith(TEXT("SKARVEL_SCHRITT gebiet=ash")), 1);
}
