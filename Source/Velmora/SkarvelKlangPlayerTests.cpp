/*
 * Checks, without a world, how many waves the player computes and how many plays it counts when
 * steps, spells, hits and region changes repeat. The player's state is static, so order matters:
 * the spell check goes on from the counts the footsteps left, while the other helpers begin with
 * Leeren. RunTest puts default settings in place for the run and restores the previous ones at the
 * end.
 */
#include "SkarvelKlangPlayer.h"

#include "Automation/AutomationTest.h"
#include "SkarvelSettings.h"

IMPLEMENT_SIMPLE_AUTOMATION_TEST(
	FSkarvelKlangPlayerTest, "Velmora.Audio.TonAuswahl", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

namespace
{
using FPlayer = FSkarvelKlangPlayer;

// Neighbours in this list differ, and so do the last and the first entry, so a walk round it
// changes the ambience at each step.
const TCHAR* const Gebiete[] = {TEXT("ash"), TEXT("frost"), TEXT("bog"), TEXT("volcano"), TEXT("moria"), TEXT("rivendell"),
	TEXT("mordor"), TEXT("isengard"), TEXT("erebor"), TEXT("grove"), TEXT("spore"), TEXT("crypt"), TEXT("mine"),
	TEXT("cathedral"), TEXT("rift")};

void PruefeSchritte(FAutomationTestBase& Test)
{
	FPlayer::Leeren();
	for (int32 Schritt = 0; Schritt < 10; ++Schritt) FPlayer::Schritt(nullptr, TEXT("ash"));
	Test.TestEqual(TEXT("106 zehn Schritte rechnen nur einen Klang"), FPlayer::ErzeugteKlaenge(), 1);
	Test.TestEqual(TEXT("106 zehn Schritte erzeugen zehn Schritte"), FPlayer::GespielteKlaenge(), 10);

	FPlayer::Schritt(nullptr, TEXT("crypt"));
	Test.TestEqual(TEXT("106 ein neuer Boden rechnet einen neuen Klang"), FPlayer::ErzeugteKlaenge(), 2);
	FPlayer::Schritt(nullptr, TEXT("mine"));
	Test.TestEqual(TEXT("106 gleicher Boden teilt den Klang"), FPlayer::ErzeugteKlaenge(), 2);
}

// Continues the counts of the footsteps: 12 plays and 2 waves so far.
void PruefeZauberUndKampf(FAutomationTestBase& Test)
{
	const int32 Vorher = FPlayer::ErzeugteKlaenge();
	for (int32 Start = 0; Start < 5; ++Start) FPlayer::ZauberStart(nullptr, TEXT("fire"));
	FPlayer::ZauberFlug(nullptr, TEXT("fire"));
	FPlayer::ZauberTreffer(nullptr, TEXT("fire"));
	FPlayer::ZauberStart(nullptr, TEXT("frost"));
	FPlayer::ZauberStart(nullptr, TEXT("lightning"));
	// fire brings start, flight and impact, frost and lightning one start each: 3 + 1 + 1 = 5
	// waves. The four repeated fire starts find theirs in the cache.
	Test.TestEqual(TEXT("50 drei Familien mal drei Momente"), FPlayer::ErzeugteKlaenge() - Vorher, 5);
	// The 12 plays of the footsteps plus 5 + 1 + 1 + 1 + 1 spell plays.
	Test.TestEqual(TEXT("50 jeder Moment erklingt trotzdem"), FPlayer::GespielteKlaenge(), 21);

	const int32 VorDemKampf = FPlayer::ErzeugteKlaenge();
	for (int32 Hieb = 0; Hieb < 4; ++Hieb) FPlayer::Kampf(nullptr, true, {});
	FPlayer::Kampf(nullptr, false, {});
	Test.TestEqual(TEXT("159 Held und Gegner sind zwei Klaenge"), FPlayer::ErzeugteKlaenge() - VorDemKampf, 2);
}

void PruefeUmgebung(FAutomationTestBase& Test)
{
	FPlayer::Leeren();
	FPlayer::Umgebung(nullptr, TEXT("frost"));
	for (int32 Aufruf = 0; Aufruf < 20; ++Aufruf) FPlayer::Umgebung(nullptr, TEXT("frost"));
	// The 20 repeats return early because region and audibility are unchanged, so only the first
	// call counts.
	Test.TestEqual(TEXT("105 dieselbe Region startet nicht neu"), FPlayer::GespielteKlaenge(), 1);
	FPlayer::Umgebung(nullptr, TEXT("mordor"));
	Test.TestEqual(TEXT("105 ein Gebietswechsel startet den neuen Klang"), FPlayer::GespielteKlaenge(), 2);

	FPlayer::Leeren();
	Test.TestFalse(TEXT("105 nach Leeren laeuft kein Bett"), FPlayer::UmgebungLaeuft());
	FPlayer::Umgebung(nullptr, TEXT("crypt"));
	Test.TestFalse(TEXT("105 ohne Welt laeuft kein Bett, der Klang wird aber gewaehlt"), FPlayer::UmgebungLaeuft());
	Test.TestEqual(TEXT("105 ohne Welt wird der Klang der Region trotzdem gerechnet"), FPlayer::ErzeugteKlaenge(), 1);
	Test.TestEqual(TEXT("105 ohne Welt zaehlt die Umgebung trotzdem als gespielt"), FPlayer::GespielteKlaenge(), 1);
	FPlayer::UmgebungAnhalten();
	Test.TestFalse(TEXT("105 Anhalten beendet das Bett"), FPlayer::UmgebungLaeuft());
}

void PruefeRundgang(FAutomationTestBase& Test)
{
	FPlayer::Leeren();
	for (int32 Durchgang = 0; Durchgang < 50; ++Durchgang)
	{
		for (const TCHAR* Gebiet : Gebiete)
		{
			FPlayer::Schritt(nullptr, Gebiet);
			FPlayer::Umgebung(nullptr, Gebiet);
		}
	}
	const int32 Klaenge = FPlayer::ErzeugteKlaenge();
	// At most 15 region loops and 7 floor waves can exist, 22 together, however many rounds are
	// walked.
	Test.TestTrue(FString::Printf(TEXT("Der Puffer bleibt klein (%d Klaenge von 22)"), Klaenge), Klaenge < 23);
	// 50 rounds of 15 regions, each with one step and one ambience start: 50 * 15 * 2 = 1500.
	Test.TestEqual(TEXT("und trotzdem spielt jeder Schritt"), FPlayer::GespielteKlaenge(), 1500);
}
} // namespace

bool FSkarvelKlangPlayerTest::RunTest(const FString& /*Parameters*/)
{
	const FSkarvelSettings Vorher = FSkarvelSettings::Laufend();
	// The counts need audible classes: a muted one is not counted, so the settings in use before
	// must not leak in.
	FSkarvelSettings::SetzeLaufend(FSkarvelSettings());
	PruefeSchritte(*this);
	PruefeZauberUndKampf(*this);
	PruefeUmgebung(*this);
	PruefeRundgang(*this);
	FPlayer::Leeren();
	FSkarvelSettings::SetzeLaufend(Vorher);
	return true;
}
