/*
 * Feeds the game mode one mouse frame after another and checks when the button counts as held, as
 * newly pressed, or as stuck. Each frame pairs the engine's view of the button with a physical
 * reading: 1 for pressed, 0 for released, -1 for no reading. All frames go to the same game mode,
 * so the held state and the recovery count carry over and the order of the steps matters.
 */
#include "Automation/AutomationTest.h"
#include "Engine/World.h"
#include "SkarvelPreviewGameMode.h"

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FSkarvelMouseRecoveryTest, "Velmora.Input.MouseRecovery",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

namespace
{
// One frame of the mouse state: whether the button counts as down and as a new press.
struct FFrame
{
	bool bDown = false;
	bool bNewPress = false;
};

// Gathers the return value and the out parameter of UpdateMouseButton in one result, so that a
// check can look at both.
FFrame Frame(ASkarvelPreviewGameMode& Mode, bool bEngineDown, int32 Physical)
{
	FFrame Result;
	Result.bDown = Mode.UpdateMouseButton(bEngineDown, Physical, Result.bNewPress);
	return Result;
}
} // namespace

bool FSkarvelMouseRecoveryTest::RunTest(const FString& /*Parameters*/)
{
	UWorld* World = UWorld::CreateWorld();
	ASkarvelPreviewGameMode* Mode = Cast<ASkarvelPreviewGameMode>(World->SetGameMode(ASkarvelPreviewGameMode::StaticClass()));
	if (!TestNotNull(TEXT("Spielmodus vorhanden"), Mode))
	{
		// The world was created by hand, so this early exit has to destroy it as well.
		World->DestroyWorld();
		return false;
	}

	const FFrame Ruhe = Frame(*Mode, false, 0);
	TestFalse(TEXT("Aus der Ruhe keine Kante"), Ruhe.bDown || Ruhe.bNewPress);
	const FFrame Druck = Frame(*Mode, true, 1);
	TestTrue(TEXT("Ein echter Druck ist ein neuer Druck"), Druck.bDown && Druck.bNewPress);
	const FFrame Halten = Frame(*Mode, true, 1);
	TestTrue(TEXT("Gehalten zaehlt als gedrueckt"), Halten.bDown);
	TestFalse(TEXT("Gehalten ist kein neuer Druck"), Halten.bNewPress);
	const FFrame Los = Frame(*Mode, false, 0);
	TestFalse(TEXT("Nach dem Loslassen ist nichts gehalten"), Los.bDown || Mode->bLeftButtonHeld);
	TestEqual(TEXT("Ohne Klemmen keine Rettung"), Mode->PointerRecoveries, 0);

	// A normal press comes first, because the button must be held before it can get stuck. In the
	// next frame the engine still reports it down while the physical reading is 0.
	Frame(*Mode, true, 1);
	const FFrame Klemmt = Frame(*Mode, true, 0);
	TestFalse(TEXT("Ein klemmender Knopf zaehlt nicht als gedrueckt"), Klemmt.bDown || Mode->bLeftButtonHeld);
	TestEqual(TEXT("Genau eine Rettung"), Mode->PointerRecoveries, 1);
	// The same contradiction continues for two more frames; the count must stay at 1, since it
	// stands for episodes and not for frames.
	Frame(*Mode, true, 0);
	Frame(*Mode, true, 0);
	TestEqual(TEXT("Weiteres Klemmen zaehlt nicht noch einmal"), Mode->PointerRecoveries, 1);
	const FFrame Neu = Frame(*Mode, true, 1);
	TestTrue(TEXT("Der naechste echte Druck ist neu"), Neu.bDown && Neu.bNewPress);
	TestEqual(TEXT("Der neue Druck ist keine Rettung"), Mode->PointerRecoveries, 1);
	// Releases the button, so that the next part starts from rest.
	Frame(*Mode, false, 0);

	// With -1 there is nothing to compare against, so the engine's word has to be enough, and
	// holding must not be taken for a stuck button.
	const FFrame Blind = Frame(*Mode, true, -1);
	TestTrue(TEXT("Ohne Gegenprobe folgt der Zustand der Engine"), Blind.bDown && Blind.bNewPress);
	const FFrame BlindGehalten = Frame(*Mode, true, -1);
	TestTrue(TEXT("Ohne Gegenprobe bleibt der Knopf gedrueckt"), BlindGehalten.bDown);
	TestFalse(TEXT("Ohne Gegenprobe wird Halten nicht in jedem Bild ein neuer Druck"), BlindGehalten.bNewPress);
	TestEqual(TEXT("Ohne Gegenprobe keine Rettung"), Mode->PointerRecoveries, 1);

	Frame(*Mode, false, 0);
	Frame(*Mode, true, 1);
	// The engine reports the release while the physical reading is gone. That must end the hold,
	// otherwise the following press would not count as new.
	Frame(*Mode, false, -1);
	const FFrame NachFokus = Frame(*Mode, true, -1);
	TestTrue(TEXT("Nach Fokusverlust beginnt ein sauberer Druck"), NachFokus.bDown && NachFokus.bNewPress);
	// The physical reading returns and agrees with the engine, so the press simply goes on: still
	// down, not new, and the recovery count stays at 1.
	const FFrame FokusZurueck = Frame(*Mode, true, 1);
	TestTrue(TEXT("Mit Fokus zurueck klemmt nichts"), FokusZurueck.bDown && !FokusZurueck.bNewPress);
	TestEqual(TEXT("Auch dabei keine Rettung"), Mode->PointerRecoveries, 1);

	World->DestroyWorld();
	return true;
}
