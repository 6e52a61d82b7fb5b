/*
 * Checks the connection label with its smoothing and colours, and then the rules for who owns the
 * input: login form or game. The second test sets fields on a connection actor to see when the
 * form is needed, and then feeds made-up situations with their own clock times to a HUD actor. The
 * HUD remembers earlier calls, so the order and the times of those steps are part of the test. The
 * last part checks the hero selection helpers, which need no world.
 */
#include "SkarvelConnectionQuality.h"

#include "Automation/AutomationTest.h"
#include "Engine/World.h"
#include "SkarvelPreviewGameMode.h"
#include "SkarvelPreviewHUD_Login.h"
#include "SkarvelServerConnection.h"
#include "Slate/Input/Key.h"

#include <limits>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FSkarvelConnectionQualityTest, "Velmora.Net.ConnectionQuality",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FSkarvelInputOwnerTest, "Velmora.Input.OwnerAfterRestore",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FSkarvelConnectionQualityTest::RunTest(const FString& Parameters)
{
	const double Unendlich = std::numeric_limits<double>::infinity();
	const double KeinWert = std::numeric_limits<double>::quiet_NaN();

	TestFalse(TEXT("Ohne Messung wird nicht behauptet"), FSkarvelConnectionQuality::IsMeasurement(-1.0));
	TestTrue(TEXT("Gemessene Zeit zählt"), FSkarvelConnectionQuality::IsMeasurement(42.0));
	TestFalse(TEXT("Nicht endliche Zeit zählt nicht"), FSkarvelConnectionQuality::IsMeasurement(Unendlich));

	// The missing measurement flag is looked at first, so -1 gives "Messung läuft" here, while the
	// same -1 with the flag set gives "keine Messung" below.
	TestEqual(TEXT("Ohne Messung"), FSkarvelConnectionQuality::Label(-1.0, 0.0, false), TEXT("Verbindung: Messung läuft"));
	TestEqual(TEXT("Schnell"), FSkarvelConnectionQuality::Label(40.0, 0.0, true), TEXT("Verbindung: gut"));
	TestEqual(TEXT("Mittelschnell"), FSkarvelConnectionQuality::Label(200.0, 0.0, true), TEXT("Verbindung: brauchbar"));
	TestEqual(TEXT("Langsam"), FSkarvelConnectionQuality::Label(650.0, 0.0, true), TEXT("Verbindung: langsam"));
	TestEqual(TEXT("Noch kein Wert, aber Snapshot da"), FSkarvelConnectionQuality::Label(-1.0, 0.0, true),
		TEXT("Verbindung: keine Messung"));
	// 6.2 s idle is past the limit of 4 s and outranks the good 40 ms; the seconds are shown
	// rounded, as 6.
	TestEqual(TEXT("Stillstand schlägt gute Zahl"), FSkarvelConnectionQuality::Label(40.0, 6.2, true),
		TEXT("Verbindung: wartet seit 6 s"));
	// Both limits belong to the better step: 120 is still good and 300 still usable, while 300.1
	// is slow.
	TestEqual(TEXT("Genau gut"), FSkarvelConnectionQuality::Label(120.0, 0.0, true), TEXT("Verbindung: gut"));
	TestEqual(TEXT("Genau brauchbar"), FSkarvelConnectionQuality::Label(300.0, 0.0, true), TEXT("Verbindung: brauchbar"));
	TestEqual(TEXT("Knapp daneben"), FSkarvelConnectionQuality::Label(300.1, 0.0, true), TEXT("Verbindung: langsam"));
	TestEqual(TEXT("Knapp vor Stillstand"), FSkarvelConnectionQuality::Label(40.0, 3.99, true), TEXT("Verbindung: gut"));

	// -1 is no measurement, so there is nothing to average with and the sample is taken whole.
	TestEqual(TEXT("Erste Messung uebernimmt direkt"), FSkarvelConnectionQuality::Smooth(-1.0, 100.0), 100.0, 0.0001);
	TestEqual(TEXT("Mittelung zieht ein Viertel an"), FSkarvelConnectionQuality::Smooth(200.0, 600.0), 300.0, 0.0001);
	// Falling values move by the same quarter: 800 + 0.25 * (400 - 800) = 700.
	TestEqual(TEXT("Mittelung bleibt symmetrisch"), FSkarvelConnectionQuality::Smooth(800.0, 400.0), 700.0, 0.0001);
	// NaN as the previous value would spoil each later average, so the sample has to replace it.
	TestEqual(TEXT("Vorgaenger ohne Wert startet neu"), FSkarvelConnectionQuality::Smooth(KeinWert, 150.0), 150.0, 0.0001);

	TestTrue(TEXT("Wechsel wird gemeldet"),
		FSkarvelConnectionQuality::ShouldReport(TEXT("Verbindung: gut"), TEXT("Verbindung: langsam")));
	TestFalse(TEXT("Gleicher Zustand schweigt"),
		FSkarvelConnectionQuality::ShouldReport(TEXT("Verbindung: gut"), TEXT("Verbindung: gut")));

	const FLinearColor Gruen = FSkarvelConnectionQuality::Color(TEXT("Verbindung: gut"));
	TestTrue(TEXT("Gut ist gruen"), Gruen.Equals(FLinearColor(0.45f, 0.95f, 0.55f, 1.0f), 0.0001f));
	const FLinearColor Rot = FSkarvelConnectionQuality::Color(TEXT("Verbindung: langsam"));
	TestTrue(TEXT("Langsam ist rot"), Rot.Equals(FLinearColor(1.0f, 0.55f, 0.45f, 1.0f), 0.0001f));
	return true;
}

