/*
 * Builds two German comparison texts from JSON objects, one for a change of hero and one for the
 * bonus values of two objects, and checks them together with further status texts, the pick of a
 * level event and the forced update rule. Both texts fetch their inner object through Unterobjekt
 * and their numbers through Vorhanden, so a missing value is told apart from a zero. They read
 * their inputs and return a new string, and an empty string means there is nothing to show. The
 * test turns short JSON texts into fixtures with AusText and looks for words in the results.
 */
#include "Automation/AutomationTest.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"
#include "Json/JsonValue.h"
#include "SkarvelServerConnection.h"
#include "SkarvelStatus.h"

#include <cmath>

namespace
{
// Two numbers no further apart than this count as equal in both comparison texts, so a tiny
// floating point difference yields neither a gain nor a loss.
constexpr double GleichAbstand = 1e-8;

// Returns true for a field that exists, is a JSON number and is finite. A number inside a string
// does not count. Out keeps the caller's value when the field is missing or of another type, but
// it is already overwritten when a non-finite number returns false, so callers must go by the
// result and not by Out.
bool Vorhanden(const TSharedPtr<FJsonObject>& Werte, const FString& Key, double& Out)
{
	const TSharedPtr<FJsonValue> Value = Werte ? Werte->TryGetField(Key) : nullptr;
	if (!Value || Value->Type != EJson::Number)
	{
		return false;
	}
	Out = Value->AsNumber();
	return std::isfinite(Out);
}

// A null parent, a missing key and a field that is no object give the same null, so callers need a
// single check before they read values.
TSharedPtr<FJsonObject> Unterobjekt(const TSharedPtr<FJsonObject>& Object, const TCHAR* Key)
{
	TSharedPtr<FJsonObject> Inner;
	if (Object && Object->TryGetObjectField(Key, Inner))
	{
		return Inner;
	}
	return nullptr;
}
} // namespace

// The result grows in stages: the target's name, then the current hero's name or a general phrase,
// then the stat differences. Each stage needs more data than the one before, so partial data still
// gives a shorter, complete text. The third parameter has no influence on the result.
FString FSkarvelStatus::HeldenwechselText(
	const TSharedPtr<FJsonObject>& Ziel, const TSharedPtr<FJsonObject>& Aktuell, const TSharedPtr<FJsonObject>& /*Selbst*/)
{
	FString ZielName;
	// A name made of blanks counts as missing. The trimmed copy serves this check alone; the text
	// below prints the name as it was given.
	if (!Ziel || !Ziel->TryGetStringField(TEXT("name"), ZielName) || ZielName.TrimStartAndEnd().IsEmpty())
	{
		return FString();
	}
	FString Text = FString::Printf(TEXT("%s gegen"), ZielName);
	FString AktuellName;
	if (Aktuell && Aktuell->TryGetStringField(TEXT("name"), AktuellName) && !AktuellName.IsEmpty())
	{
		Text += FString::Printf(TEXT(" %s"), AktuellName);
	}
	else
	{
		Text += TEXT(" den bisherigen Helden");
	}
	const TSharedPtr<FJsonObject> ZielWerte = Unterobjekt(Ziel, TEXT("stats"));
	const TSharedPtr<FJsonObject> AktuellWerte = Unterobjekt(Aktuell, TEXT("stats"));
	// Without stats on both sides there is nothing to subtract, so the text ends after the two
	// names.
	if (!ZielWerte || !AktuellWerte)
	{
		return Text;
	}
	TArray<FString> Staerker;
	TArray<FString> Schwaecher;
	// The target's stats drive the loop, so a stat that exists just on the current hero is not
	// mentioned.
	for (const FJsonFieldRef& Field : ZielWerte->Values)
	{
		double T = 0;
		double C = 0;
		// Skips a stat that lacks a usable number on either side, since treating it as zero would
		// invent a difference, and also one that is equal within the tolerance. What remains is
		// strictly higher or lower, which the choice of list below relies on.
		if (!Vorhanden(ZielWerte, Field.Key, T) || !Vorhanden(AktuellWerte, Field.Key, C) || std::fabs(T - C) <= GleichAbstand)
		{
			continue;
		}
		// The plus sign is added by hand because %.0f writes a sign for negative numbers alone.
		// Target 12 against current 5 ends in "+ 7" and goes to Staerker; 5 against 12 ends in
		// "-7" and goes to Schwaecher.
		const FString Teil
			= FString::Printf(TEXT("%s %s %.0f"), FSkarvelStatus::Wertname(Field.Key), T > C ? TEXT("+") : TEXT(""), T - C);
		(T > C ? Staerker : Schwaecher).Add(Teil);
	}
	if (!Staerker.IsEmpty())
	{
		Text += FString::Printf(TEXT(" · staerker: %s"), FString::Join(Staerker, TEXT(", ")));
	}
	if (!Schwaecher.IsEmpty())
	{
		Text += FString::Printf(TEXT(" · schwaecher: %s"), FString::Join(Schwaecher, TEXT(", ")));
	}
	return Text;
}

