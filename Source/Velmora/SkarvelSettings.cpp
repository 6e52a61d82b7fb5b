/*
 * Converts the settings record to and from fields of a JSON profile and holds the table that gives
 * each bindable action its profile name, default key, title and panel. Reading starts from a
 * default record and lets every usable field replace its default; writing clamps the numbers again
 * and stores the key in force for each action. Lookups by action go through FindeAktion, which
 * uses the enum value as the row index, so table and enum must keep the same order. Laufend and
 * SetzeLaufend share one static record that is read and replaced without a lock.
 */
#include "SkarvelSettings.h"

#include "SkarvelSettings_Local.h"

#include "Json/JsonObject.h"

#include <limits>

using namespace SkarvelSettingsLocal;
using EBinding = FSkarvelSettings::EBinding;

namespace
{
// One row of the table below, tied to its EBinding only by its position.
struct FAktion
{
	// Doubles as the field name under "belegung" in the profile; after a rename, keys stored under
	// the old name are no longer read.
	const TCHAR* Name;
	const TCHAR* Taste;
	const TCHAR* Titel;
	// Empty in the rows that open no panel.
	const TCHAR* Panel;
};

// In the order of EBinding. The titles keep their own spellings ("Faehigkeit"
// beside "Menü"); players know them that way.
constexpr FAktion Aktionen[] = {
	{TEXT("komponente1"), TEXT("One"), TEXT("Komponente 1"), TEXT("")},
	{TEXT("komponente2"), TEXT("Two"), TEXT("Komponente 2"), TEXT("")},
	{TEXT("komponente3"), TEXT("Three"), TEXT("Komponente 3"), TEXT("")},
	{TEXT("komponente4"), TEXT("Four"), TEXT("Komponente 4"), TEXT("")},
	{TEXT("zauber_rechts"), TEXT("RightMouseButton"), TEXT("Zauber rechts"), TEXT("")},
	{TEXT("angreifen"), TEXT("LeftMouseButton"), TEXT("Angreifen"), TEXT("")},
	{TEXT("ausweichen"), TEXT("SpaceBar"), TEXT("Ausweichen"), TEXT("")},
	{TEXT("faehigkeit1"), TEXT("Z"), TEXT("Faehigkeit 1"), TEXT("")},
	{TEXT("faehigkeit2"), TEXT("X"), TEXT("Faehigkeit 2"), TEXT("")},
	{TEXT("faehigkeit3"), TEXT("C"), TEXT("Faehigkeit 3"), TEXT("")},
	{TEXT("inventar"), TEXT("I"), TEXT("Inventar"), TEXT("")},
	{TEXT("karte"), TEXT("M"), TEXT("Karte"), TEXT("")},
	{TEXT("interagieren"), TEXT("Enter"), TEXT("Interagieren"), TEXT("")},
	{TEXT("heiltrank"), TEXT("Q"), TEXT("Heiltrank"), TEXT("")},
	{TEXT("spruchfolge"), TEXT("BackSpace"), TEXT("Spruchfolge"), TEXT("")},
	{TEXT("menue_lager"), TEXT("B"), TEXT("Menü Lager"), TEXT("Lager")},
	{TEXT("menue_spruchbausteine"), TEXT("K"), TEXT("Menü Spruchbausteine"), TEXT("Spruchbausteine")},
	{TEXT("menue_verbesserungen"), TEXT("P"), TEXT("Menü Verbesserungen"), TEXT("Verbesserungen")},
	{TEXT("menue_vorschlaege"), TEXT("F8"), TEXT("Menü Vorschläge"), TEXT("Vorschläge")},
	{TEXT("menue_kosmetik"), TEXT("Y"), TEXT("Menü Kosmetik"), TEXT("Kosmetik")},
	{TEXT("menue_grafik"), TEXT("G"), TEXT("Menü Grafik"), TEXT("Grafik")},
	{TEXT("menue_einstellungen"), TEXT("E"), TEXT("Menü Einstellungen"), TEXT("Einstellungen")},
	{TEXT("menue_fundprotokoll"), TEXT("F"), TEXT("Menü Fundprotokoll"), TEXT("Fundprotokoll")},
	{TEXT("menue_expedition"), TEXT("R"), TEXT("Menü Expedition"), TEXT("Expedition")},
};
// The assert catches a missing or extra row (24 rows against Keine = 24), but not two rows that
// swapped places.
constexpr int32 AktionAnzahl = int32(sizeof(Aktionen) / sizeof(Aktionen[0]));
static_assert(AktionAnzahl == int32(EBinding::Keine));

// EBinding is unsigned, so only the upper bound needs a test. Keine (24) and anything above give
// null, which the callers turn into an empty text.
const FAktion* FindeAktion(EBinding Aktion)
{
	const int32 Index = int32(Aktion);
	return Index < AktionAnzahl ? &Aktionen[Index] : nullptr;
}

// A double as a 32-bit float with the rounding of the hardware conversion,
// but without converting a value beyond the float range: from halfway past
// the largest float on, the result is an infinity.
float AlsFloat(double Wert)
{
	// The largest float is 0x1.fffffep127; half a float step more gives this limit. A tie here
	// rounds up to infinity, hence >= and <=.
	constexpr double Grenze = 0x1.ffffffp127;
	if (Wert >= Grenze) return std::numeric_limits<float>::infinity();
	if (Wert <= -Grenze) return -std::numeric_limits<float>::infinity();
	// NaN fails both comparisons above and comes through here still as NaN, so the caller's range
	// has to deal with it.
	return float(Wert);
}

// Outside numbers may be anything; a truncation that does not fit reads as 0.
void LeseSchriftStufe(const FJsonObject& Profil, int32& Feld)
{
	double Zahl = 0.0;
	int32 Stufe = 0;
	// If the field is missing or the truncation fails, Feld keeps what it held, which is the
	// default 0 when FromJson calls.
	if (Profil.TryGetNumberField(TEXT("schrift_stufe"), Zahl) && FMath::TryTruncToInt32(Zahl, Stufe))
	{
		Feld = FMath::Clamp(Stufe, 0, HoechsteSchriftStufe);
	}
}

// Narrows to float before clamping, so a huge number such as 1e300 reaches Begrenze as infinity
// and not through an undefined conversion. A missing field leaves the default in place.
void LeseZahl(const FJsonObject& Profil, const TCHAR* Schluessel, const FBereich& Bereich, float& Feld)
{
	double Zahl = 0.0;
	if (Profil.TryGetNumberField(Schluessel, Zahl)) Feld = Bereich.Begrenze(AlsFloat(Zahl));
}

// Walks the known actions, not the stored entries, so names outside the table are ignored.
// Belegung already holds the defaults, and Add replaces them one by one.
void LeseBelegung(const FJsonObject& Profil, TMap<FString, FString>& Belegung)
{
	TSharedPtr<FJsonObject> Gespeichert;
	if (!Profil.TryGetObjectField(TEXT("belegung"), Gespeichert)) return;
	for (const EBinding Aktion : FSkarvelSettings::AllBindings())
	{
		const FString Name = FSkarvelSettings::BindingName(Aktion);
		FString Taste;
		// An empty text is skipped: "inventar" stored as "" keeps the default "I".
		if (Gespeichert->TryGetStringField(Name, Taste) && !Taste.IsEmpty()) Belegung.Add(Name, Taste);
	}
}

// Built with the defaults on the first call, so it can be read before any profile has been loaded.
FSkarvelSettings& LaufendeWerte()
{
	static FSkarvelSettings Werte;
	return Werte;
}
}

