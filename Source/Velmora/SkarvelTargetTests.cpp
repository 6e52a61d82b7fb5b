/*
 * Checks three things: when a selection survives or is dropped, how weapon range turns into reach
 * and label text, and which way a figure faces after an attack. The first two tests feed
 * hand-built JSON objects to the target and reach logic, while the third spawns an actor in a
 * temporary world. The selection test is one running sequence: its steps share State, Self and
 * Target, so their order matters.
 */
#include "Automation/AutomationTest.h"
#include "Engine/World.h"
#include "Json/JsonValue.h"
#include "SkarvelEntityActor.h"
#include "SkarvelTarget.h"

#include <cmath>
#include <limits>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FSkarvelTargetSelectionTest, "Velmora.Input.TargetSelection",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FSkarvelReachPreviewTest, "Velmora.Hud.ReachPreview",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FSkarvelAttackFacingTest, "Velmora.Input.AttackFacing",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

namespace
{
TSharedPtr<FJsonObject> Gegner(const FString& Id, bool bDead)
{
	TSharedPtr<FJsonObject> Enemy = MakeShared<FJsonObject>();
	Enemy->SetStringField(TEXT("id"), Id);
	Enemy->SetBoolField(TEXT("dead"), bDead);
	return Enemy;
}

// Replaces the whole enemy list. The values wrap the same objects rather than copies, so a test
// can later change an enemy through the state.
void SetzeGegner(const TSharedPtr<FJsonObject>& State, const TArray<TSharedPtr<FJsonObject>>& Enemies)
{
	TArray<TSharedPtr<FJsonValue>> Values;
	for (const TSharedPtr<FJsonObject>& Enemy : Enemies) Values.Add(MakeShared<FJsonValueObject>(Enemy));
	State->SetArrayField(TEXT("enemies"), Values);
}

TSharedPtr<FJsonObject> Angriff(double Range)
{
	TSharedPtr<FJsonObject> Attack = MakeShared<FJsonObject>();
	Attack->SetNumberField(TEXT("range"), Range);
	return Attack;
}
} // namespace

bool FSkarvelTargetSelectionTest::RunTest(const FString& /*Parameters*/)
{
	TSharedPtr<FJsonObject> State = MakeShared<FJsonObject>();
	State->SetStringField(TEXT("dungeon"), TEXT("ash"));
	State->SetNumberField(TEXT("run"), 1);
	SetzeGegner(State, {Gegner(TEXT("7"), false)});
	TSharedPtr<FJsonObject> Self = MakeShared<FJsonObject>();
	// The state shares this object, so setting dead on Self further down is seen by Refresh.
	State->SetObjectField(TEXT("self"), Self);

	FSkarvelTarget Target;
	// This first call only records region ash and run 1. Without it the id set next would be
	// dropped as belonging to another run.
	Target.Refresh(State, true);
	Target.Id = TEXT("7");
	Target.Refresh(State, true);
	TestEqual(TEXT("Die Auswahl bleibt, solange sich nur die Maus bewegt"), Target.Id, TEXT("7"));

	State->GetArrayField(TEXT("enemies"))[0]->AsObject()->SetBoolField(TEXT("dead"), true);
	Target.Refresh(State, true);
	TestTrue(TEXT("Ein toter Gegner faellt aus der Auswahl"), Target.Id.IsEmpty());

	// The enemy is revived first, so the new run number is the only reason left to drop the id.
	State->GetArrayField(TEXT("enemies"))[0]->AsObject()->SetBoolField(TEXT("dead"), false);
	Target.Id = TEXT("7");
	State->SetNumberField(TEXT("run"), 2);
	Target.Refresh(State, true);
	TestTrue(TEXT("Ein neuer Lauf uebernimmt die Auswahl nicht"), Target.Id.IsEmpty());

	// Refresh emptied the id, so each step sets it again. Run 2 is already recorded by now, which
	// leaves the player's own death as the sole cause.
	Target.Id = TEXT("7");
	Self->SetBoolField(TEXT("dead"), true);
	Target.Refresh(State, true);
	TestTrue(TEXT("Der eigene Tod leert die Auswahl"), Target.Id.IsEmpty());

	Self->SetBoolField(TEXT("dead"), false);
	Target.Id = TEXT("7");
	Target.Refresh(State, false);
	TestTrue(TEXT("Ohne Verbindung gibt es keine Auswahl"), Target.Id.IsEmpty());

	// The call without a connection still recorded region and run, so here only the empty enemy
	// list can clear the id.
	Target.Id = TEXT("7");
	SetzeGegner(State, {});
	Target.Refresh(State, true);
	TestTrue(TEXT("Ohne Gegner gibt es keine Auswahl"), Target.Id.IsEmpty());

	Target.Id = TEXT("7");
	Target.Refresh(nullptr, true);
	TestTrue(TEXT("Ohne Zustand gibt es keine Auswahl"), Target.Id.IsEmpty());
	return true;
}

