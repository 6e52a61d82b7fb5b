/*
 * Checks the loot flight twice: first as plain arithmetic through the static functions, then on a
 * spawned actor that is fed JSON entries and world ticks. The actor part is one sequence in which
 * each step relies on the Remaining left by the one before. It covers building, a late entry, and
 * resting at the landing point.
 */
#include "SkarvelLootActor.h"

#include "Automation/AutomationTest.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"
#include "SkarvelCheckWorld.h"

IMPLEMENT_SIMPLE_AUTOMATION_TEST(
	FSkarvelLootTest, "Velmora.Visual.Loot", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

namespace
{
constexpr double Toleranz = 1e-4;

// Rest becomes the entry's remaining time. The kind "skill" has no weapon path, so the model uses
// the cone. The landing point [1, 0] becomes (0, 100, 18) in world centimetres.
TSharedPtr<FJsonObject> Eintrag(double Rest)
{
	TSharedPtr<FJsonObject> Objekt;
	FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString::Printf(
									 TEXT(R"({"item": {"kind": "skill", "rarity": "magic"}, "from": [0, 0], "pos": [1, 0],
		"flight": 0.5, "remaining": %g})"),
									 Rest)),
		Objekt);
	return Objekt;
}

void PruefeFlug(FAutomationTestBase& Test)
{
	const FVector Start(0, 0, 65);
	const FVector Ende(100, 0, 18);
	Test.TestTrue(
		TEXT("Flug beginnt an Truhe"), ASkarvelLootActor::FlightPosition(Start, Ende, 1.5f, 0.5f).Equals(Start, Toleranz));
	// Halfway through the flight the height is 41.5 + 140 = 181.5, well above the starting 65.
	Test.TestTrue(
		TEXT("Flug hebt Beute über Ausgangspunkt"), ASkarvelLootActor::FlightPosition(Start, Ende, 1.25f, 0.5f).Z > 165.0);
	Test.TestTrue(
		TEXT("Nach halber Sekunde am Boden"), ASkarvelLootActor::FlightPosition(Start, Ende, 1.0f, 0.5f).Equals(Ende, Toleranz));
	Test.TestTrue(TEXT("Wartende volle Tasche bewegt Bodenbeute nicht"),
		ASkarvelLootActor::FlightPosition(Start, Ende, 0.f, 0.5f).Equals(Ende, Toleranz));
	Test.TestFalse(TEXT("Selten und legendär haben getrennte Farben"),
		ASkarvelLootActor::RarityColor(TEXT("rare")) == ASkarvelLootActor::RarityColor(TEXT("legendary")));
}
} // namespace

bool FSkarvelLootTest::RunTest(const FString& Parameters)
{
	PruefeFlug(*this);

	FSkarvelCheckWorld Welt;
	ASkarvelLootActor* Beute = Welt.Spawn<ASkarvelLootActor>();
	if (!TestNotNull(TEXT("Die Beute entsteht"), Beute)) return false;
	Beute->UpdateDrop(Eintrag(1.5));
	TestTrue(TEXT("Beutemodell aufgebaut"), Beute->bBuilt);
	Welt.World->Tick(0.25f);
	const FVector Vorher = Beute->GetActorLocation();
	// The tick has brought Remaining from 1.5 to 1.25. An entry saying 1.4 is older than that, so
	// the actor must not move.
	Beute->UpdateDrop(Eintrag(1.4));
	TestTrue(TEXT("Verzögerter Snapshot spult Flug nicht zurück"), Beute->GetActorLocation().Equals(Vorher, Toleranz));
	// Two seconds use up the remaining 1.25, so the countdown reaches zero; the actor must still
	// exist and lie at its landing point.
	Welt.World->Tick(2.f);
	TestFalse(TEXT("Client nimmt nicht selbstständig auf"), Beute->IsActorBeingDestroyed());
	TestTrue(TEXT("Serverwartezeit endet in Bodenposition"), Beute->GetActorLocation().Equals(FVector(0, 100, 18), Toleranz));
	return true;
}