FSkarvelSettings FSkarvelSettings::FromJson(const TSharedPtr<FJsonObject>& Profil)
{
	FSkarvelSettings Werte;
	if (!Profil) return Werte;
	const FJsonObject& P = *Profil;

	LeseSchriftStufe(P, Werte.SchriftStufe);
	LeseZahl(P, TEXT("laut_musik"), Lautstaerke, Werte.LautMusik);
	LeseZahl(P, TEXT("laut_effekte"), Lautstaerke, Werte.LautEffekte);
	LeseZahl(P, TEXT("laut_sprache"), Lautstaerke, Werte.LautSprache);
	LeseZahl(P, TEXT("laut_umgebung"), Lautstaerke, Werte.LautUmgebung);
	LeseZahl(P, TEXT("erschuetterung"), Lautstaerke, Werte.Erschuetterung);
	// The results of these calls are not checked. A switch that cannot be read is to keep its
	// default, which is true for some of them, so the call must leave its output alone on failure.
	P.TryGetBoolField(TEXT("blitze_reduzieren"), Werte.bBlitzeReduzieren);
	P.TryGetBoolField(TEXT("umgebungston"), Werte.bUmgebungston);
	P.TryGetBoolField(TEXT("untergrundschritte"), Werte.bUntergrundschritte);
	P.TryGetBoolField(TEXT("fenster_ohne_versatz"), Werte.bFensterOhneVersatz);
	P.TryGetBoolField(TEXT("reduzierte_bewegung"), Werte.bReduzierteBewegung);
	P.TryGetBoolField(TEXT("zahlen_eigener_schaden"), Werte.bZahlenEigenerSchaden);
	P.TryGetBoolField(TEXT("zahlen_heilung"), Werte.bZahlenHeilung);
	P.TryGetBoolField(TEXT("zahlen_eingehend"), Werte.bZahlenEingehend);
	P.TryGetBoolField(TEXT("muster_ohne_rot_gruen"), Werte.bMusterOhneRotGruen);
	P.TryGetBoolField(TEXT("leistungsanzeige"), Werte.bLeistungsanzeige);
	LeseZahl(P, TEXT("zeiger_empfindlichkeit"), Empfindlichkeit, Werte.ZeigerEmpfindlichkeit);
	LeseZahl(P, TEXT("zeiger_beschleunigung"), Beschleunigung, Werte.ZeigerBeschleunigung);
	LeseZahl(P, TEXT("karten_kante"), MinikartenKante, Werte.KartenKante);
	LeseBelegung(P, Werte.Belegung);
	return Werte;
}

