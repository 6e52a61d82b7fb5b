/*
 * Checks the settings record through its public functions: defaults, ranges, the way through the
 * profile, the key map, the pointer steps and the summary texts. Small helpers build a JSON
 * profile in memory and read it back, and each Pruefe group runs its checks on records of its own.
 * The groups share only Leer(), a constant record, so their order is free. Limits and defaults
 * stand here as literals, so a changed range or default has to be changed here as well.
 */
#include "SkarvelSettings.h"

#include "Automation/AutomationTest.h"
#include "Core/Function.h"
#include "Json/JsonObject.h"

#include <limits>

// The macro declares the test class and registers it under the dotted name; its RunTest is defined
// at the end.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FSkarvelSettingsTest, "Velmora.Settings.Einstellungen",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

namespace
{
using EBinding = FSkarvelSettings::EBinding;

// An empty profile object with the fields the callback sets.
TSharedPtr<FJsonObject> ProfilMit(const TFunction<void(FJsonObject&)>& Setze)
{
	const TSharedPtr<FJsonObject> Profil = MakeShared<FJsonObject>();
	// The callback runs before this function returns, which lets LiesZahl and LiesSchalter capture
	// their parameters by reference.
	Setze(*Profil);
	return Profil;
}

// Whatever the callback does not set comes back as its default, so one record can test a single
// field in isolation.
FSkarvelSettings LiesMit(const TFunction<void(FJsonObject&)>& Setze)
{
	return FSkarvelSettings::FromJson(ProfilMit(Setze));
}

// Schluessel must match the text in FromJson exactly. A misspelt key would read as the default,
// and a check that expects the default would still pass.
FSkarvelSettings LiesZahl(const TCHAR* Schluessel, double Wert)
{
	return LiesMit([&](FJsonObject& P) { P.SetNumberField(Schluessel, Wert); });
}

FSkarvelSettings LiesSchalter(const TCHAR* Schluessel, bool bWert)
{
	return LiesMit([&](FJsonObject& P) { P.SetBoolField(Schluessel, bWert); });
}

// Writes into a fresh object and reads that back. A field that ToJson left out would return as its
// default, so a round trip proves something only for values that differ from the default.
FSkarvelSettings UeberDasProfil(const FSkarvelSettings& Werte)
{
	const TSharedPtr<FJsonObject> Profil = MakeShared<FJsonObject>();
	Werte.ToJson(Profil);
	return FSkarvelSettings::FromJson(Profil);
}

// Read from an empty object, not default-constructed, so the record has passed through every
// reader in FromJson. Being static, it can also be used by address.
const FSkarvelSettings& Leer()
{
	static const FSkarvelSettings Werte = FSkarvelSettings::FromJson(MakeShared<FJsonObject>());
	return Werte;
}

// Matches any part of the name and ignores case, so "MotionBlur" would also find
// "r.MotionBlurAmount". The wide match makes a false result say more.
bool NenntVariable(const FSkarvelSettings& Werte, const TCHAR* Teil)
{
	for (const FSkarvelSettings::FEffect& Effekt : Werte.Effects())
	{
		if (Effekt.Variable.Contains(Teil, ESearchCase::IgnoreCase)) return true;
	}
	return false;
}

void PruefeGrundwerte(FAutomationTestBase& T)
{
	// Null takes the early return in FromJson, while the empty profile used below runs through all
	// the readers; both must end at the defaults.
	const FSkarvelSettings OhneProfil = FSkarvelSettings::FromJson(nullptr);
	T.TestEqual(TEXT("138 Schriftgrad ohne Profil"), OhneProfil.SchriftStufe, 0);
	T.TestEqual(TEXT("139 Musik ohne Profil"), OhneProfil.LautMusik, 100.f);
	T.TestEqual(TEXT("103 Erschuetterung ohne Profil"), OhneProfil.Erschuetterung, 100.f);
	T.TestEqual(TEXT("139 Sprache im leeren Profil"), Leer().LautSprache, 100.f);

	T.TestEqual(TEXT("138 Schriftgrad kommt zurueck"), LiesZahl(TEXT("schrift_stufe"), 2).SchriftStufe, 2);
	// 99 fits an int32, so the truncation succeeds and only the clamp brings it down to 3; -5
	// below goes up to 0 the same way.
	T.TestEqual(TEXT("138 ueberzogen wird begrenzt"), LiesZahl(TEXT("schrift_stufe"), 99).SchriftStufe, 3);
	T.TestEqual(TEXT("138 negativ wird begrenzt"), LiesZahl(TEXT("schrift_stufe"), -5).SchriftStufe, 0);

	// The values set here differ from their defaults (3 against 0, 25 and 0 against 100, true
	// against false), so none of them can come back by accident.
	FSkarvelSettings Gespeichert;
	Gespeichert.SchriftStufe = 3;
	Gespeichert.LautMusik = 25.f;
	Gespeichert.LautSprache = 0.f;
	Gespeichert.Erschuetterung = 0.f;
	Gespeichert.bReduzierteBewegung = true;
	Gespeichert.bBlitzeReduzieren = true;
	const FSkarvelSettings Zurueck = UeberDasProfil(Gespeichert);
	T.TestEqual(TEXT("Schriftgrad bleibt"), Zurueck.SchriftStufe, 3);
	T.TestEqual(TEXT("Musik bleibt"), Zurueck.LautMusik, 25.f);
	// Zero has to survive as a chosen value; if it were taken for "not set", the default 100 would
	// return.
	T.TestEqual(TEXT("ausgeschaltete Erschuetterung bleibt aus"), Zurueck.Erschuetterung, 0.f);
	T.TestTrue(TEXT("reduzierte Bewegung bleibt"), Zurueck.bReduzierteBewegung);

	// Passing means coming back from the call: with a null profile ToJson must return before it
	// touches the object. The next line only records that this point was reached.
	FSkarvelSettings().ToJson(nullptr);
	T.TestTrue(TEXT("Speichern ohne Profil stoesst nicht"), true);
}

void PruefeTon(FAutomationTestBase& T)
{
	// Three different values, none of them the default 100, so two swapped keys would show up at
	// once.
	const FSkarvelSettings Spuren = LiesMit([](FJsonObject& P) {
		P.SetNumberField(TEXT("laut_musik"), 40);
		P.SetNumberField(TEXT("laut_effekte"), 70);
		P.SetNumberField(TEXT("laut_sprache"), 0);
	});
	T.TestEqual(TEXT("139 Musik gespeichert"), Spuren.LautMusik, 40.f);
	T.TestEqual(TEXT("139 Effekte gespeichert"), Spuren.LautEffekte, 70.f);
	T.TestEqual(TEXT("139 Sprache auf null ist erlaubt"), Spuren.LautSprache, 0.f);
	// Compares every pair, so two tracks that ended up in one field would fail here.
	T.TestTrue(TEXT("139 Spuren sind unabhaengig"),
		Spuren.LautMusik != Spuren.LautEffekte && Spuren.LautEffekte != Spuren.LautSprache
			&& Spuren.LautMusik != Spuren.LautSprache);

	// The range is 0 to 100: 150 comes back as 100, and -20 in the next check as 0.
	T.TestEqual(TEXT("139 ueber 100 wird begrenzt"), LiesZahl(TEXT("laut_effekte"), 150).LautEffekte, 100.f);
	T.TestEqual(TEXT("139 unter 0 wird begrenzt"), LiesZahl(TEXT("laut_effekte"), -20).LautEffekte, 0.f);
	// NaN is neither above nor below the limits in AlsFloat and reaches the range unchanged; it
	// must not end up in the record.
	T.TestEqual(TEXT("139 NaN faellt auf die Grundlage"),
		LiesZahl(TEXT("laut_musik"), std::numeric_limits<double>::quiet_NaN()).LautMusik, 100.f);

	const FSkarvelSettings Aus = LiesZahl(TEXT("erschuetterung"), 0);
	T.TestEqual(TEXT("103 Null heisst aus"), Aus.Erschuetterung, 0.f);
	// A strength of zero is kept as a value only; the list of console variables must not gain a
	// motion blur entry because of it.
	T.TestFalse(TEXT("103 aus schaltet die Wirkung ab"), NenntVariable(Aus, TEXT("MotionBlur")));
	T.TestEqual(TEXT("103 halbe Staerke bleibt erhalten"), LiesZahl(TEXT("erschuetterung"), 50).Erschuetterung, 50.f);
	// 0.5 would become 0 if the value were cut to a whole number, and the shake would then be off.
	T.TestTrue(TEXT("103 ein kleiner Wert ist nicht aus"), LiesZahl(TEXT("erschuetterung"), 0.5).Erschuetterung > 0.f);
}

// A switch proves that its key is read only when it is set against its default: true for those
// that start off, false for those that start on.
void PruefeSchalter(FAutomationTestBase& T)
{
	T.TestTrue(TEXT("104 einschalten bleibt erhalten"), LiesSchalter(TEXT("blitze_reduzieren"), true).bBlitzeReduzieren);
	T.TestFalse(TEXT("104 ausschalten bleibt erhalten"), LiesSchalter(TEXT("blitze_reduzieren"), false).bBlitzeReduzieren);
	T.TestFalse(TEXT("104 Grundstellung ist aus"), Leer().bBlitzeReduzieren);

	// The default here is true, so false can only come from the profile field.
	T.TestFalse(TEXT("105 abschalten bleibt erhalten"), LiesSchalter(TEXT("umgebungston"), false).bUmgebungston);
	T.TestTrue(TEXT("105 Grundstellung ist an"), Leer().bUmgebungston);
	T.TestFalse(TEXT("106 abschalten bleibt erhalten"), LiesSchalter(TEXT("untergrundschritte"), false).bUntergrundschritte);
	T.TestTrue(TEXT("106 Grundstellung ist an"), Leer().bUntergrundschritte);
	T.TestFalse(TEXT("125 abschalten bleibt erhalten"), LiesSchalter(TEXT("fenster_ohne_versatz"), false).bFensterOhneVersatz);
	T.TestTrue(TEXT("125 Grundstellung ist an"), Leer().bFensterOhneVersatz);

	const FSkarvelSettings Reduziert = LiesSchalter(TEXT("reduzierte_bewegung"), true);
	T.TestTrue(TEXT("145 einschalten bleibt erhalten"), Reduziert.bReduzierteBewegung);
	T.TestFalse(TEXT("145 Grundstellung ist aus"), Leer().bReduzierteBewegung);
	// Exactly one entry is expected; a second console variable in Effects needs a change here and
	// in the check for the free state.
	const TArray<FSkarvelSettings::FEffect> Gedrosselt = Reduziert.Effects();
	T.TestTrue(TEXT("145 drosselt die Nachbearbeitung"),
		Gedrosselt.Num() == 1 && Gedrosselt[0].Variable.Equals(TEXT("sg.PostProcessQuality")) && Gedrosselt[0].Value == 1.f);
	// The normal state must name the variable too, with 3. An empty list would leave an earlier 1
	// standing.
	const TArray<FSkarvelSettings::FEffect> Frei = Leer().Effects();
	T.TestTrue(TEXT("145 laesst die Nachbearbeitung wieder zu"),
		Frei.Num() == 1 && Frei[0].Variable.Equals(TEXT("sg.PostProcessQuality")) && Frei[0].Value == 3.f);

	// One slot each for sensitivity, motion blur and acceleration. The loop collects with |=, so a
	// mention in either the reduced or the default state is enough to fail.
	bool bBehauptet[3] = {false, false, false};
	// Pointers avoid copying the records; Reduziert lives to the end of this function and Leer()
	// is static.
	for (const FSkarvelSettings* Werte : {&Reduziert, &Leer()})
	{
		bBehauptet[0] |= NenntVariable(*Werte, TEXT("MouseSensitivity"));
		bBehauptet[1] |= NenntVariable(*Werte, TEXT("r.MotionBlurAmount"));
		bBehauptet[2] |= NenntVariable(*Werte, TEXT("MouseAcceleration"));
	}
	T.TestFalse(TEXT("124 wird nicht als Konsole behauptet"), bBehauptet[0]);
	T.TestFalse(TEXT("103 wird nicht als Konsole behauptet"), bBehauptet[1]);
	T.TestFalse(TEXT("124 Beschleunigung wird nicht als Konsole behauptet"), bBehauptet[2]);
}

void PruefeZeigerwerte(FAutomationTestBase& T)
{
	// Both values lie inside their ranges and away from the defaults 1 and 0, so they must arrive
	// unchanged.
	const FSkarvelSettings Zeiger = LiesMit([](FJsonObject& P) {
		P.SetNumberField(TEXT("zeiger_empfindlichkeit"), 1.5);
		P.SetNumberField(TEXT("zeiger_beschleunigung"), 25);
	});
	T.TestEqual(TEXT("124 Empfindlichkeit gespeichert"), Zeiger.ZeigerEmpfindlichkeit, 1.5f);
	T.TestEqual(TEXT("124 Beschleunigung gespeichert"), Zeiger.ZeigerBeschleunigung, 25.f);
	T.TestEqual(TEXT("124 Empfindlichkeit bleibt als Wert erhalten"), UeberDasProfil(Zeiger).ZeigerEmpfindlichkeit, 1.5f);
	// The upper ends are 3 for the sensitivity and 60 for the acceleration, so 7 becomes 3 and 90
	// becomes 60.
	T.TestEqual(TEXT("124 Empfindlichkeit begrenzt"), LiesZahl(TEXT("zeiger_empfindlichkeit"), 7).ZeigerEmpfindlichkeit, 3.f);
	T.TestEqual(TEXT("124 Beschleunigung begrenzt"), LiesZahl(TEXT("zeiger_beschleunigung"), 90).ZeigerBeschleunigung, 60.f);
	T.TestEqual(
		TEXT("124 Beschleunigung 0 schaltet sie ab"), LiesZahl(TEXT("zeiger_beschleunigung"), 0).ZeigerBeschleunigung, 0.f);
}

void PruefeAnzeigeSchalter(FAutomationTestBase& T)
{
	// These three start switched on, unlike bMusterOhneRotGruen further down.
	T.TestTrue(TEXT("91 Grundstellung zeigt eigenen Schaden"), Leer().bZahlenEigenerSchaden);
	T.TestTrue(TEXT("91 Grundstellung zeigt Heilung"), Leer().bZahlenHeilung);
	T.TestTrue(TEXT("91 Grundstellung zeigt eingehenden Schaden"), Leer().bZahlenEingehend);
	const FSkarvelSettings Alle = LiesMit([](FJsonObject& P) {
		P.SetBoolField(TEXT("zahlen_eigener_schaden"), true);
		P.SetBoolField(TEXT("zahlen_heilung"), true);
		P.SetBoolField(TEXT("zahlen_eingehend"), true);
	});
	T.TestTrue(
		TEXT("91 einschalten bleibt erhalten"), Alle.bZahlenEigenerSchaden && Alle.bZahlenHeilung && Alle.bZahlenEingehend);

	// A mixed pattern, two off and one on, shows that the three fields do not follow one another.
	const FSkarvelSettings Gemischt = LiesMit([](FJsonObject& P) {
		P.SetBoolField(TEXT("zahlen_eigener_schaden"), false);
		P.SetBoolField(TEXT("zahlen_heilung"), false);
		P.SetBoolField(TEXT("zahlen_eingehend"), true);
	});
	T.TestFalse(TEXT("91 eigener Schaden bleibt aus"), Gemischt.bZahlenEigenerSchaden);
	T.TestFalse(TEXT("91 Heilung bleibt aus"), Gemischt.bZahlenHeilung);
	T.TestTrue(TEXT("91 eingehender Schaden bleibt an"), Gemischt.bZahlenEingehend);
	// Written over the opposite values, so only what ToJson writes reads back.
	const TSharedPtr<FJsonObject> Gegenteil = ProfilMit([](FJsonObject& P) {
		P.SetBoolField(TEXT("zahlen_eigener_schaden"), true);
		P.SetBoolField(TEXT("zahlen_heilung"), true);
		P.SetBoolField(TEXT("zahlen_eingehend"), false);
	});
	// ToJson overwrites fields that already exist: true, true, false in the object must turn into
	// false, false, true.
	Gemischt.ToJson(Gegenteil);
	const FSkarvelSettings GemischtZurueck = FSkarvelSettings::FromJson(Gegenteil);
	// The OR is false only if both numbers stayed off, so one check covers the two.
	T.TestFalse(
		TEXT("91 ausgeschaltete Zahlen bleiben aus"), GemischtZurueck.bZahlenEigenerSchaden || GemischtZurueck.bZahlenHeilung);
	T.TestTrue(TEXT("91 eingeschaltete Zahlen bleiben an"), GemischtZurueck.bZahlenEingehend);

	const FSkarvelSettings Muster = LiesSchalter(TEXT("muster_ohne_rot_gruen"), true);
	T.TestTrue(TEXT("92 einschalten bleibt erhalten"), Muster.bMusterOhneRotGruen);
	T.TestFalse(TEXT("92 ausschalten bleibt erhalten"), LiesSchalter(TEXT("muster_ohne_rot_gruen"), false).bMusterOhneRotGruen);
	T.TestFalse(TEXT("92 Grundstellung ist aus"), Leer().bMusterOhneRotGruen);
	T.TestTrue(TEXT("92 bleibt ueber das Profil erhalten"), UeberDasProfil(Muster).bMusterOhneRotGruen);

	FSkarvelSettings Karte;
	// 300 lies between the ends 140 and 420 and is not the default 220, so neither the clamp nor a
	// missing field could produce it.
	Karte.KartenKante = 300.f;
	T.TestEqual(TEXT("99 Kartenkante bleibt erhalten"), UeberDasProfil(Karte).KartenKante, 300.f);
	// The smallest edge is 140, not 0, so -5 is lifted to 140; 9999 below drops to 420.
	T.TestEqual(TEXT("99 zu klein wird auf die kleinste Stufe begrenzt"), LiesZahl(TEXT("karten_kante"), -5).KartenKante, 140.f);
	T.TestEqual(
		TEXT("99 zu gross wird auf die groesste Stufe begrenzt"), LiesZahl(TEXT("karten_kante"), 9999).KartenKante, 420.f);
	T.TestEqual(TEXT("99 ohne Feld bleibt bei der alten Groesse"), Leer().KartenKante, 220.f);
}

void PruefeBelegungImProfil(FAutomationTestBase& T)
{
	// Without a profile the map still holds every default, and KeyFor finds the key there.
	T.TestEqual(
		TEXT("52 Grundauslegung gilt"), FSkarvelSettings::FromJson(nullptr).KeyFor(EBinding::Angreifen), TEXT("LeftMouseButton"));
	T.TestFalse(TEXT("52 Belegung im leeren Profil"), Leer().Belegung.IsEmpty());

	FSkarvelSettings Eigen;
	// Goes into the map directly instead of through Belege and replaces the default "SpaceBar".
	// The name must be the one from the action table, or KeyFor would not find the entry.
	Eigen.Belegung.Add(TEXT("ausweichen"), TEXT("LeftShift"));
	const FSkarvelSettings Zurueck = UeberDasProfil(Eigen);
	T.TestEqual(TEXT("52 eigene Taste bleibt erhalten"), Zurueck.KeyFor(EBinding::Ausweichen), TEXT("LeftShift"));
	// ToJson writes all actions, so this key comes back from the profile and not from the
	// fallback.
	T.TestEqual(TEXT("52 unberuehrte Aktion bleibt wie gehabt"), Zurueck.KeyFor(EBinding::Angreifen), TEXT("LeftMouseButton"));

	// The object names a single action, and with an empty key. LeseBelegung skips it, and the
	// default "I" from the fresh record stays.
	const FSkarvelSettings LeereZuordnung = LiesMit([](FJsonObject& P) {
		const TSharedRef<FJsonObject> Belegung = MakeShared<FJsonObject>();
		Belegung->SetStringField(TEXT("inventar"), TEXT(""));
		P.SetObjectField(TEXT("belegung"), Belegung);
	});
	T.TestEqual(TEXT("52 leere Zuordnung faellt auf die Grundlage"), LeereZuordnung.KeyFor(EBinding::Inventar), TEXT("I"));
	// The key is present but has no value behind it. TryGetObjectField has to refuse it, so that
	// LeseBelegung returns early and the defaults hold.
	const FSkarvelSettings Defekt = LiesMit([](FJsonObject& P) { P.SetField(TEXT("belegung"), nullptr); });
	T.TestEqual(TEXT("52 defekte Belegung faellt auf die Grundlage"), Defekt.KeyFor(EBinding::Karte), TEXT("M"));

	// Keine is 24, one past the last table row, so each lookup must stop at the bound and give an
	// empty text.
	T.TestTrue(TEXT("Keine ist keine Aktion"), FSkarvelSettings::BindingName(EBinding::Keine).IsEmpty());
	T.TestTrue(TEXT("Keine hat keinen Titel"), FSkarvelSettings::BindingTitel(EBinding::Keine).IsEmpty());
	T.TestTrue(TEXT("Keine oeffnet kein Menue"), FSkarvelSettings::BindingPanel(EBinding::Keine).IsEmpty());
	// Two separate paths: KeyFor stops at its own test before it looks into the map,
	// DefaultBindingKey at the null row.
	T.TestTrue(TEXT("Keine hat keine Taste"),
		Leer().KeyFor(EBinding::Keine).IsEmpty() && FSkarvelSettings::DefaultBindingKey(EBinding::Keine).IsEmpty());
	T.TestFalse(TEXT("Keine steht nicht in der Aktionsliste"), FSkarvelSettings::AllBindings().Contains(EBinding::Keine));
}

void PruefeKonflikte(FAutomationTestBase& T)
{
	FSkarvelSettings Eigen;
	Eigen.Belegung.Add(TEXT("ausweichen"), TEXT("LeftShift"));
	// ActionFor gives an optional; in the check below && keeps it from being read when no action
	// was found.
	const TOptional<EBinding> Gefunden = Eigen.ActionFor(TEXT("LeftShift"));
	T.TestTrue(TEXT("52 die Aktion ist ueber die Taste auffindbar"), Gefunden.IsSet() && *Gefunden == EBinding::Ausweichen);
	// F7 is not a default key of any action, so the lookup must come back unset.
	T.TestFalse(TEXT("52 eine unbelegte Taste loest nichts aus"), Eigen.ActionFor(TEXT("F7")).IsSet());

	FSkarvelSettings Werte;
	// The 24 default keys are all different. A new row in the table that reuses one of them fails
	// here.
	T.TestTrue(TEXT("168 die Grundauslegung hat keinen Konflikt"), Werte.Konflikte().IsEmpty());
	bool bIrgendeinKonflikt = false;
	// Asks every action in turn as well, since bKonflikt and Konflikte are separate functions that
	// have to agree.
	for (const EBinding Aktion : FSkarvelSettings::AllBindings()) bIrgendeinKonflikt |= Werte.bKonflikt(Aktion);
	T.TestFalse(TEXT("168 Grundlage ohne Konflikt je Aktion"), bIrgendeinKonflikt);

	// Moves Karte from M to LeftShift; the next line puts Ausweichen on the same key. Belege must
	// accept both, because a shared key is reported and not refused.
	T.TestTrue(TEXT("168 Belegen wird angenommen"), Werte.Belege(EBinding::Karte, TEXT("LeftShift")));
	T.TestTrue(TEXT("168 zweites Belegen wird angenommen"), Werte.Belege(EBinding::Ausweichen, TEXT("LeftShift")));
	T.TestTrue(TEXT("168 beide Aktionen melden den Konflikt"),
		Werte.bKonflikt(EBinding::Karte) && Werte.bKonflikt(EBinding::Ausweichen));
	// Two actions share one key, yet the list names keys and not actions, so it has one entry.
	const TArray<FString> Strittig = Werte.Konflikte();
	T.TestEqual(TEXT("168 der Konflikt wird genau einmal genannt"), Strittig.Num(), 1);
	// Falls back to an empty text when the list is empty, so a failure above does not lead to
	// reading an element that is not there.
	T.TestEqual(TEXT("168 die strittige Taste wird genannt"), Strittig.IsEmpty() ? FString() : Strittig[0], TEXT("LeftShift"));
	T.TestFalse(TEXT("168 eine fremde Aktion bleibt konfliktfrei"), Werte.bKonflikt(EBinding::Inventar));
	bool bMarkiert = false;
	// Looks for an asterisk in any line; which line carries it is not checked.
	for (const FString& Zeile : FSkarvelSettings::DescribeBinding(Werte)) bMarkiert |= Zeile.Contains(TEXT("*"));
	T.TestTrue(TEXT("168 die Anzeige markiert den Konflikt"), bMarkiert);

	// Takes both ends of the fixed range 0 to 4 and one action inside it.
	for (const EBinding Fest : {EBinding::Komponente1, EBinding::Komponente4, EBinding::ZauberRechts})
	{
		// No action uses LeftControl here, so the refusal must come from the action and not from
		// the key.
		T.TestFalse(TEXT("168 feste Aktion wird abgelehnt"), Werte.Belege(Fest, TEXT("LeftControl")));
		T.TestTrue(TEXT("168 feste Aktion nennt sich fest"), FSkarvelSettings::IstFest(Fest));
	}
	// Inventar can be bound freely, which leaves the empty key as the only reason to refuse.
	T.TestFalse(TEXT("168 leere Taste wird abgelehnt"), Werte.Belege(EBinding::Inventar, TEXT("")));

	// Undoes the two LeftShift bindings from above; the checks that follow depend on this call.
	Werte.BelegungZuruecksetzen();
	T.TestTrue(TEXT("168 nach dem Zuruecksetzen kein Konflikt"), Werte.Konflikte().IsEmpty());
	T.TestEqual(TEXT("168 nach dem Zuruecksetzen gilt die Grundlage"), Werte.KeyFor(EBinding::Karte), TEXT("M"));
	T.TestEqual(TEXT("168 Ausweichen ist wieder auf der Leertaste"), Werte.KeyFor(EBinding::Ausweichen), TEXT("SpaceBar"));

	T.TestFalse(
		TEXT("Keine steht nicht in der Liste der freien Aktionen"), FSkarvelSettings::FreeBindings().Contains(EBinding::Keine));
	// Angreifen is number 5, the first one after the fixed actions, so this also guards the border
	// between the two groups.
	T.TestTrue(TEXT("Angreifen ist frei belegbar"), FSkarvelSettings::FreeBindings().Contains(EBinding::Angreifen));
	T.TestTrue(TEXT("Angreifen ist nicht als Platzhalter gebraucht"), EBinding::Angreifen != EBinding::Keine);
	// One line for each action, fixed ones included, so 24 at present.
	T.TestEqual(TEXT("Belegung wird als Text angezeigt"), FSkarvelSettings::DescribeBinding(Werte).Num(),
		FSkarvelSettings::AllBindings().Num());
}

void PruefeSchriftUndStufen(FAutomationTestBase& T)
{
	// Stage 0 must be exactly neutral, since it is the default for everyone who never touched the
	// setting.
	T.TestEqual(TEXT("138 Stufe 0 laesst die Oberflaeche unveraendert"), FSkarvelSettings::SchriftFaktor(0), 1.f);
	T.TestEqual(TEXT("138 Faktor der Stufe 2"), FSkarvelSettings::SchriftFaktor(2), 1.35f);
	bool bSteigt = true;
	// Compares stages 1 to 3 with the one before. Equal factors fail too, because a stage without
	// an effect would be pointless.
	for (int32 Stufe = 1; Stufe <= 3; ++Stufe)
		bSteigt &= FSkarvelSettings::SchriftFaktor(Stufe) > FSkarvelSettings::SchriftFaktor(Stufe - 1);
	T.TestTrue(TEXT("138 Faktor steigt mit der Stufe"), bSteigt);

	const TArray<float>& Empfindlich = FSkarvelSettings::EmpfindlichkeitsStufen();
	const TArray<float>& Glatt = FSkarvelSettings::BeschleunigungsStufen();
	T.TestTrue(TEXT("169 die Empfindlichkeit hat wenige Stufen"), Empfindlich.Num() >= 3 && Empfindlich.Num() <= 8);
	// Strictly ascending: two equal neighbours give false, and a list with fewer than two entries
	// passes.
	const auto Steigt = [](const TArray<float>& Liste) {
		for (int32 Index = 1; Index < Liste.Num(); ++Index)
		{
			if (!(Liste[Index] > Liste[Index - 1])) return false;
		}
		return true;
	};
	T.TestTrue(TEXT("169 die Stufen steigen"), Steigt(Empfindlich));
	T.TestTrue(TEXT("169 die Beschleunigungsstufen steigen"), Steigt(Glatt));
	// First and last entry are enough, because the ascending order was checked just above. 0.2 and
	// 3 are the ends of the sensitivity range.
	T.TestTrue(TEXT("169 die Stufen liegen im erlaubten Bereich"), Empfindlich[0] >= 0.2f && Empfindlich.Last() <= 3.f);

	const float Vorgabe = FSkarvelSettings().ZeigerEmpfindlichkeit;
	T.TestEqual(TEXT("169 Grundstellung ist die Vorgabe"), Vorgabe, 1.f);
	// From 1 the next step must be 1.5, and one step down leads back to 1, so the two have to be
	// neighbours in the list.
	const float Hoeher = FSkarvelSettings::EmpfindlichkeitStufeUp(Vorgabe);
	T.TestEqual(TEXT("169 eine Stufe hoeher"), Hoeher, 1.5f);
	T.TestEqual(TEXT("169 und wieder zurueck"), FSkarvelSettings::EmpfindlichkeitStufeDown(Hoeher), 1.f);
	float Unten = Empfindlich[0];
	float Oben = Empfindlich.Last();
	// Starts at both ends and keeps pushing outwards. Ten rounds are more than the eight steps
	// allowed above, so a wrap to the other end would not go unnoticed for long.
	for (int32 Schritt = 0; Schritt < 10; ++Schritt)
	{
		Unten = FSkarvelSettings::EmpfindlichkeitStufeDown(Unten);
		Oben = FSkarvelSettings::EmpfindlichkeitStufeUp(Oben);
	}
	T.TestEqual(TEXT("169 unten bleibt die unterste Stufe"), Unten, Empfindlich[0]);
	T.TestEqual(TEXT("169 oben bleibt die oberste Stufe"), Oben, Empfindlich.Last());

	bool bJedeStufe = true;
	for (const float Stufe : Empfindlich) bJedeStufe &= !FSkarvelSettings::EmpfindlichkeitVorschau(Stufe).IsEmpty();
	T.TestTrue(TEXT("169 jede Stufe hat eine Vorschau"), bJedeStufe);
	// The search minds the case, so the German words must appear in lower case in the preview
	// text.
	T.TestTrue(TEXT("169 die Vorgabe heisst normal"),
		FSkarvelSettings::EmpfindlichkeitVorschau(1.f).Contains(TEXT("normal"), ESearchCase::CaseSensitive));
	T.TestTrue(TEXT("169 die unterste Stufe ist langsamer als normal"),
		FSkarvelSettings::EmpfindlichkeitVorschau(Empfindlich[0]).Contains(TEXT("langsam"), ESearchCase::CaseSensitive));
	T.TestTrue(TEXT("169 die oberste Stufe ist schneller als normal"),
		FSkarvelSettings::EmpfindlichkeitVorschau(Empfindlich.Last()).Contains(TEXT("schnell"), ESearchCase::CaseSensitive));
	// 0 and 60 are the two ends of the acceleration range.
	T.TestTrue(TEXT("169 die Beschleunigung hat eine Vorschau"),
		!FSkarvelSettings::BeschleunigungVorschau(0.f).IsEmpty() && !FSkarvelSettings::BeschleunigungVorschau(60.f).IsEmpty());

	FSkarvelSettings Schneller;
	// Uses the value that the step function returned, so a step that the clamp or the profile
	// altered would show.
	Schneller.ZeigerEmpfindlichkeit = Hoeher;
	T.TestEqual(TEXT("169 die Stufe bleibt ueber das Profil erhalten"), UeberDasProfil(Schneller).ZeigerEmpfindlichkeit, Hoeher);
}

void PruefeAnzeige(FAutomationTestBase& T)
{
	const TArray<FString> Zeilen = FSkarvelSettings::Describe(FSkarvelSettings());
	// The count is fixed: a further summary line in Describe needs a new number here.
	T.TestEqual(TEXT("Anzeige nennt jede Einstellung ausser der Belegung"), Zeilen.Num(), 13);
	// Searches all lines for a part of the text, so the order of the lines does not matter to the
	// checks below.
	const auto Enthalten = [&Zeilen](const TCHAR* Teil) {
		return Zeilen.ContainsByPredicate(
			[Teil](const FString& Zeile) { return Zeile.Contains(Teil, ESearchCase::CaseSensitive); });
	};
	T.TestTrue(TEXT("103 die fehlende Bildwirkung wird benannt"), Enthalten(TEXT("wirkt erst mit Shake im Spiel")));
	int32 Marken = 0;
	for (const TCHAR* Marke : {TEXT("#103"), TEXT("#104"), TEXT("#105"), TEXT("#106"), TEXT("#124"), TEXT("#125"), TEXT("#133"),
			 TEXT("#138"), TEXT("#139"), TEXT("#145")})
	{
		// Counts tags, not lines. A tag found in several lines still adds 1.
		Marken += Enthalten(Marke) ? 1 : 0;
	}
	// Ten tags are searched and more than eight must be found, so one may be absent without
	// failing the test.
	T.TestTrue(TEXT("Anzeige verweist auf die Vorschlaege"), Marken > 8);
	T.TestTrue(TEXT("99 Kartenkante steht in der Anzeige"), Enthalten(TEXT("#99")));
}
}

// Calls every group in turn; none of them replaces the running settings, so the game's own record
// stays as it was. Returning true does not hide a failure, because failed checks are recorded on
// the test object itself.
bool FSkarvelSettingsTest::RunTest(const FString& /*Parameters*/)
{
	PruefeGrundwerte(*this);
	PruefeTon(*this);
	PruefeSchalter(*this);
	PruefeZeigerwerte(*this);
	PruefeAnzeigeSchalter(*this);
	PruefeBelegungImProfil(*this);
	PruefeKonflikte(*this);
	PruefeSchriftUndStufen(*this);
	PruefeAnzeige(*this);
	return true;
}