bool FSkarvelReachPreviewTest::RunTest(const FString& /*Parameters*/)
{
	using FReach = FSkarvelReachPreview;
	const TSharedPtr<FJsonObject> OhneWeite = MakeShared<FJsonObject>();
	TestTrue(TEXT("Ohne Reichweite ist nichts zu beurteilen"), FReach::State(OhneWeite, 1.0) == ESkarvelReach::None);
	TestFalse(TEXT("Ohne Reichweite hat der Angriff keine"), FReach::HasRange(OhneWeite));
	const double Nan = std::numeric_limits<double>::quiet_NaN();
	const double Inf = std::numeric_limits<double>::infinity();
	// Zero and -2 fail the positive check, infinity and NaN the finite one.
	for (const double Bad : {0.0, -2.0, Inf, Nan})
	{
		TestFalse(FString::Printf(TEXT("Reichweite %g zaehlt nicht"), Bad), FReach::HasRange(Angriff(Bad)));
	}

	const TSharedPtr<FJsonObject> Nah = Angriff(2.4);
	TestFalse(TEXT("2.4 Felder sind Nahkampf"), FReach::IsRanged(Nah));
	TestTrue(TEXT("1 Feld liegt in Reichweite"), FReach::State(Nah, 1.0) == ESkarvelReach::InReach);
	// 2.4 + 0.15 rounds to the same double as 2.55, so this holds only while the comparison in
	// State includes equality. The next check, 2.56, lies just past that limit.
	TestTrue(TEXT("2.55 Felder liegen genau auf der Toleranz"), FReach::State(Nah, 2.55) == ESkarvelReach::InReach);
	TestTrue(TEXT("2.56 Felder sind zu weit"), FReach::State(Nah, 2.56) == ESkarvelReach::OutOfReach);
	TestTrue(TEXT("9 Felder sind zu weit"), FReach::State(Nah, 9.0) == ESkarvelReach::OutOfReach);

	TestFalse(TEXT("Ein frischer Angriff ohne Reichweite schiesst nicht"), FReach::IsRanged(MakeShared<FJsonObject>()));
	// RangedFields itself already counts as ranged; 3.99 below does not.
	TestTrue(TEXT("4 Felder schiessen"), FReach::IsRanged(Angriff(4.0)));
	TestFalse(TEXT("3.99 Felder sind Nahkampf"), FReach::IsRanged(Angriff(3.99)));
	TestTrue(TEXT("12 Felder reichen 12 Felder weit"), FReach::State(Angriff(12), 12.0) == ESkarvelReach::InReach);
	TestTrue(TEXT("aber nicht 13"), FReach::State(Angriff(12), 13.0) == ESkarvelReach::OutOfReach);

	TestEqual(TEXT("100 cm sind ein Feld"), FReach::DistanceFields(100), 1.0);
	// The sign is dropped: |-250| / 100 = 2.5.
	TestEqual(TEXT("-250 cm sind 2.5 Felder"), FReach::DistanceFields(-250), 2.5);
	TestEqual(TEXT("Ein ungueltiger Abstand ist 0"), FReach::DistanceFields(Nan), 0.0);

	TestEqual(TEXT("Nahkampf in Reichweite"), FReach::Label(ESkarvelReach::InReach, false), TEXT("in Reichweite"));
	TestEqual(TEXT("Fernkampf in Reichweite"), FReach::Label(ESkarvelReach::InReach, true), TEXT("in Schussreichweite"));
	TestEqual(TEXT("Nahkampf zu weit"), FReach::Label(ESkarvelReach::OutOfReach, false), TEXT("zu weit · läuft hin"));
	TestEqual(
		TEXT("Fernkampf zu weit"), FReach::Label(ESkarvelReach::OutOfReach, true), TEXT("zu weit · schießt in Zeigerichtung"));
	TestEqual(TEXT("Kein Angriff"), FReach::Label(ESkarvelReach::None, false), TEXT("kein Angriff bereit"));
	// Without a usable attack the ranged flag must make no difference to the text.
	TestEqual(TEXT("Kein Angriff, auch im Fernkampf"), FReach::Label(ESkarvelReach::None, true), TEXT("kein Angriff bereit"));
	return true;
}

// Expects the yaw to follow the line from the given start to the given target, to survive a tick,
// and to stay put when both points coincide. Once the world exists, each way out has to destroy
// it.
bool FSkarvelAttackFacingTest::RunTest(const FString& /*Parameters*/)
{
	UWorld* World = UWorld::CreateWorld();
	if (!World)
	{
		AddError(FString::Printf(TEXT("Expected '%s' to be not null."), TEXT("Die Welt wurde erzeugt")));
		return false;
	}
	World->BeginPlay();
	ASkarvelEntityActor* Actor = World->SpawnActor<ASkarvelEntityActor>();
	if (!Actor)
	{
		AddError(FString::Printf(TEXT("Expected '%s' to be not null."), TEXT("Die Figur wurde erzeugt")));
		World->DestroyWorld();
		return false;
	}
	// Placed away from the start point so the two readings differ: start to target gives a yaw of
	// 90, while from the actor's own place at x = 300 it would be about 161.6.
	Actor->SetActorLocation(FVector(300, 0, 0));
	Actor->PlayAttackAt(FVector(0, 0, 0), FVector(0, 100, 0));
	TestEqual(TEXT("Der Angriff schaut von Start zu Ziel, nicht vom eigenen Ort"), Actor->GetActorRotation().Yaw, 90.0, 1e-8);
	Actor->Tick(0.02f);
	TestEqual(TEXT("Die Bewegung ueberschreibt die Blickrichtung nicht"), Actor->GetActorRotation().Yaw, 90.0, 1e-8);
	// Start and target are equal, so there is no direction to derive and the earlier 90 must
	// remain.
	Actor->PlayAttackAt(FVector(0, 0, 0), FVector(0, 0, 0));
	TestEqual(TEXT("Ein Angriff ohne Richtung behaelt sie"), Actor->GetActorRotation().Yaw, 90.0, 1e-8);
	Actor->PlayAttackAt(FVector(0, 0, 0), FVector(-100, 0, 0));
	// 180 and -180 are the same facing, so only the absolute value is compared.
	TestEqual(TEXT("Der naechste Angriff darf umdrehen"), std::abs(Actor->GetActorRotation().Yaw), 180.0, 1e-8);
	World->DestroyWorld();
	return true;
}