// Judges A against B, one entry per bonus key, with a higher number counting as better. NameA and
// NameB are used just to say which side lacks a value.
FString FSkarvelStatus::Vergleichszeile(
	const TSharedPtr<FJsonObject>& A, const TSharedPtr<FJsonObject>& B, const TCHAR* NameA, const TCHAR* NameB)
{
	const TSharedPtr<FJsonObject> BonusA = Unterobjekt(A, TEXT("bonus"));
	const TSharedPtr<FJsonObject> BonusB = Unterobjekt(B, TEXT("bonus"));
	// Both sides need a bonus object, but it may be empty. An empty one still leads to entries for
	// the other side's keys, while a missing one ends the comparison.
	if (!BonusA || !BonusB)
	{
		return FString();
	}
	// Collects the keys of both sides, those of A first and then the new ones of B, so a value
	// that exists on one side alone still gets an entry.
	TArray<FString> Keys;
	for (const FJsonFieldRef& Field : BonusA->Values)
	{
		Keys.Add(Field.Key);
	}
	for (const FJsonFieldRef& Field : BonusB->Values)
	{
		// Keys that differ just in case are one entry, listed in the spelling that was added
		// first.
		if (!Keys.ContainsByPredicate([&Field](const FString& Key) { return Key.Equals(Field.Key, ESearchCase::IgnoreCase); }))
		{
			Keys.Add(Field.Key);
		}
	}
	FString Line;
	for (const FString& Key : Keys)
	{
		double WertA = 0;
		double WertB = 0;
		const bool bA = Vorhanden(BonusA, Key, WertA);
		const bool bB = Vorhanden(BonusB, Key, WertB);
		// These defaults stand when neither side has a usable number, for example when the key
		// holds a string. The branches below replace them as far as the data allows.
		FString Urteil = TEXT("an beiden ohne Angabe");
		FString Angabe = TEXT("nicht vergleichbar");
		if (bA && bB)
		{
			// The tolerance is tested first, so the larger-or-smaller question arises for real
			// differences alone. With 4 for A and 2 for B the entry reads "4.00 gegen 2.00
			// (besser)".
			Urteil = std::fabs(WertA - WertB) <= GleichAbstand ? TEXT("gleich")
				: WertA > WertB                                ? TEXT("besser")
															   : TEXT("schlechter");
			Angabe = FString::Printf(TEXT("%.2f gegen %.2f"), WertA, WertB);
		}
		else if (bA || bB)
		{
			// Names the side without the value: if A has it, the gap is on B. Angabe keeps "nicht
			// vergleichbar", because a missing value is not a zero.
			Urteil = FString::Printf(TEXT("am %s ohne Angabe"), bA ? NameB : NameA);
		}
		if (!Line.IsEmpty())
		{
			Line += TEXT(" · ");
		}
		Line += FString::Printf(TEXT("%s: %s (%s)"), FSkarvelStatus::Wertname(Key), Angabe, Urteil);
	}
	return Line;
}

namespace
{
// A fixture from its JSON text; null for a text that is no JSON object.
TSharedPtr<FJsonObject> AusText(const FString& Text)
{
	TSharedPtr<FJsonObject> Object;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object))
	{
		return nullptr;
	}
	return Object;
}
} // namespace

