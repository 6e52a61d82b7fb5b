/*
 * Checks that the armour components on an entity actor follow the "armor" list of its state. One
 * actor goes through a series of updates, so each step starts from what the one before left behind
 * and the order matters. The checks cover adding, removing, an unknown kind, an unchanged list and
 * a missing one.
 */
#include "SkarvelEntityActor.h"

#include "Automation/AutomationTest.h"
#include "Engine/Components/StaticMeshComponent.h"
#include "SkarvelCheckWorld.h"

IMPLEMENT_SIMPLE_AUTOMATION_TEST(
	FSkarvelArmorTest, "Velmora.Visual.Ruestung", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

namespace
{
using FListe = TArray<TSharedPtr<FJsonValue>>;

TSharedPtr<FJsonValue> Teil(const TCHAR* Slot, const TCHAR* Kind, const TCHAR* Rarity)
{
	const TSharedPtr<FJsonObject> Piece = MakeShared<FJsonObject>();
	Piece->SetStringField(TEXT("slot"), Slot);
	Piece->SetStringField(TEXT("kind"), Kind);
	Piece->SetStringField(TEXT("rarity"), Rarity);
	return MakeShared<FJsonValueObject>(Piece);
}

// A warrior with a sword; without a list the appearance has no "armor" at all.
TSharedPtr<FJsonObject> HeldMit(const FListe* Liste)
{
	const TSharedPtr<FJsonObject> Appearance = MakeShared<FJsonObject>();
	Appearance->SetStringField(TEXT("hand_r"), TEXT("sword"));
	Appearance->SetStringField(TEXT("hand_l"), TEXT(""));
	if (Liste) Appearance->SetArrayField(TEXT("armor"), *Liste);
	const TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
	Entry->SetStringField(TEXT("hero"), TEXT("warrior"));
	Entry->SetObjectField(TEXT("appearance"), Appearance);
	return Entry;
}
} // namespace

bool FSkarvelArmorTest::RunTest(const FString& Parameters)
{
	FSkarvelCheckWorld Welt;
	ASkarvelEntityActor* Held = Welt.Spawn<ASkarvelEntityActor>();
	if (!TestNotNull(TEXT("Der Held entsteht"), Held)) return false;
	const auto Tragen = [Held](const FListe* Liste) { Held->UpdateState(TEXT("players"), HeldMit(Liste), FVector::ZeroVector); };

	Tragen(nullptr);
	TestEqual(TEXT("Ohne Rüstungsliste steht kein Teil am Helden"), Held->ArmorPieces.Num(), 0);

	const FListe Zwei = {Teil(TEXT("torso"), TEXT("torso"), TEXT("rare")), Teil(TEXT("gloves"), TEXT("gloves"), TEXT("magic"))};
	Tragen(&Zwei);
	TestEqual(TEXT("Zwei Teile ergeben zwei Komponenten"), Held->ArmorPieces.Num(), 2);
	const UStaticMeshComponent* Brust = Held->ArmorPieces.FindRef(TEXT("torso"));
	// Stops here on null, because the next checks dereference Brust. The pointer is also kept to
	// show later that the same component survives.
	if (!TestNotNull(TEXT("Der Brustschutz ist da"), Brust)) return false;
	TestNotNull(TEXT("Der Brustschutz haengt am Körper"), Brust->GetAttachParent());
	TestNotNull(TEXT("Der Brustschutz hat eine Form"), Brust->GetStaticMesh());
	TestTrue(TEXT("Die Rüstung bewegt die Figur nicht"), Held->GetActorLocation().IsNearlyZero());

	const FListe Eins = {Teil(TEXT("torso"), TEXT("torso"), TEXT("rare"))};
	Tragen(&Eins);
	TestEqual(TEXT("Ein abgelegtes Teil verschwindet"), Held->ArmorPieces.Num(), 1);
	// Comparing pointers tells a kept component from one rebuilt under the same slot, which a
	// count of 1 would not.
	TestTrue(TEXT("Das getragene Teil bleibt"), Held->ArmorPieces.FindRef(TEXT("torso")) == Brust);

	// This list also leaves out the torso, so a count of 0 shows both that the old piece is gone
	// and that the helm added nothing.
	const FListe Helm = {Teil(TEXT("helm"), TEXT("helm"), TEXT("legendary"))};
	Tragen(&Helm);
	TestEqual(TEXT("Eine unbekannte Art erzeugt keine Form"), Held->ArmorPieces.Num(), 0);

	// The helm step emptied the map, so the torso is built anew here and Brust no longer serves
	// for comparison.
	Tragen(&Eins);
	const UStaticMeshComponent* Erstes = Held->ArmorPieces.FindRef(TEXT("torso"));
	Tragen(&Eins);
	// Erstes is tested too, since two failed lookups would be equal as null pointers.
	TestTrue(TEXT("Gleiche Ausrüstung baut nicht neu auf"), Erstes && Held->ArmorPieces.FindRef(TEXT("torso")) == Erstes);

	// Here the "armor" field is absent altogether, which is not the same input as an empty list.
	Tragen(nullptr);
	TestEqual(TEXT("Eine weggenommene Liste lässt nichts stehen"), Held->ArmorPieces.Num(), 0);
	return true;
}
