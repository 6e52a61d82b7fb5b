/*
 * Checks that an entity actor takes its kind from the first state it receives and keeps it, and
 * that its far distance is a usable threshold. The updates of the first actor build on one
 * another, so their order matters: "goblin" binds, a second "goblin" is accepted, and "hellhound"
 * must then change nothing. The second actor shows that the binding belongs to each actor.
 */
#include "SkarvelEntityActor.h"

#include "Automation/AutomationTest.h"
#include "SkarvelCheckWorld.h"

#include <cmath>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FSkarvelImportChainTest, "Velmora.Visual.Importkette",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

namespace
{
// An enemy entry as the snapshot carries it.
TSharedPtr<FJsonObject> Zustand(const TCHAR* Kind)
{
	const TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
	Entry->SetArrayField(TEXT("pos"), {MakeShared<FJsonValueNumber>(0), MakeShared<FJsonValueNumber>(0)});
	Entry->SetStringField(TEXT("kind"), Kind);
	return Entry;
}
} // namespace

bool FSkarvelImportChainTest::RunTest(const FString& Parameters)
{
	FSkarvelCheckWorld Welt;
	ASkarvelEntityActor* Erster = Welt.Spawn<ASkarvelEntityActor>();
	ASkarvelEntityActor* Zweiter = Welt.Spawn<ASkarvelEntityActor>();
	// Both pointers are used below, so a failed spawn has to end the test here.
	if (!TestNotNull(TEXT("131 die Figuren entstehen"), Erster) || !TestNotNull(TEXT("131 auch die zweite"), Zweiter))
	{
		return false;
	}

	Erster->UpdateState(TEXT("enemies"), Zustand(TEXT("goblin")), FVector(0, 0, 0));
	TestTrue(TEXT("131 der erste Zustand legt die Art fest"), Erster->BoundType.Equals(TEXT("goblin")));
	TestTrue(TEXT("131 die Art ist danach festgelegt"), Erster->bTypeBound);
	Erster->UpdateState(TEXT("enemies"), Zustand(TEXT("goblin")), FVector(10, 0, 0));
	TestTrue(TEXT("131 derselbe Gegenstand wird angenommen"), Erster->bTypeBound);
	// The position changes along with the kind, but only the kind is checked; what happens to the
	// position is left open.
	Erster->UpdateState(TEXT("enemies"), Zustand(TEXT("hellhound")), FVector(20, 0, 0));
	TestTrue(TEXT("131 eine fremde Art aendert nichts"), Erster->BoundType.Equals(TEXT("goblin")));
	// The kind refused above is accepted here, because this actor has not been bound yet.
	Zweiter->UpdateState(TEXT("enemies"), Zustand(TEXT("hellhound")), FVector(0, 0, 0));
	TestTrue(TEXT("131 eine eigene Kennung darf eine eigene Art haben"), Zweiter->BoundType.Equals(TEXT("hellhound")));

	constexpr double Schwelle = ASkarvelEntityActor::FarDistance;
	TestTrue(TEXT("127 die Schwelle liegt im sichtbaren Bereich"), Schwelle > 0);
	TestTrue(TEXT("127 die Schwelle ist nicht unendlich fern"), std::isfinite(Schwelle));
	// The threshold has to lie above the moving distance and below 25600, both exclusive.
	TestTrue(TEXT("127 die Schwelle liegt zwischen Nah und Fern"),
		Schwelle > ASkarvelEntityActor::MovingDistance && Schwelle < 25600.0);
	return true;
}
