/*
 * Checks the paths built from an event and one real flight. A single event and its spell are
 * changed step by step, from no projectile to arrow, orb, nova and a broken target, so each step
 * inherits the fields set before it and their order matters. Fliege spawns an actor in its own
 * world and ticks it until it is gone.
 */
#include "SkarvelProjectileActor.h"

#include "Automation/AutomationTest.h"
#include "Engine/Components/StaticMeshComponent.h"
#include "SkarvelCheckWorld.h"

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FSkarvelProjectileTest, "Velmora.Visual.Projectiles",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

namespace
{
TSharedPtr<FJsonValue> Punkt(double A, double B)
{
	return MakeShared<FJsonValueArray>(
		TArray<TSharedPtr<FJsonValue>>{MakeShared<FJsonValueNumber>(A), MakeShared<FJsonValueNumber>(B)});
}

// The expected position is worked out from the path alone. It divides by Duration without a guard,
// which holds because Paths gives out no duration below 0.25.
FVector Ort(const FSkarvelProjectilePath& Pfad, float Alter)
{
	return Pfad.From + (Pfad.To - Pfad.From) * double(FMath::Clamp(Alter / Pfad.Duration, 0.f, 1.f));
}

// Expects an orb path, as an arrow has three shapes instead of four. False means only that no
// actor could be spawned; other failures are recorded in Test.
bool Fliege(FAutomationTestBase& Test, const FSkarvelProjectilePath& Pfad)
{
	FSkarvelCheckWorld Welt;
	ASkarvelProjectileActor* Geschoss = Welt.Spawn<ASkarvelProjectileActor>();
	if (!Test.TestNotNull(TEXT("Das Geschoss entsteht"), Geschoss)) return false;
	Geschoss->Initialize({Pfad}, 0.f);
	TArray<UStaticMeshComponent*> Formen;
	Geschoss->GetComponents(Formen);
	Test.TestEqual(TEXT("Magiekopf und drei Schweifsegmente"), Formen.Num(), 4);
	bool bGeladen = !Formen.IsEmpty();
	for (const UStaticMeshComponent* Form : Formen)
	{
		bGeladen = bGeladen && Form->GetStaticMesh() && Form->GetCollisionEnabled() == ECollisionEnabled::NoCollision;
	}
	Test.TestTrue(TEXT("Geometrie geladen, ohne Spielkollision"), bGeladen);
	Welt.World->Tick(Pfad.Duration / 2);
	// The shapes sit at offsets of their own, so the position compared is that of the head they
	// are attached to.
	const USceneComponent* Kopf = Formen.IsEmpty() ? nullptr : Formen[0]->GetAttachParent();
	Test.TestTrue(TEXT("Actor verschiebt Geschoss während des Flugs"),
		Kopf && Kopf->GetComponentLocation().Equals((Pfad.From + Pfad.To) / 2, 0.01));
	// The world frees a destroyed actor at the end of its frame.
	const TWeakObjectPtr<ASkarvelProjectileActor> Lebt = Geschoss;
	// Half a duration plus a whole one is past the end, so the actor destroys itself in this tick.
	Welt.World->Tick(Pfad.Duration);
	Test.TestFalse(TEXT("Abgeschlossener Effekt wird entfernt"), Lebt.IsValid());
	return true;
}
} // namespace

bool FSkarvelProjectileTest::RunTest(const FString& Parameters)
{
	const TSharedPtr<FJsonObject> Ereignis = MakeShared<FJsonObject>();
	Ereignis->SetStringField(TEXT("kind"), TEXT("combination"));
	Ereignis->SetField(TEXT("from"), Punkt(1, 2));
	Ereignis->SetField(TEXT("pos"), Punkt(11, 2));
	const TSharedPtr<FJsonObject> Zauber = MakeShared<FJsonObject>();
	Ereignis->SetObjectField(TEXT("spell"), Zauber);
	// The spell is still empty here, so the projectile flag is missing.
	TestTrue(TEXT("Nahkampf erzeugt kein Geschoss"), ASkarvelProjectileActor::Paths(Ereignis).IsEmpty());

	Zauber->SetBoolField(TEXT("projectile"), true);
	Zauber->SetStringField(TEXT("skill"), TEXT("arrow"));
	TArray<FSkarvelProjectilePath> Pfade = ASkarvelProjectileActor::Paths(Ereignis);
	if (!TestEqual(TEXT("Ein Pfeil pro gerichtetem Angriff"), Pfade.Num(), 1)) return false;
	TestTrue(TEXT("Bogen als Pfeil erkannt"), Pfade[0].bArrow);
	TestTrue(TEXT("Startpunkt in Unreal-Koordinaten"), Pfade[0].From.Equals(FVector(-200, 100, 90), 1e-4));
	// 1000 cm at full speed would take 0.71 s and is cut to 0.65 s, so 0.325 s is half way.
	TestTrue(TEXT("Halbe Flugzeit liegt auf halbem Weg"), Ort(Pfade[0], 0.325f).Equals(FVector(-200, 600, 90), 0.01));
	TestTrue(TEXT("Kein Überschießen bei verspätetem Frame"), Ort(Pfade[0], 5.f).Equals(FVector(-200, 1100, 90), 1e-4));

	Zauber->SetStringField(TEXT("skill"), TEXT("fire"));
	Zauber->SetStringField(TEXT("color"), TEXT("ff5500"));
	Pfade = ASkarvelProjectileActor::Paths(Ereignis);
	if (!TestEqual(TEXT("Feuer fliegt auf einem Pfad"), Pfade.Num(), 1)) return false;
	TestFalse(TEXT("Feuer verwendet Kugelform"), Pfade[0].bArrow);
	TestTrue(TEXT("Serverfarbe übernommen"), Pfade[0].Color.Equals(FLinearColor(FColor::FromHex(TEXT("ff5500"))), 1e-4f));
	if (!Fliege(*this, Pfade[0])) return false;

	Zauber->SetBoolField(TEXT("nova"), true);
	Zauber->SetNumberField(TEXT("radius"), 4);
	Pfade = ASkarvelProjectileActor::Paths(Ereignis);
	TestEqual(TEXT("Radiale Kombination hat begrenzte zwölf Geschosse"), Pfade.Num(), 12);
	bool bLaenge = !Pfade.IsEmpty();
	for (const FSkarvelProjectilePath& Pfad : Pfade)
	{
		// Radius 4 means 400 cm, which lies between the limits of 35 and 1800 and is not clamped.
		bLaenge = bLaenge && FMath::Abs((Pfad.To - Pfad.From).Size() - 400.0) <= 0.01;
	}
	TestTrue(TEXT("Nova endet auf bestätigtem Radius"), bLaenge);

	Zauber->SetBoolField(TEXT("nova"), false);
	// An empty array is not a pair of numbers, so the point is refused.
	Ereignis->SetArrayField(TEXT("pos"), {});
	TestTrue(TEXT("Fehlender Zielpunkt wird verworfen"), ASkarvelProjectileActor::Paths(Ereignis).IsEmpty());
	return true;
}
