/*
 * Checks which attack events may animate an enemy, by kind, age and named enemy. One event from
 * second 10 is changed step by step between the checks, so their order matters.
 */
#include "SkarvelEnemyAttack.h"

#include "Automation/AutomationTest.h"

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FSkarvelEnemyAttackTest, "Velmora.Visual.EnemyAttack",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FSkarvelEnemyAttackTest::RunTest(const FString& Parameters)
{
	const TSharedPtr<FJsonObject> Ereignis = MakeShared<FJsonObject>();
	Ereignis->SetStringField(TEXT("kind"), TEXT("enemy_attack"));
	Ereignis->SetStringField(TEXT("enemy"), TEXT("17"));
	Ereignis->SetNumberField(TEXT("time"), 10);

	TestTrue(TEXT("Serverangriff adressiert Gegner statt Spieler"),
		SkarvelEnemyAttack::ActorKey(Ereignis, 10.1).Equals(TEXT("enemies:17"), ESearchCase::CaseSensitive));
	TestTrue(TEXT("Alte Ereignisse nach Wiederbeitritt nicht abspielen"), SkarvelEnemyAttack::ActorKey(Ereignis, 11).IsEmpty());
	TestTrue(TEXT("Zukünftige Ereignisse abweisen"), SkarvelEnemyAttack::ActorKey(Ereignis, 9).IsEmpty());
	// The time window is half open: an age of 0.1 s still plays, an age of exactly 0.65 s does
	// not.
	TestTrue(TEXT("Nach genau 0,65 s ist der Angriff vorbei"), SkarvelEnemyAttack::ActorKey(Ereignis, 10.65).IsEmpty());

	Ereignis->SetStringField(TEXT("kind"), TEXT("cast"));
	TestTrue(TEXT("Spielerzauber bleibt eigener Pfad"), SkarvelEnemyAttack::ActorKey(Ereignis, 10).IsEmpty());

	// The kind is set back first, so that the empty enemy is the sole reason left for an empty
	// key.
	Ereignis->SetStringField(TEXT("kind"), TEXT("enemy_attack"));
	Ereignis->SetStringField(TEXT("enemy"), TEXT(""));
	TestTrue(TEXT("Fehlender Gegner wird nicht adressiert"), SkarvelEnemyAttack::ActorKey(Ereignis, 10).IsEmpty());

	TestTrue(TEXT("Fehlendes Ereignis abweisen"), SkarvelEnemyAttack::ActorKey(nullptr, 10).IsEmpty());
	return true;
}
