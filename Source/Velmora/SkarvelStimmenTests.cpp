/*
 * Tests how many sounds may be heard at once and which ones win. The first two groups check the
 * selection functions with plain distances; the others send hits through the player in a temporary
 * world and read its voice list, sound counter and log. The player's state is static, so each of
 * those groups starts with Leeren, and RunTest saves the listener, settings and log level
 * beforehand and puts them back at the end.
 */
#include "SkarvelKlang.h"

#include "Automation/AutomationTest.h"
#include "Core/HAL/PlatformTime.h"
#include "Engine/World.h"
#include "SkarvelKlangPlayer.h"
#include "SkarvelSettings.h"

#include <limits>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FSkarvelStimmenTest, "Velmora.Audio.Stimmenbegrenzung",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

namespace
{
using FPlayer = FSkarvelKlangPlayer;

int32 Auswahl(const TArray<float>& Entfernungen, float& Grenze)
{
	// Returns the number of voices chosen and writes the distance of the farthest chosen one to
	// Grenze.
	return FSkarvelKlang::StimmenAuswaehlen(Entfernungen, FPlayer::Hoerweite, FPlayer::MaxStimmen, Grenze);
}

TArray<float> Reihe(float Erste, float Schritt, int32 Anzahl)
{
	TArray<float> Werte;
	for (int32 Index = 0; Index < Anzahl; ++Index) Werte.Add(Erste + Schritt * float(Index));
	return Werte;
}

void PruefeAuswahl(FAutomationTestBase& Test)
{
	float Grenze = 0.f;
	Test.TestEqual(TEXT("106 nichts ist im Gehoer, wenn alles zu weit weg ist"), Auswahl({5000.f, 6000.f}, Grenze), 0);
	Test.TestEqual(TEXT("106 eine einzelne nahe Stimme erklingt"), Auswahl({300.f}, Grenze), 1);
	Test.TestEqual(TEXT("106 und sie traegt ihre Entfernung"), Grenze, 300.f);
	Test.TestEqual(TEXT("106 genau auf der Grenze wird noch gehoert"), Auswahl({2200.f}, Grenze), 1);
	Test.TestEqual(TEXT("106 ein Fingerbreit weiter nicht"), Auswahl({2201.f}, Grenze), 0);

	// Farthest first, so that taking the first eight would show.
	Test.TestEqual(TEXT("106 vierzig Stimmen sind mehr als erlaubt"), Auswahl(Reihe(6000.f, -150.f, 40), Grenze), 8);
	Test.TestEqual(TEXT("106 es sind die naechsten, nicht die ersten"), Grenze, 1200.f);

	Test.TestEqual(TEXT("106 eine negative Entfernung ist keine Entfernung"), Auswahl({-300.f}, Grenze), 0);
	Test.TestEqual(TEXT("106 ohne Reichweite erklingt nichts"), FSkarvelKlang::StimmenAuswaehlen({300.f}, 0.f, 8, Grenze), 0);
	Test.TestEqual(TEXT("106 und ohne Reichweite ist die Grenze zu"), Grenze, 0.f);
	// The valid 300 beside it must still be counted, so one bad distance does not spoil the whole
	// selection.
	Test.TestEqual(TEXT("106 eine Entfernung ohne Zahl wird nicht gehoert"),
		Auswahl({std::numeric_limits<float>::quiet_NaN(), 300.f}, Grenze), 1);
}

void PruefeZulassen(FAutomationTestBase& Test)
{
	float Grenze = 0.f;
	// The running voices are at 200, 400, 600 and 800. With four allowed, 1000 is beyond the
	// farthest and is refused, while 700 is nearer than 800 and gets in.
	const TArray<float> Vier = Reihe(200.f, 200.f, 4);
	Test.TestFalse(TEXT("106 weiter weg als alle laufenden wird gewiegt"), FPlayer::StimmeZulassen(Vier, 1000.f, 4, Grenze));
	Test.TestTrue(TEXT("106 naeher als die entfernteste laufende kommt herein"), FPlayer::StimmeZulassen(Vier, 700.f, 4, Grenze));
	Test.TestTrue(
		TEXT("106 der Held verdraengt die acht fernen"), FPlayer::StimmeZulassen(Reihe(3000.f, 200.f, 8), 100.f, 8, Grenze));
	Test.TestTrue(TEXT("106 unter der Hoechstzahl passt jede Stimme"), FPlayer::StimmeZulassen(Vier, 700.f, 8, Grenze));
	Test.TestEqual(TEXT("106 und die entfernteste laufende wird gemeldet"), Grenze, 800.f);
	// With eight allowed and four running there is room, so 1500 is accepted although it is
	// farther than every running voice.
	Test.TestTrue(
		TEXT("106 unter der Hoechstzahl passt auch eine fernere Stimme"), FPlayer::StimmeZulassen(Vier, 1500.f, 8, Grenze));
	Test.TestFalse(TEXT("106 ohne erlaubte Stimme wird auch nichts gebraucht"), FPlayer::StimmeZulassen({}, 100.f, 0, Grenze));

	Test.TestTrue(TEXT("106 das Gehoer ist weit genug fuer einen Raum"), FPlayer::Hoerweite >= 1000.f);
	Test.TestTrue(TEXT("106 aber eng genug fuer eine ganze Karte"), FPlayer::Hoerweite < 25600.f);
	Test.TestTrue(TEXT("106 und die Stimmengrenze ist kein Einzelfall"), FPlayer::MaxStimmen > 1);
}

// An enemy hit at that distance from the listener at the origin. Enemies
// north of the hero's row have a negative X; that must not lose the place.
void Hieb(UWorld* World, double Entfernung)
{
	FPlayer::Kampf(World, false, FVector(-Entfernung, 0, 0));
}

void PruefeOhneZuhoerer(FAutomationTestBase& Test, UWorld* World)
{
	FPlayer::Leeren();
	Hieb(World, 300.0);
	Test.TestEqual(TEXT("106 ohne Zuhoerer wird nicht erfunden"), FPlayer::LaufendeStimmen().Num(), 0);
	// The sound is counted as played even though it takes no voice: with no known listener there
	// is no distance to judge it by.
	Test.TestEqual(TEXT("106 ohne Zuhoerer wird trotzdem gespielt"), FPlayer::GespielteKlaenge(), 1);

	FPlayer::bZuhoererBekannt = true;
	// The empty braces pass no location. The listener is known by now, so the missing place is the
	// sole reason that no voice is taken.
	FPlayer::Kampf(World, false, {});
	Test.TestEqual(TEXT("159 ein Treffer ohne Ort nimmt keine Stimme"), FPlayer::LaufendeStimmen().Num(), 0);
	Hieb(World, 300.0);
	Test.TestEqual(
		TEXT("159 ein Treffer mit Ort geht durch die Stimmengrenze, auch bei negativem X"), FPlayer::LaufendeStimmen().Num(), 1);
}

void PruefeReichweite(FAutomationTestBase& Test, UWorld* World, const FLogCapture& Protokoll)
{
	FPlayer::Leeren();
	FPlayer::bZuhoererBekannt = true;
	Hieb(World, 2200.0);
	Test.TestEqual(TEXT("106 genau 2200 vom Zuhoerer erklingt"), FPlayer::GespielteKlaenge(), 1);
	// Half a unit too far: the counter must stay at 1 from the hit before. The log line shows this
	// distance as the whole number 2200.
	Hieb(World, 2200.5);
	Test.TestEqual(TEXT("106 2200,5 vom Zuhoerer erklingt nicht"), FPlayer::GespielteKlaenge(), 1);
	Test.TestTrue(TEXT("106 ausserhalb des Gehoers meldet die Grenze 0"),
		Protokoll.Contains(TEXT("SKARVEL_STIMME_GEWIEGELT entfernung=2200 grenze=0")));
}

void PruefeVolleStimmen(FAutomationTestBase& Test, UWorld* World, const FLogCapture& Protokoll)
{
	FPlayer::Leeren();
	FPlayer::bZuhoererBekannt = true;
	// A fixed clock keeps all voices of this check running together, however long the loop takes.
	FPlatformTime::SetFakeSeconds(100.0);
	// Fills the eight places with voices at 100 to 800. The hit at 50 is nearer than 800 and is
	// admitted without ending a running voice, which is why nine are expected.
	for (int32 Stimme = 1; Stimme <= 8; ++Stimme) Hieb(World, 100.0 * Stimme);
	Hieb(World, 50.0);
	Test.TestEqual(
		TEXT("106 naeher als die acht laufenden kommt herein und es laufen neun"), FPlayer::LaufendeStimmen().Num(), 9);
	Hieb(World, 900.0);
	// Nine sounds have been played so far; the hit at 900 lies beyond the farthest running voice
	// at 800 and must not raise the count.
	Test.TestEqual(TEXT("106 weiter als die acht laufenden erklingt nicht"), FPlayer::GespielteKlaenge(), 9);
	Test.TestTrue(TEXT("106 die Zeile meldet die entfernteste laufende Stimme"),
		Protokoll.Contains(TEXT("SKARVEL_STIMME_GEWIEGELT entfernung=900 grenze=800")));

	// Sets the clock to the exact moment at which the nine voices end. They must no longer count,
	// so the hit at 900, refused a moment ago, is now the single running voice.
	FPlatformTime::SetFakeSeconds(100.0 + FPlayer::StimmDauer);
	Hieb(World, 900.0);
	Test.TestEqual(TEXT("106 eine Stimme, deren Ende jetzt ist, zaehlt nicht mehr"), FPlayer::LaufendeStimmen().Num(), 1);
	// Needed so that later tests do not run on the stopped clock.
	FPlatformTime::UseRealClock();
}
} // namespace

