/*
 * Drives a chest actor through its states in a temporary world and reads back how far its lid is
 * open. States go in through UpdateState, time passes through explicit world ticks, and LidOpen
 * and the lid's bounds show the result. The order matters: the closed height is measured before
 * the chest is opened.
 */
#include "SkarvelEntityActor.h"

#include "Automation/AutomationTest.h"
#include "Engine/Components/StaticMeshComponent.h"
#include "SkarvelCheckWorld.h"

IMPLEMENT_SIMPLE_AUTOMATION_TEST(
	FSkarvelChestTest, "Velmora.Visual.Chest", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

namespace
{
TSharedPtr<FJsonObject> Truhe(bool bBenutzt)
{
	const TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
	Entry->SetStringField(TEXT("kind"), TEXT("chest"));
	Entry->SetBoolField(TEXT("used"), bBenutzt);
	return Entry;
}

// Takes the bounds at the component's present transform, so the height follows the lid as it
// turns.
double Mittenhoehe(const UStaticMeshComponent* Deckel)
{
	return Deckel->CalcBounds(Deckel->GetComponentTransform()).GetBox().GetCenter().Z;
}
} // namespace

bool FSkarvelChestTest::RunTest(const FString& Parameters)
{
	FSkarvelCheckWorld Welt;
	ASkarvelEntityActor* Kiste = Welt.Spawn<ASkarvelEntityActor>();
	if (!TestNotNull(TEXT("Die Truhe entsteht"), Kiste)) return false;
	Kiste->UpdateState(TEXT("objects"), Truhe(false), FVector::ZeroVector);
	USceneComponent* Scharnier = Kiste->GetChestHinge();
	if (!TestNotNull(TEXT("Truhenmodell besitzt Scharnier"), Scharnier)) return false;
	const UStaticMeshComponent* Deckel = Cast<UStaticMeshComponent>(Scharnier->GetChildComponent(0));
	if (!TestNotNull(TEXT("Deckelmesh vorhanden"), Deckel)) return false;
	const double Geschlossen = Mittenhoehe(Deckel);

	Kiste->UpdateState(TEXT("objects"), Truhe(true), FVector::ZeroVector);
	Welt.World->Tick(0.25f);
	// The lid opens by 2 per second: 0.25 s gives 0.5, and the second tick completes it at 1.
	TestEqual(TEXT("Deckel halb geöffnet nach Viertelsekunde"), Kiste->LidOpen, 0.5f, 1e-8f);
	TestTrue(TEXT("Deckelmitte hebt sich beim Öffnen über geschlossene Lage"), Mittenhoehe(Deckel) > Geschlossen + 10.0);
	TestFalse(TEXT("Geöffnete Truhe verschwindet nicht"), Kiste->IsHidden());
	Welt.World->Tick(0.25f);
	TestEqual(TEXT("Deckel nach halber Sekunde geöffnet"), Kiste->LidOpen, 1.f, 1e-8f);

	ASkarvelEntityActor* Offen = Welt.Spawn<ASkarvelEntityActor>();
	if (!TestNotNull(TEXT("Die zweite Truhe entsteht"), Offen)) return false;
	// Its very first state is already used, so the lid must stand open without a tick.
	Offen->UpdateState(TEXT("objects"), Truhe(true), FVector::ZeroVector);
	TestEqual(TEXT("Geladene offene Truhe spielt Öffnung nicht erneut"), Offen->LidOpen, 1.f, 1e-8f);
	return true;
}