// Works in place on the caller's object and sets only the fields named here; other content of the
// profile stays.
void FSkarvelSettings::ToJson(const TSharedPtr<FJsonObject>& Profil) const
{
	if (!Profil) return;
	FJsonObject& P = *Profil;

	// Fields in memory are not bound to their ranges, so each number is clamped once more on its
	// way out.
	P.SetNumberField(TEXT("schrift_stufe"), FMath::Clamp(SchriftStufe, 0, HoechsteSchriftStufe));
	P.SetNumberField(TEXT("laut_musik"), Lautstaerke.Begrenze(LautMusik));
	P.SetNumberField(TEXT("laut_effekte"), Lautstaerke.Begrenze(LautEffekte));
	P.SetNumberField(TEXT("laut_sprache"), Lautstaerke.Begrenze(LautSprache));
	P.SetNumberField(TEXT("laut_umgebung"), Lautstaerke.Begrenze(LautUmgebung));
	P.SetNumberField(TEXT("erschuetterung"), Lautstaerke.Begrenze(Erschuetterung));
	P.SetBoolField(TEXT("blitze_reduzieren"), bBlitzeReduzieren);
	P.SetBoolField(TEXT("umgebungston"), bUmgebungston);
	P.SetBoolField(TEXT("untergrundschritte"), bUntergrundschritte);
	P.SetNumberField(TEXT("zeiger_empfindlichkeit"), Empfindlichkeit.Begrenze(ZeigerEmpfindlichkeit));
	P.SetNumberField(TEXT("zeiger_beschleunigung"), Beschleunigung.Begrenze(ZeigerBeschleunigung));
	P.SetBoolField(TEXT("fenster_ohne_versatz"), bFensterOhneVersatz);
	P.SetBoolField(TEXT("reduzierte_bewegung"), bReduzierteBewegung);
	P.SetNumberField(TEXT("karten_kante"), MinikartenKante.Begrenze(KartenKante));
	P.SetBoolField(TEXT("zahlen_eigener_schaden"), bZahlenEigenerSchaden);
	P.SetBoolField(TEXT("zahlen_heilung"), bZahlenHeilung);
	P.SetBoolField(TEXT("zahlen_eingehend"), bZahlenEingehend);
	P.SetBoolField(TEXT("muster_ohne_rot_gruen"), bMusterOhneRotGruen);
	P.SetBoolField(TEXT("leistungsanzeige"), bLeistungsanzeige);

	// Always the full map with the keys in force, so the file shows every action.
	const TSharedRef<FJsonObject> Gespeichert = MakeShared<FJsonObject>();
	// KeyFor fills gaps with defaults. Once saved, a default counts as a stored key, so a later
	// change of Taste in the table does not reach that profile.
	for (const EBinding Aktion : AllBindings()) Gespeichert->SetStringField(BindingName(Aktion), KeyFor(Aktion));
	P.SetObjectField(TEXT("belegung"), Gespeichert);
}