bool FSkarvelStimmenTest::RunTest(const FString& /*Parameters*/)
{
	PruefeAuswahl(*this);
	PruefeZulassen(*this);

	const FSkarvelSettings Vorher = FSkarvelSettings::Laufend();
	const bool bVerbose = FLog::IsEnabled(ELogVerbosity::Verbose);
	// Default settings make the result independent of whatever settings are active when the test
	// starts.
	FSkarvelSettings::SetzeLaufend(FSkarvelSettings());
	FLog::SetVerboseEnabled(true);
	const FVector AlterZuhoerer = FPlayer::Zuhoerer;
	// Hieb places its hits relative to the origin, so the listener has to stand there for the
	// distances to be right.
	FPlayer::Zuhoerer = FVector::ZeroVector;
	UWorld* World = UWorld::CreateWorld();
	{
		// The block ends the log capture before the world is destroyed and the log level is put
		// back.
		FLogCapture Protokoll;
		PruefeOhneZuhoerer(*this, World);
		PruefeReichweite(*this, World, Protokoll);
		PruefeVolleStimmen(*this, World, Protokoll);
	}
	World->DestroyWorld();
	FPlayer::Leeren();
	FPlayer::Zuhoerer = AlterZuhoerer;
	FLog::SetVerboseEnabled(bVerbose);
	FSkarvelSettings::SetzeLaufend(Vorher);
	return true;
}