namespace
{
using FLage = ASkarvelPreviewHUD::FEingabeLage;
using ESchritt = ASkarvelPreviewHUD::EEingabeSchritt;

// Describes a situation with the form on screen and a player controller present. Cases that need
// it otherwise change the returned copy.
FLage Lage(bool bNeeded, bool bJoined, double Now, bool bFocusLost = false, bool bPanelOpen = false)
{
	FLage Result;
	Result.bFormNeeded = bNeeded;
	Result.bFormShown = true;
	Result.bJoined = bJoined;
	Result.bPanelOpen = bPanelOpen;
	Result.bFocusLost = bFocusLost;
	Result.bHasController = true;
	Result.Now = Now;
	return Result;
}
} // namespace

bool FSkarvelInputOwnerTest::RunTest(const FString& Parameters)
{
	UWorld* World = UWorld::CreateWorld();
	ASkarvelServerConnection* Connection = World->SpawnActor<ASkarvelServerConnection>();
	// The loop below writes the token into this object, so it must exist first.
	Connection->Profile.Data = MakeShared<FJsonObject>();
	struct FFormCase
	{
		const TCHAR* What;
		const TCHAR* Token;
		bool bJoined;
		bool bLoginRequested;
		bool bBusy;
		bool bNeeded;
	};
	// The rows follow one pattern: a joined connection needs no form, and before that the form is
	// needed unless a stored token is being checked without a login request of the player's own.
	const FFormCase FormCases[] = {
		{TEXT("Verbunden ohne eigene Anmeldung"), TEXT(""), true, false, false, false},
		{TEXT("Verbunden mit Konto in Pruefung"), TEXT("t"), true, false, true, false},
		{TEXT("Gespeichertes Konto in Pruefung: keine Eingabe noetig"), TEXT("t"), false, false, true, false},
		{TEXT("Ohne Konto"), TEXT(""), false, false, false, true},
		{TEXT("Ohne Konto waehrend einer Pruefung"), TEXT(""), false, false, true, true},
		{TEXT("Gespeichertes Konto nach gescheiterter Pruefung"), TEXT("t"), false, false, false, true},
		{TEXT("Eigene Anmeldung noch nicht verbunden"), TEXT("t"), false, true, true, true},
		{TEXT("Eigene Anmeldung ohne Konto"), TEXT(""), false, true, false, true},
		{TEXT("Eigene Anmeldung verbunden"), TEXT(""), true, true, false, false},
	};
	for (const FFormCase& Case : FormCases)
	{
		// Each row sets every field it depends on, so nothing carries over from the row before.
		Connection->Profile.Data->SetStringField(TEXT("token"), Case.Token);
		Connection->bJoined = Case.bJoined;
		Connection->bLoginRequested = Case.bLoginRequested;
		Connection->bBusy = Case.bBusy;
		Connection->bConnecting = false;
		TestEqual(Case.What, Connection->bLoginFormNeeded(), Case.bNeeded);
	}

	ASkarvelPreviewHUD* Hud = World->SpawnActor<ASkarvelPreviewHUD>();
	TestTrue(TEXT("Vor dem Beitritt nimmt das Formular die Eingabe"),
		Hud->EingabeRegel(Lage(true, false, 10)) == ESchritt::FormularNimmt);
	// The same situation again yields no second takeover, because the HUD remembers that the form
	// already has the input.
	TestTrue(TEXT("Das Formular nimmt sie einmal"), Hud->EingabeRegel(Lage(true, false, 10.1)) == ESchritt::Bleibt);
	TestTrue(TEXT("Formular hat die Eingabe"), Hud->bFormInputActive);
	TestTrue(TEXT("Nach dem Beitritt geht sie ans Spiel"), Hud->EingabeRegel(Lage(false, true, 11)) == ESchritt::SpielNimmt);
	TestFalse(TEXT("Nach dem Beitritt nicht beim Formular"), Hud->bFormInputActive);
	TestEqual(TEXT("Hinweis nach dem Beitritt"), Hud->InputMessage, TEXT("Eingabe war blockiert - wiederhergestellt"));
	// The handover happened at 11, so the message ends at 11 + 2.5 = 13.5.
	TestEqual(TEXT("Hinweis 2.5 s lang"), Hud->MessageUntil, 13.5);
	TestTrue(TEXT("Fokus in Ordnung: nichts zu reparieren"), Hud->EingabeRegel(Lage(false, true, 20)) == ESchritt::Bleibt);
	// An open panel suppresses the repair even though the focus is lost. The next call has the
	// same time without the panel and does repair.
	TestTrue(TEXT("Offenes Fenster bleibt, auch ohne Fokus"),
		Hud->EingabeRegel(Lage(false, true, 30, true, true)) == ESchritt::Bleibt);
	TestTrue(
		TEXT("Verlorener Fokus nach 0.5 s repariert"), Hud->EingabeRegel(Lage(false, true, 30, true)) == ESchritt::SpielNimmt);
	TestEqual(TEXT("Hinweis Fokus"), Hud->InputMessage, TEXT("Fenster hatte den Fokus verloren - Eingabe wiederhergestellt"));
	// The last repair was at 30. After 0.4 s the HUD still waits; at exactly 0.5 s the next one is
	// due.
	TestTrue(TEXT("Vor 0.5 s keine Reparatur"), Hud->EingabeRegel(Lage(false, true, 30.4, true)) == ESchritt::Bleibt);
	TestTrue(TEXT("Ab 0.5 s Reparatur"), Hud->EingabeRegel(Lage(false, true, 30.5, true)) == ESchritt::SpielNimmt);

	TestTrue(TEXT("Formular wieder gebraucht"), Hud->EingabeRegel(Lage(true, false, 40)) == ESchritt::FormularNimmt);
	// Neither joined nor in need of the form, and the form is gone from the screen: the game takes
	// the input with a message of its own.
	FLage Ohne = Lage(false, false, 41);
	Ohne.bFormShown = false;
	TestTrue(TEXT("Ohne Formular nimmt das Spiel die Eingabe"), Hud->EingabeRegel(Ohne) == ESchritt::SpielNimmt);
	TestEqual(TEXT("Hinweis Anmeldung"), Hud->InputMessage, TEXT("Anmeldung abgeschickt - Maus zurück im Spiel"));

	// The result is not checked; the call puts the form in charge again for the two checks that
	// follow.
	Hud->EingabeRegel(Lage(true, false, 50));
	TestTrue(TEXT("Ohne Beitritt keine Reparatur"), Hud->EingabeRegel(Lage(false, false, 51, true)) == ESchritt::Bleibt);
	// Time is not what holds the repair back: 10 s after the takeover it still does not happen
	// without a join.
	TestTrue(
		TEXT("Ohne Beitritt auch nach der Wartezeit nicht"), Hud->EingabeRegel(Lage(false, false, 60, true)) == ESchritt::Bleibt);

	// A new HUD starts without the history of the first. With no controller nothing can change
	// hands, so neither flag may be set.
	ASkarvelPreviewHUD* OhneSpieler = World->SpawnActor<ASkarvelPreviewHUD>();
	FLage KeinSpieler = Lage(true, false, 70);
	KeinSpieler.bHasController = false;
	TestTrue(TEXT("Ohne Spieler nimmt das Formular nichts"), OhneSpieler->EingabeRegel(KeinSpieler) == ESchritt::Bleibt);
	TestFalse(TEXT("Ohne Spieler kein Formularflag"), OhneSpieler->bFormInputActive);
	KeinSpieler.bFormNeeded = false;
	KeinSpieler.bJoined = true;
	TestTrue(TEXT("Ohne Spieler keine Rueckgabe"), OhneSpieler->EingabeRegel(KeinSpieler) == ESchritt::Bleibt);
	TestFalse(TEXT("Ohne Spieler kein Rueckgabeflag"), OhneSpieler->bInputRestored);
	// The connection and both HUDs belong to this world and are not touched after this point.
	World->DestroyWorld();

	TestEqual(TEXT("Rechts allein"), FSkarvelHeldenwahl::RichtungDerTaste(EKeys::Right), 1);
	TestEqual(TEXT("Links allein"), FSkarvelHeldenwahl::RichtungDerTaste(EKeys::Left), -1);
	TestEqual(TEXT("Keine Richtung"), FSkarvelHeldenwahl::Richtung(false, false), 0);
	// Opposite directions held together cancel out.
	TestEqual(TEXT("Beide Richtungen"), FSkarvelHeldenwahl::Richtung(true, true), 0);
	struct FStepCase
	{
		const TCHAR* What;
		int32 Count;
		int32 Current;
		int32 Step;
		int32 Expected;
	};
	// The choice wraps around at both ends. From 0 a step of -4 among 3 heroes lands on 2, since
	// -4 + 6 = 2. A current index outside the table counts as 0, so 7 with step 1 gives 1, and -9
	// with step -11 gives -11 + 12 = 1. Without heroes the result is -1.
	const FStepCase Steps[] = {
		{TEXT("Vom ersten zum zweiten"), 3, 0, 1, 1},
		{TEXT("Vom letzten zum ersten"), 3, 2, 1, 0},
		{TEXT("Vom ersten rueckwaerts zum letzten"), 3, 0, -1, 2},
		{TEXT("Vor dem Anfang geht es am Ende weiter"), 3, 0, -4, 2},
		{TEXT("Schritt 0 behaelt die Wahl"), 3, 1, 0, 1},
		{TEXT("Schritt 0 ohne Wahl nimmt den ersten"), 3, -1, 0, 0},
		{TEXT("Ohne Helden keine Wahl"), 0, 0, 1, -1},
		{TEXT("Wahl ausserhalb beginnt wie der erste"), 3, 7, 1, 1},
		{TEXT("Grosser Schritt bleibt in der Tabelle"), 3, 9, 11, 2},
		{TEXT("Grosser Schritt rueckwaerts bleibt in der Tabelle"), 3, -9, -11, 1},
	};
	for (const FStepCase& Case : Steps)
	{
		TestEqual(Case.What, FSkarvelHeldenwahl::Schritt(Case.Count, Case.Current, Case.Step), Case.Expected);
	}
	// An unknown name gives the first index and not an error value, so the result can be used as a
	// choice directly.
	TestEqual(TEXT("Unbekannter Held zaehlt als erster"), FSkarvelHeldenwahl::IndexOf(TEXT("bard")), 0);
	TestEqual(TEXT("Held ohne Gross- und Kleinschreibung"), FSkarvelHeldenwahl::IndexOf(TEXT("RANGER")), 2);
	TestTrue(TEXT("Enter sendet ab"), FSkarvelHeldenwahl::SendetAb(EKeys::Enter));
	TestFalse(TEXT("Andere Taste sendet nicht ab"), FSkarvelHeldenwahl::SendetAb(EKeys::SpaceBar));
	return true;
}