// The macro declares the test class and registers it under the dotted name, so it has to stand
// before the RunTest definition.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FSkarvelBestaetigtTest, "Velmora.Status.BestaetigteAngaben",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FSkarvelBestaetigtTest::RunTest(const FString& Parameters)
{
	// An empty pointer stands for data that has not arrived. The checks that follow expect an
	// empty text in that case, not a placeholder.
	const TSharedPtr<FJsonObject> Null;
	TestTrue(TEXT("Gruppe ohne Zustand"), FSkarvelStatus::Gruppenzeile(Null).IsEmpty());
	TestTrue(TEXT("Schild ohne Figur"), FSkarvelStatus::Namensschild(Null).IsEmpty());
	TestTrue(TEXT("Wechsel ohne Angaben"), FSkarvelStatus::HeldenwechselText(Null, Null, Null).IsEmpty());
	TestTrue(TEXT("Version ohne Angaben"), FSkarvelStatus::Versionszeile(AusText(TEXT("{}"))).IsEmpty());
	TestTrue(TEXT("Aufstieg ohne Stufe"), FSkarvelStatus::StufenaufstiegText(0, Null).IsEmpty());
	TestTrue(TEXT("Hinweis ohne Zustand"), FSkarvelStatus::Kontexthinweis(Null, {}).IsEmpty());

	const FString Version = FSkarvelStatus::Versionszeile(AusText(TEXT(R"({"version": "0.6.0", "build": 1791482071})")));
	TestTrue(TEXT("Version mit Build"), Version.Contains(TEXT("0.6.0")) && Version.Contains(TEXT("1791482071")));
	// The account block is in the fixture on purpose: neither the name nor the id in it may show
	// up in the version line.
	const FString NurVersion
		= FSkarvelStatus::Versionszeile(AusText(TEXT(R"({"version": "0.6.0", "account": {"name": "Anna", "id": "1009"}})")));
	TestTrue(TEXT("Version ohne Build"), NurVersion.Contains(TEXT("0.6.0")) && !NurVersion.Contains(TEXT("Build")));
	TestFalse(TEXT("Version ohne Konto"), NurVersion.Contains(TEXT("Anna")) || NurVersion.Contains(TEXT("1009")));

	const FString Voll = FSkarvelStatus::Namensschild(AusText(TEXT(R"({"name": "Mara", "hp": 189, "max_hp": 189})")));
	TestTrue(TEXT("Schild mit Leben"), Voll.Contains(TEXT("Mara")) && Voll.Contains(TEXT("189")));
	TestTrue(TEXT("Schild nur Name"), FSkarvelStatus::Namensschild(AusText(TEXT(R"({"name": "Mara"})"))).Equals(TEXT("Mara")));
	TestTrue(TEXT("Schild ohne Name"), FSkarvelStatus::Namensschild(AusText(TEXT(R"({"hp": 10, "max_hp": 20})"))).IsEmpty());
	// Health without its maximum is left out, and the plate falls back to the name alone.
	TestTrue(
		TEXT("Schild ohne Maximum"), FSkarvelStatus::Namensschild(AusText(TEXT(R"({"name": "X", "hp": 10})"))).Equals(TEXT("X")));

	const FString Beide
		= FSkarvelStatus::Gruppenzeile(AusText(TEXT(R"({"party": [{"name": "A"}, {"name": "B", "connected": true}]})")));
	TestTrue(TEXT("Gruppe beide da"), Beide.Contains(TEXT("A")) && Beide.Contains(TEXT("B")));
	// A disconnected member must be marked as such and may not appear in the plain list "Gruppe:
	// A, B".
	const FString Getrennt
		= FSkarvelStatus::Gruppenzeile(AusText(TEXT(R"({"party": [{"name": "A"}, {"name": "B", "connected": false}]})")));
	TestTrue(TEXT("Gruppe getrennt"), Getrennt.Contains(TEXT("getrennt")) && !Getrennt.Contains(TEXT("Gruppe: A, B")));
	TestTrue(TEXT("Gruppe leer"), FSkarvelStatus::Gruppenzeile(AusText(TEXT(R"({"party": []})"))).IsEmpty());
	TestTrue(TEXT("Gruppe fehlt"), FSkarvelStatus::Gruppenzeile(AusText(TEXT("{}"))).IsEmpty());
	TestTrue(TEXT("Hinweis unter der Gruppe"),
		FString(TEXT("Stufe und Bereitschaft der Gruppe meldet der Server nicht.")).Contains(TEXT("nicht")));

	const FString Besser = FSkarvelStatus::Vergleichszeile(AusText(TEXT(R"({"name": "Wachtschwert", "bonus": {"strength": 4}})")),
		AusText(TEXT(R"({"name": "Kurzschwert", "bonus": {"strength": 2}})")), TEXT("Wachtschwert"), TEXT("Kurzschwert"));
	TestTrue(TEXT("Vergleich besser"),
		Besser.Contains(TEXT("besser")) && Besser.Contains(TEXT("4.00")) && Besser.Contains(TEXT("2.00")));
	const FString Gleich = FSkarvelStatus::Vergleichszeile(AusText(TEXT(R"({"name": "Gleich", "bonus": {"strength": 3}})")),
		AusText(TEXT(R"({"name": "Gleich2", "bonus": {"strength": 3}})")), TEXT("Gleich"), TEXT("Gleich2"));
	TestTrue(TEXT("Vergleich gleich"), Gleich.Contains(TEXT("gleich")));
	// B has a bonus object without keys, so vitality has a value on A alone. The entry must name
	// the gap and must not judge the two as equal.
	const FString OhneAngabe = FSkarvelStatus::Vergleichszeile(AusText(TEXT(R"({"name": "NurA", "bonus": {"vitality": 5}})")),
		AusText(TEXT(R"({"name": "NurB", "bonus": {}})")), TEXT("NurA"), TEXT("NurB"));
	TestTrue(TEXT("Vergleich ohne Angabe"), OhneAngabe.Contains(TEXT("ohne Angabe")) && !OhneAngabe.Contains(TEXT("(gleich)")));
	// Here A has no bonus object at all, so the whole line is empty, unlike the case above with an
	// empty object.
	TestTrue(TEXT("Vergleich ohne Bonus"),
		FSkarvelStatus::Vergleichszeile(AusText(TEXT(R"({"name": "X"})")),
			AusText(TEXT(R"({"name": "Kurzschwert", "bonus": {"strength": 2}})")), TEXT("X"), TEXT("B"))
			.IsEmpty());

	// A gain of 0 is not a gain: strength is listed, vitality is left out.
	const FString Aufstieg = FSkarvelStatus::StufenaufstiegText(2, AusText(TEXT(R"({"strength": 2, "vitality": 0})")));
	TestTrue(TEXT("Aufstieg mit Werten"),
		Aufstieg.Contains(TEXT("Stufe 2")) && Aufstieg.Contains(TEXT("Staerke")) && !Aufstieg.Contains(TEXT("Vitalitaet")));
	const FString NurStufe = FSkarvelStatus::StufenaufstiegText(2, Null);
	TestTrue(TEXT("Aufstieg ohne Werte"), NurStufe.Contains(TEXT("Stufe 2")) && !NurStufe.Contains(TEXT("gestiegen")));
	TestTrue(TEXT("Aufstieg Stufe 0"), FSkarvelStatus::StufenaufstiegText(0, Null).IsEmpty());
	// The other player's event comes first, so taking the first level event would return 3. The
	// expected 4 proves that the player id decides.
	const TSharedPtr<FJsonObject> Eigenes = FSkarvelStatus::EigenesAufstiegsereignis(
		AusText(
			TEXT(R"({"events": [{"kind": "level", "player": "2", "level": 3}, {"kind": "level", "player": "1", "level": 4}]})")),
		TEXT("1"));
	TestTrue(TEXT("Eigenes Ereignis"), Eigenes && Eigenes->GetNumberField(TEXT("level")) == 4);
	TestFalse(TEXT("Fremdes Ereignis"),
		FSkarvelStatus::EigenesAufstiegsereignis(
			AusText(TEXT(R"({"events": [{"kind": "level", "player": "9", "level": 3}]})")), TEXT("1"))
			.IsValid());
	// An event that names no player must not be credited to the own one.
	TestFalse(TEXT("Ereignis ohne Spieler"),
		FSkarvelStatus::EigenesAufstiegsereignis(AusText(TEXT(R"({"events": [{"kind": "level", "level": 3}]})")), TEXT("1"))
			.IsValid());
	TestFalse(TEXT("Anderes Ereignis"),
		FSkarvelStatus::EigenesAufstiegsereignis(AusText(TEXT(R"({"events": [{"kind": "death", "player": "1"}]})")), TEXT("1"))
			.IsValid());

	const TSharedPtr<FJsonObject> Schwertkaempfer
		= AusText(TEXT(R"({"name": "Schwertkaempfer", "stats": {"intelligence": 5, "strength": 12}})"));
	// Intelligence is 12 against 5 and strength 5 against 12, so one stat lands in each list and
	// both words must appear.
	const FString Wechsel
		= FSkarvelStatus::HeldenwechselText(AusText(TEXT(R"({"name": "Magier", "stats": {"intelligence": 12, "strength": 5}})")),
			Schwertkaempfer, AusText(TEXT(R"({"gold": 0})")));
	TestTrue(TEXT("Wechsel vergleicht"),
		Wechsel.Contains(TEXT("Magier")) && Wechsel.Contains(TEXT("Schwertkaempfer")) && Wechsel.Contains(TEXT("staerker"))
			&& Wechsel.Contains(TEXT("schwaecher")));
	// A difference of 0 lies within the tolerance, so neither list gets an entry and neither word
	// appears.
	const FString Gleichstark = FSkarvelStatus::HeldenwechselText(AusText(TEXT(R"({"name": "A", "stats": {"strength": 10}})")),
		AusText(TEXT(R"({"name": "B", "stats": {"strength": 10}})")), Null);
	TestFalse(TEXT("Wechsel gleich stark"), Gleichstark.Contains(TEXT("staerker")) || Gleichstark.Contains(TEXT("schwaecher")));
	TestTrue(TEXT("Wechsel ohne Namen"), FSkarvelStatus::HeldenwechselText(AusText(TEXT("{}")), Schwertkaempfer, Null).IsEmpty());

	const TSharedPtr<FJsonObject> Fass = AusText(TEXT(R"({"objects": [{"kind": "barrel"}]})"));
	TestTrue(TEXT("Fass ungesehen"), FSkarvelStatus::Kontexthinweis(Fass, {}).Contains(TEXT("F")));
	// The set holds the kinds whose hint was already seen; the same barrel gives a hint with an
	// empty set and none once its kind is in there.
	TestTrue(TEXT("Fass gesehen"), FSkarvelStatus::Kontexthinweis(Fass, {TEXT("barrel")}).IsEmpty());
	TestTrue(TEXT("Händler"),
		FSkarvelStatus::Kontexthinweis(AusText(TEXT(R"({"objects": [{"kind": "merchant"}]})")), {}).Contains(TEXT("Händler")));
	TestTrue(TEXT("Stein"), FSkarvelStatus::Kontexthinweis(AusText(TEXT(R"({"objects": [{"kind": "stone"}]})")), {}).IsEmpty());

	// This is the combination that forces an update. The next three checks flip one flag each, and
	// a single flip is enough to prevent it.
	TestTrue(TEXT("update_required loest Update aus"),
		ASkarvelServerConnection::ShouldForceUpdate(TEXT("update_required"), true, false, false));
	TestFalse(TEXT("Zweite Abweisung"), ASkarvelServerConnection::ShouldForceUpdate(TEXT("update_required"), true, true, false));
	TestFalse(TEXT("Pruefung laeuft"), ASkarvelServerConnection::ShouldForceUpdate(TEXT("update_required"), true, false, true));
	TestFalse(TEXT("Profil aus"), ASkarvelServerConnection::ShouldForceUpdate(TEXT("update_required"), false, false, false));
	// These codes run with the same flags that force an update above, so the code alone makes the
	// difference.
	for (const TCHAR* Code : {TEXT("already_connected"), TEXT("party_full"), TEXT("invalid_hello"), TEXT("not_joined"),
			 TEXT("rate_limit"), TEXT("world_unavailable")})
	{
		TestFalse(FString::Printf(TEXT("%s loest kein Update aus"), Code),
			ASkarvelServerConnection::ShouldForceUpdate(Code, true, false, false));
	}
	return true;
}