// Names the variable in both states, 1 when motion is reduced and 3 otherwise, so applying the
// list again after switching off lifts the earlier 1.
TArray<FSkarvelSettings::FEffect> FSkarvelSettings::Effects() const
{
	return {FEffect{TEXT("sg.PostProcessQuality"), bReduzierteBewegung ? 1.f : 3.f}};
}

// The reference follows every later SetzeLaufend; copy the record if the values must not change
// underneath.
const FSkarvelSettings& FSkarvelSettings::Laufend()
{
	return LaufendeWerte();
}

// Assigns into the same object without clamping, so references from Laufend stay valid but show
// the new values.
void FSkarvelSettings::SetzeLaufend(const FSkarvelSettings& Werte)
{
	LaufendeWerte() = Werte;
}

// Casts 0 to 23 to EBinding once and keeps the list. Keine is left out because the loop ends at
// the table size.
const TArray<EBinding>& FSkarvelSettings::AllBindings()
{
	static const TArray<EBinding> Liste = [] {
		TArray<EBinding> Alle;
		for (int32 Index = 0; Index < AktionAnzahl; ++Index) Alle.Add(EBinding(Index));
		return Alle;
	}();
	return Liste;
}

// Also the initializer of the Belegung member, so a default-constructed record starts with a full
// map.
TMap<FString, FString> FSkarvelSettings::DefaultBelegung()
{
	TMap<FString, FString> Karte;
	for (const EBinding Aktion : AllBindings()) Karte.Add(BindingName(Aktion), DefaultBindingKey(Aktion));
	return Karte;
}

FString FSkarvelSettings::BindingName(EBinding Aktion)
{
	const FAktion* Eintrag = FindeAktion(Aktion);
	return Eintrag ? FString(Eintrag->Name) : FString();
}

FString FSkarvelSettings::DefaultBindingKey(EBinding Aktion)
{
	const FAktion* Eintrag = FindeAktion(Aktion);
	return Eintrag ? FString(Eintrag->Taste) : FString();
}

FString FSkarvelSettings::BindingTitel(EBinding Aktion)
{
	const FAktion* Eintrag = FindeAktion(Aktion);
	return Eintrag ? FString(Eintrag->Titel) : FString();
}

// An empty result has two meanings: the action opens no panel, or the value is no action at all.
FString FSkarvelSettings::BindingPanel(EBinding Aktion)
{
	const FAktion* Eintrag = FindeAktion(Aktion);
	return Eintrag ? FString(Eintrag->Panel) : FString();
}

FString FSkarvelSettings::KeyFor(EBinding Aktion) const
{
	// Without this exit Keine would look up an empty name in the map.
	if (!FindeAktion(Aktion)) return FString();
	const FString* Taste = Belegung.Find(BindingName(Aktion));
	// Belegung can be edited directly, so an entry may be missing or empty; both lead to the
	// table's key, for example "M" for Karte.
	return Taste && !Taste->IsEmpty() ? *Taste : DefaultBindingKey(Aktion);
}
