/*
 * Checks the status texts against small JSON objects built in place, without a world or a server.
 * Helpers create a snapshot with one cooldown or one event, and the test then goes through
 * missing, empty, foreign and valid data. One State object is shared by the area and modifier
 * checks and gains fields along the way, so the order of those checks matters.
 */
#include "Automation/AutomationTest.h"
#include "Json/JsonValue.h"
#include "SkarvelStatus.h"

namespace
{
// The cooldown lines as the HUD builds the potion's.
FString Trankzeile(double Seconds)
{
	// Printing without decimals rounds to whole seconds, so 4.2 becomes "Heiltrank 4 s".
	return Seconds > 0 ? FString::Printf(TEXT("Heiltrank %.0f s"), Seconds) : FString(TEXT("Heiltrank bereit"));
}

FString Ausweichzeile(double Seconds)
{
	return Seconds > 0 ? FString::Printf(TEXT("Ausweichen %.0f s"), Seconds) : FString(TEXT("Ausweichen bereit"));
}

// Nests the seconds as Abklingzeit expects them: an object holding "cooldowns", which holds one
// number under the action's name.
TSharedPtr<FJsonObject> MitAbklingzeit(const TCHAR* Action, double Seconds)
{
	const TSharedPtr<FJsonObject> Cooldowns = MakeShared<FJsonObject>();
	Cooldowns->SetNumberField(Action, Seconds);
	const TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
	Object->SetObjectField(TEXT("cooldowns"), Cooldowns);
	return Object;
}

TSharedPtr<FJsonObject> MitEreignis(const TCHAR* Kind, const TCHAR* Player)
{
	const TSharedPtr<FJsonObject> Event = MakeShared<FJsonObject>();
	Event->SetStringField(TEXT("kind"), Kind);
	// A null Player leaves the field out altogether, which is a different case from an event that
	// belongs to someone else.
	if (Player)
	{
		Event->SetStringField(TEXT("player"), Player);
	}
	const TSharedPtr<FJsonObject> State = MakeShared<FJsonObject>();
	State->SetArrayField(TEXT("events"), {MakeShared<FJsonValueObject>(Event)});
	return State;
}
} // namespace

