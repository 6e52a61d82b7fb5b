/*
 * Plays mouse frames against the click gate of the game mode while the real game UI opens and
 * closes panels. A toggle raises the connection's UiRevision; the next frame hands that number,
 * the panel state and the button to the gate, which decides whether the world may react. The first
 * test follows ordinary clicks and panel changes, the second a button whose release never arrives.
 * State carries over from frame to frame, so the calls within a test cannot be reordered.
 */
#include "Automation/AutomationTest.h"
#include "Engine/World.h"
#include "SkarvelGameUI.h"
#include "SkarvelPreviewGameMode.h"
#include "SkarvelServerConnection.h"

#include <limits>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FSkarvelPointerGateTest, "Velmora.Input.PointerGate",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FSkarvelPointerGateStuckReleaseTest, "Velmora.Input.PointerGateStuckRelease",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

namespace
{
constexpr double Bild = 1.0 / 60.0;

// A game mode and a connection in a world that has not begun play, and the
// real game UI on that connection.
class FGateWelt
{
public:
	FGateWelt()
	{
		Mode = Cast<ASkarvelPreviewGameMode>(World->SetGameMode(ASkarvelPreviewGameMode::StaticClass()));
		Connection = World->SpawnActor<ASkarvelServerConnection>();
		UI = SNew(SSkarvelGameUI, Connection);
	}
	~FGateWelt() { World->DestroyWorld(); }
	FGateWelt(const FGateWelt&) = delete;
	FGateWelt& operator=(const FGateWelt&) = delete;

	// Klick and Offen use all three without a check, so a test has to ask this first.
	bool IsReady() const { return Mode && Connection && UI; }

	// One frame of mouse state and gate, as the control loop runs them: true when a click may act.
	bool Klick(bool bEngineDown, bool bActive = true, double Delta = Bild)
	{
		bool bNewPress = false;
		const bool bDown = Mode->UpdateMouseButton(bEngineDown, bEngineDown ? 1 : 0, bNewPress);
		// The gate takes the button state worked out just before, so the two updates must stay in
		// this order.
		const bool bOpen = Mode->UpdateClickGate(bActive, Connection->UiRevision, !UI->OpenPanel.IsEmpty(), bDown, Delta);
		return bOpen && bNewPress;
	}
	// The same frame as Klick, but it reports the gate alone. It can be true while the button is
	// held or even up.
	bool Offen(bool bEngineDown, double Delta = Bild)
	{
		bool bNewPress = false;
		const bool bDown = Mode->UpdateMouseButton(bEngineDown, bEngineDown ? 1 : 0, bNewPress);
		return Mode->UpdateClickGate(true, Connection->UiRevision, !UI->OpenPanel.IsEmpty(), bDown, Delta);
	}

	// Initialised before the constructor body runs, which already spawns into it.
	UWorld* const World = UWorld::CreateWorld();
	ASkarvelPreviewGameMode* Mode = nullptr;
	ASkarvelServerConnection* Connection = nullptr;
	TSharedPtr<SSkarvelGameUI> UI;
};

// The rows mark the edges pixel by pixel. For whole pixels they fit x from 0 to Width - 1 and y
// from 115 to Height - 80: a height of 720 ends at 640, a height of 196 at 116.
void PruefeWeltbereich(FAutomationTestBase& Test)
{
	struct FFall
	{
		double X;
		double Y;
		int32 Width;
		int32 Height;
		bool bInside;
		const TCHAR* What;
	};
	// NaN cannot be written as a plain literal in the table; its row demands that an unreadable
	// pointer position counts as outside.
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	const FFall Faelle[] = {
		{640, 360, 1280, 720, true, TEXT("Mitte der Spielflaeche")},
		{-1, 360, 1280, 720, false, TEXT("links ausserhalb")},
		{1280, 360, 1280, 720, false, TEXT("x gleich Breite")},
		{0, 360, 1280, 720, true, TEXT("linker Rand")},
		{640, 114, 1280, 720, false, TEXT("Reiterzeile")},
		{640, 115, 1280, 720, true, TEXT("erste Zeile unter den Reitern")},
		{640, 640, 1280, 720, true, TEXT("letzte Zeile ueber der Statuszeile")},
		{640, 641, 1280, 720, false, TEXT("Statuszeile")},
		{10, 150, 1280, 195, false, TEXT("minimiertes Fenster")},
		{10, 116, 1280, 196, true, TEXT("gerade hoch genug")},
		{0, 150, 0, 720, false, TEXT("ohne Breite")},
		{NaN, 360, 1280, 720, false, TEXT("keine Zahl")},
	};
	for (const FFall& Fall : Faelle)
	{
		Test.TestEqual(Fall.What, ASkarvelPreviewGameMode::IsInWorldArea(Fall.X, Fall.Y, Fall.Width, Fall.Height), Fall.bInside);
	}
}
} // namespace

bool FSkarvelPointerGateTest::RunTest(const FString& /*Parameters*/)
{
	PruefeWeltbereich(*this);
	FGateWelt Welt;
	if (!TestTrue(TEXT("Spielmodus, Verbindung und Spieloberflaeche vorhanden"), Welt.IsReady()))
	{
		return false;
	}
	TestTrue(TEXT("Der erste Weltklick ohne Menue geht durch"), Welt.Klick(true));
	// Lets go of the button, otherwise the next Klick(true) would be a continued hold and not a
	// new press.
	Welt.Klick(false);
	Welt.UI->Toggle(TEXT("Menü"));
	TestEqual(TEXT("Das Menue zaehlt die Oberflaeche weiter"), Welt.Connection->UiRevision, int64(1));
	TestTrue(TEXT("Das Menue ist offen"), Welt.Connection->bPanelOpen);
	TestFalse(TEXT("Bei offenem Menue wird der Klick abgewiesen"), Welt.Klick(true));
	Welt.UI->Toggle(TEXT("menü"));
	TestTrue(TEXT("Derselbe Name schliesst ohne Ruecksicht auf Gross und Klein"), Welt.UI->OpenPanel.IsEmpty());
	// The button is still down from the rejected click, so the panel closes under a held button
	// and the gate has to wait for the release.
	TestFalse(TEXT("Der schliessende Klick erreicht die Welt nicht"), Welt.Offen(true));
	TestFalse(TEXT("Der gehaltene schliessende Klick bewegt nicht"), Welt.Offen(true));
	// Even the frame of the release stays closed; only the press after it counts.
	TestFalse(TEXT("Das Loslassen zaehlt nicht"), Welt.Offen(false));
	TestTrue(TEXT("Der naechste echte Klick geht durch"), Welt.Klick(true));
	TestTrue(TEXT("Halten haelt die Weltaktion offen"), Welt.Offen(true));
	Welt.Klick(false);

	// The panel is closed before and after, so its state alone shows no change. Only the revision,
	// two higher by now, tells the gate that something happened.
	Welt.UI->Toggle(TEXT("Inventar"));
	Welt.UI->Toggle(TEXT("Inventar"));
	TestFalse(TEXT("Oeffnen und Schliessen zwischen zwei Bildern sperrt das naechste"), Welt.Offen(false));
	TestTrue(TEXT("Danach geht der erste Klick durch"), Welt.Klick(true));
	Welt.Klick(false);
	Welt.UI->Toggle(TEXT("Grafik"));
	// Lets the gate take in the opening, so that the closing below is a change of its own.
	Welt.Offen(false);
	Welt.UI->Toggle(TEXT("Grafik"));
	TestFalse(TEXT("Schliessen per Taste sperrt nur das Bild der Aenderung"), Welt.Offen(false));
	TestTrue(TEXT("und der erste spaetere Klick geht durch"), Welt.Klick(true));
	return true;
}

bool FSkarvelPointerGateStuckReleaseTest::RunTest(const FString& /*Parameters*/)
{
	FGateWelt Welt;
	if (!TestTrue(TEXT("Spielmodus, Verbindung und Spieloberflaeche vorhanden"), Welt.IsReady()))
	{
		return false;
	}
	// The button goes down before the menu opens and stays down until after the wait below.
	Welt.Offen(true);
	Welt.UI->Toggle(TEXT("Menü"));
	TestFalse(TEXT("Oeffnen mit gehaltenem Knopf sperrt"), Welt.Offen(true));
	TestFalse(TEXT("Das offene Menue sperrt weiter"), Welt.Offen(true));
	Welt.UI->Toggle(TEXT("Menü"));
	TestFalse(TEXT("Schliessen mit gehaltenem Knopf sperrt"), Welt.Offen(true));
	TestTrue(TEXT("und wartet auf das Loslassen"), Welt.Mode->bMenuReleaseGate);
	// The release is swallowed: the button stays reported down.
	int32 FreiIm = 0;
	// Each frame adds 1/60 s, and 21 / 60 is 0.35. The limit of 30 ends the loop if the gate never
	// opens; FreiIm then stays 0 and the check fails.
	for (int32 Frame = 1; Frame <= 30 && FreiIm == 0; ++Frame)
	{
		Welt.Offen(true);
		if (!Welt.Mode->bMenuReleaseGate)
		{
			FreiIm = Frame;
		}
	}
	TestEqual(TEXT("Nach 0.35 s Bildzeit loest sich die Sperre im 21. Bild"), FreiIm, 21);
	TestTrue(TEXT("Ab dem Bild danach gehen Klicks durch"), Welt.Offen(true));
	Welt.Offen(false);

	Welt.UI->Toggle(TEXT("Menü"));
	// 600 frames are 10 s, far more than the 0.35 s wait. If the time also ran under an open
	// panel, the gate would open here; the press in every seventh frame tries it again and again.
	for (int32 Frame = 0; Frame < 600; ++Frame)
	{
		if (Welt.Offen(Frame % 7 == 0))
		{
			AddError(TEXT("Ein offenes Menue darf keinen Klick durchlassen"));
			// One message is enough; without the break each further frame could add another.
			break;
		}
	}
	TestEqual(TEXT("Bei offenem Menue bleibt die Wartezeit 0"), Welt.Mode->MenuReleaseGateSeconds, 0.0);
	Welt.Offen(false);
	Welt.UI->Toggle(TEXT("Menü"));
	TestFalse(TEXT("Das Bild des Schliessens ist gesperrt"), Welt.Offen(false));
	TestTrue(TEXT("Mit losgelassenem Knopf ist das Bild danach frei"), Welt.Offen(false));

	Welt.Offen(true);
	Welt.UI->Toggle(TEXT("Menü"));
	// Opened and closed under a held button, which leaves no panel open but a gate that waits.
	Welt.UI->Toggle(TEXT("Menü"));
	Welt.Offen(true);
	TestTrue(TEXT("Die Sperre wartet"), Welt.Mode->bMenuReleaseGate);
	bool bNewPress = false;
	// Written out by hand because Offen reports the application as active in every call, and this
	// frame needs the opposite.
	const bool bDown = Welt.Mode->UpdateMouseButton(true, 1, bNewPress);
	Welt.Mode->UpdateClickGate(false, Welt.Connection->UiRevision, false, bDown, Bild);
	TestFalse(TEXT("Fokusverlust loest eine wartende Sperre sofort"), Welt.Mode->bMenuReleaseGate);
	return true;
}