IMPLEMENT_SIMPLE_AUTOMATION_TEST(
	FSkarvelStatusTest, "Velmora.Status.Anzeigen", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FSkarvelStatusTest::RunTest(const FString& Parameters)
{
	// An empty pointer stands for the time before any snapshot. Randhinweis gets a filled id
	// below, so its empty result comes from the missing state and not from the id.
	const TSharedPtr<FJsonObject> Null;
	TestTrue(TEXT("Gebiet ohne Zustand"), FSkarvelStatus::Gebietszeile(Null).IsEmpty());
	TestTrue(TEXT("Modifikatoren ohne Zustand"), FSkarvelStatus::Modifikatorzeile(Null).IsEmpty());
	TestTrue(TEXT("Randhinweis ohne Zustand"), FSkarvelStatus::Randhinweis(Null, TEXT("a")).IsEmpty());
	TestTrue(TEXT("Kontexthinweis ohne Zustand"), FSkarvelStatus::Kontexthinweis(Null, {}).IsEmpty());

	TestEqual(TEXT("Ohne Abklingzeiten"), FSkarvelStatus::Abklingzeit(MakeShared<FJsonObject>(), TEXT("potion")), 0.0);
	const double Null0 = FSkarvelStatus::Abklingzeit(MitAbklingzeit(TEXT("potion"), 0), TEXT("potion"));
	TestFalse(TEXT("Trank 0"), Null0 > 0);
	TestTrue(TEXT("Trank bereit"), Trankzeile(Null0).Contains(TEXT("bereit")));
	const double Vier = FSkarvelStatus::Abklingzeit(MitAbklingzeit(TEXT("potion"), 4.2), TEXT("potion"));
	TestTrue(TEXT("Trank 4.2"), Vier > 0);
	const FString VierZeile = Trankzeile(Vier);
	// Looking for "4" alone would also accept "4.2", hence the second condition.
	TestTrue(TEXT("Trank ganze Sekunden"), VierZeile.Contains(TEXT("4")) && !VierZeile.Contains(TEXT("4.2")));
	// A cooldown that has already run below zero must read as exactly 0, not as a negative
	// remainder.
	TestEqual(TEXT("Trank negativ"), FSkarvelStatus::Abklingzeit(MitAbklingzeit(TEXT("potion"), -5), TEXT("potion")), 0.0);

	TestTrue(TEXT("Ausweichen ohne Abklingzeiten"),
		Ausweichzeile(FSkarvelStatus::Abklingzeit(MakeShared<FJsonObject>(), TEXT("dodge"))).Contains(TEXT("bereit")));
	const TSharedPtr<FJsonObject> Ausweichen = MitAbklingzeit(TEXT("dodge"), 1.2);
	// Compared with a tolerance because 1.2 has no exact binary form.
	TestEqual(TEXT("Ausweichen 1.2"), FSkarvelStatus::Abklingzeit(Ausweichen, TEXT("dodge")), 1.2, 0.0001);
	TestTrue(TEXT("Ausweichen 1 s"), Ausweichzeile(FSkarvelStatus::Abklingzeit(Ausweichen, TEXT("dodge"))).Contains(TEXT("1 s")));
	// The object has a "cooldowns" entry, but for dodge alone; a running cooldown must not spill
	// over to another action.
	TestEqual(TEXT("Trank neben Ausweichen"), FSkarvelStatus::Abklingzeit(Ausweichen, TEXT("potion")), 0.0);

	const TSharedPtr<FJsonObject> State = MakeShared<FJsonObject>();
	TestTrue(TEXT("Gebiet leer"), FSkarvelStatus::Gebietszeile(State).IsEmpty());
	State->SetStringField(TEXT("dungeon"), TEXT("frost"));
	const FString Frost = FSkarvelStatus::Gebietszeile(State);
	// Has to run before the difficulty is set below, as it proves that the line leaves the
	// difficulty out when the field is missing.
	TestTrue(TEXT("Gebiet frost"), Frost.Contains(TEXT("frost")) && !Frost.Contains(TEXT("Schwierigkeit")));
	State->SetNumberField(TEXT("difficulty"), 7);
	TestTrue(TEXT("Gebiet Schwierigkeit"), FSkarvelStatus::Gebietszeile(State).Contains(TEXT("7")));

	// State already holds a dungeon and a difficulty here, so the empty result is due to the
	// missing "area_modifiers" field alone.
	TestTrue(TEXT("Ohne Modifikatoren"), FSkarvelStatus::Modifikatorzeile(State).IsEmpty());
	State->SetArrayField(TEXT("area_modifiers"), {MakeShared<FJsonValueString>(TEXT("resilient"))});
	TestTrue(TEXT("Modifikator"), FSkarvelStatus::Modifikatorzeile(State).Contains(TEXT("resilient")));
	// Replaces the filled array by an empty one. A field that is present but empty must give no
	// line, just like a missing field.
	State->SetArrayField(TEXT("area_modifiers"), {});
	TestTrue(TEXT("Leere Modifikatoren"), FSkarvelStatus::Modifikatorzeile(State).IsEmpty());

	TestTrue(TEXT("Ohne Ereignisse"), FSkarvelStatus::Randhinweis(MakeShared<FJsonObject>(), TEXT("held")).IsEmpty());
	TestTrue(TEXT("Fremdes Ereignis"),
		FSkarvelStatus::Randhinweis(MitEreignis(TEXT("hurt"), TEXT("anderer")), TEXT("held")).IsEmpty());
	TestTrue(TEXT("Ohne Spieler"), FSkarvelStatus::Randhinweis(MitEreignis(TEXT("hurt"), nullptr), TEXT("held")).IsEmpty());
	TestTrue(TEXT("Schaden"),
		FSkarvelStatus::Randhinweis(MitEreignis(TEXT("hurt"), TEXT("held")), TEXT("held")).Contains(TEXT("Schaden")));
	TestTrue(TEXT("Gefallen"),
		FSkarvelStatus::Randhinweis(MitEreignis(TEXT("death"), TEXT("held")), TEXT("held")).Contains(TEXT("gefallen")));
	// The event belongs to the player, so the empty result shows that an unknown kind produces no
	// hint.
	TestTrue(TEXT("Anderes Ereignis"),
		FSkarvelStatus::Randhinweis(MitEreignis(TEXT("etwas_anderes"), TEXT("held")), TEXT("held")).IsEmpty());
	// The event itself would give a hint; the empty own id is what suppresses it.
	TestTrue(TEXT("Leere eigene Id"), FSkarvelStatus::Randhinweis(MitEreignis(TEXT("hurt"), TEXT("held")), FString()).IsEmpty());

	const FString Leistung = FSkarvelStatus::Leistungszeile(60.f, 16.7f, TEXT("Mittel"));
	TestTrue(TEXT("Leistung mit Stufe"),
		Leistung.Contains(TEXT("60")) && Leistung.Contains(TEXT("16.7")) && Leistung.Contains(TEXT("Mittel")));
	const FString OhneStufe = FSkarvelStatus::Leistungszeile(60.f, 16.7f);
	TestTrue(TEXT("Leistung ohne Stufe"), !OhneStufe.IsEmpty() && !OhneStufe.Contains(TEXT("· ·")));

	// This check and the next each break one condition, a save stamp of 0 or an empty time text,
	// while the other is met. Either one alone must suppress the line.
	TestTrue(TEXT("Ohne Sicherung"), FSkarvelStatus::Speicherstandzeile(0, TEXT("08.10. 07:00")).IsEmpty());
	TestTrue(TEXT("Ohne Zeittext"), FSkarvelStatus::Speicherstandzeile(1, FString()).IsEmpty());
	TestTrue(TEXT("Sicherung"),
		FSkarvelStatus::Speicherstandzeile(1, TEXT("08.10. 07:00")).Equals(TEXT("Zuletzt gesichert: 08.10. 07:00")));
	return true;
}
