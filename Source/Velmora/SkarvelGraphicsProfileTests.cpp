/*
 * Checks the graphics profiles in six steps: the table, the clamping, the lookup, the texts, the
 * console settings and the saved choice. The steps share no data of their own and read the same
 * built-in table, so their order does not matter. The expected levels and German texts are written
 * out here, so a change to the table or the wording has to be repeated in this test. The console
 * step also asks the running engine whether the variables exist.
 */
#include "SkarvelGraphicsProfile.h"

#include "Automation/AutomationTest.h"
#include "Engine/Console/ConsoleManager.h"
#include "Json/JsonObject.h"

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FSkarvelGraphicsProfileTest, "Velmora.Hud.GraphicsProfile",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

namespace
{
using FProfile = FSkarvelGraphicsProfile;

void PruefeRegister(FAutomationTestBase& T)
{
	const TArray<FProfile>& Register = FProfile::Registry();
	T.TestEqual(TEXT("Zwei Profile"), Register.Num(), 2);
	// The entries are read by index below, so a wrong count has to end the step here instead of
	// reading past the array.
	if (Register.Num() != 2) return;
	T.TestEqual(TEXT("Sparsam zuerst"), Register[0].Name, TEXT("Sparsam"));
	T.TestEqual(TEXT("Klar an zweiter Stelle"), Register[1].Name, TEXT("Klar"));
	const TArray<FProfile> Alle = Register;
	T.TestEqual(TEXT("Alle"), Alle.Num(), 2);

	const FProfile& Sparsam = Register[0];
	T.TestEqual(TEXT("Sparsam Schatten"), Sparsam.ShadowQuality, 0);
	T.TestEqual(TEXT("Sparsam Effekte"), Sparsam.EffectsQuality, 0);
	T.TestEqual(TEXT("Sparsam Nachbearbeitung"), Sparsam.PostProcessQuality, 0);
	T.TestEqual(TEXT("Sparsam Sichtweite"), Sparsam.ViewDistanceQuality, 1);
	T.TestEqual(TEXT("Sparsam Auflösung"), Sparsam.ScreenPercentage, 70);
	const FProfile& Klar = Register[1];
	T.TestEqual(TEXT("Klar Schatten"), Klar.ShadowQuality, 2);
	T.TestEqual(TEXT("Klar Effekte"), Klar.EffectsQuality, 2);
	T.TestEqual(TEXT("Klar Nachbearbeitung"), Klar.PostProcessQuality, 2);
	T.TestEqual(TEXT("Klar Sichtweite"), Klar.ViewDistanceQuality, 2);
	T.TestEqual(TEXT("Klar Auflösung"), Klar.ScreenPercentage, 100);
}

void PruefeGrenzen(FAutomationTestBase& T)
{
	// One constructor call covers both ends: 9 and 7 are above the range, -4 is below it, 3 is the
	// highest level allowed, and 250 exceeds the percentage limit.
	const FProfile Unsinn(TEXT("Unsinn"), 9, -4, 3, 7, 250);
	T.TestEqual(TEXT("Oben begrenzt"), Unsinn.ShadowQuality, 3);
	T.TestEqual(TEXT("Unten begrenzt"), Unsinn.EffectsQuality, 0);
	T.TestEqual(TEXT("Bleibt erhalten"), Unsinn.PostProcessQuality, 3);
	T.TestEqual(TEXT("Sichtweite begrenzt"), Unsinn.ViewDistanceQuality, 3);
	T.TestEqual(TEXT("Prozent gedeckelt"), Unsinn.ScreenPercentage, 100);
	T.TestEqual(TEXT("Name bleibt"), Unsinn.Name, TEXT("Unsinn"));
	// Validity depends on the name alone; levels out of range are clamped and do not make a
	// profile invalid.
	T.TestTrue(TEXT("Trotz Unsinn gültig"), Unsinn.IsValid());
	T.TestFalse(TEXT("Leerer Name ungültig"), FProfile(TEXT(""), 2, 2, 2, 2, 100).IsValid());

	// Builds a profile that varies only in the shadow level. The other levels go through the same
	// clamp, so one of them stands for all four.
	const auto Schatten = [](int32 Stufe) { return FProfile(TEXT("Stufe"), Stufe, 0, 0, 0, 100).ShadowQuality; };
	T.TestEqual(TEXT("Stufe 0 steht"), Schatten(0), 0);
	T.TestEqual(TEXT("Stufe 3 steht"), Schatten(3), 3);
	T.TestEqual(TEXT("Stufe 5 fällt auf 3"), Schatten(5), 3);
	T.TestEqual(TEXT("Stufe -2 fällt auf 0"), Schatten(-2), 0);
	// The same for the percentage, whose lower limit is 50 and not 0.
	const auto Prozent = [](int32 Wert) { return FProfile(TEXT("Prozent"), 0, 0, 0, 0, Wert).ScreenPercentage; };
	T.TestEqual(TEXT("Prozent 50 steht"), Prozent(50), 50);
	T.TestEqual(TEXT("Prozent 20 fällt auf 50"), Prozent(20), 50);
	T.TestEqual(TEXT("Prozent 150 fällt auf 100"), Prozent(150), 100);
}

void PruefeSuche(FAutomationTestBase& T)
{
	const FProfile* Sparsam = FProfile::Find(TEXT("Sparsam"));
	T.TestNotNull(TEXT("Sparsam gefunden"), Sparsam);
	T.TestNotNull(TEXT("Klar gefunden"), FProfile::Find(TEXT("Klar")));
	T.TestNull(TEXT("Unbekanntes nicht gefunden"), FProfile::Find(TEXT("Ultra")));
	// Compares addresses, not contents: Find has to return the table entry itself and not a copy.
	T.TestTrue(TEXT("Zeiger zeigt ins Register"), Sparsam == &FProfile::Registry()[0]);
	// Copying the table must leave it usable, so the lookup after the copy reads the name through
	// a fresh pointer.
	const TArray<FProfile> Kopie = FProfile::Registry();
	const FProfile* Klar = FProfile::Find(TEXT("Klar"));
	// The conditional keeps a failed lookup from dereferencing null; the comparison then fails on
	// the empty name.
	T.TestEqual(TEXT("Fund nach Kopie lesbar"), Klar ? Klar->Name : FString(), TEXT("Klar"));
	T.TestEqual(TEXT("Kopie unverändert"), Kopie.Num(), 2);

	T.TestEqual(TEXT("Bekannter Name"), FProfile::Resolve(TEXT("Sparsam")).Name, TEXT("Sparsam"));
	// "Ultra" is in no table row, so the result is the second entry with its 100 percent.
	const FProfile Rueckfall = FProfile::Resolve(TEXT("Ultra"));
	T.TestEqual(TEXT("Unbekannt fällt auf Klar"), Rueckfall.Name, TEXT("Klar"));
	T.TestEqual(TEXT("Rückfall ist lesbar"), Rueckfall.ScreenPercentage, 100);
	T.TestEqual(TEXT("Leerer Name fällt auf Klar"), FProfile::Resolve(TEXT("")).Name, TEXT("Klar"));

	const FProfile* Klein = FProfile::Find(TEXT("sparsam"));
	// Another spelling must reach the very same entry, hence the pointer comparison.
	T.TestTrue(TEXT("Kleinschreibung findet Sparsam"), Klein == Sparsam);
	T.TestEqual(TEXT("Kleinschreibung löst Sparsam auf"), FProfile::Resolve(TEXT("sparsam")).ScreenPercentage, 70);
}

void PruefeTexte(FAutomationTestBase& T)
{
	const FProfile Sparsam = FProfile::Resolve(TEXT("Sparsam"));
	// The levels 0, 0, 0, 1 and 70 are those of the first table row, in the order in which
	// Description prints them.
	const FString Stufen = TEXT("Schatten 0 · Effekte 0 · Nachbearbeitung 0 · Sichtweite 1 · Auflösung 70 %");
	T.TestEqual(TEXT("Beschreibung nennt alle Stufen"), Sparsam.Description(), Stufen);
	// Summary puts the name in front of the same description, so both checks share one expected
	// text.
	T.TestEqual(TEXT("Zusammenfassung"), FProfile::Summary(Sparsam), FString(TEXT("Sparsam aktiv · ")) + Stufen);
	T.TestTrue(
		TEXT("Hinweis nennt das Messen"), FProfile::Hint().Contains(TEXT("nur im Spiel messen"), ESearchCase::CaseSensitive));
}

void PruefeKonsole(FAutomationTestBase& T)
{
	const TArray<FProfile::FSetting> Angaben = FProfile::Resolve(TEXT("Sparsam")).Settings();
	T.TestEqual(TEXT("Fünf Angaben je Profil"), Angaben.Num(), 5);
	// The checks below read index 3 and 4, so they need all five entries.
	if (Angaben.Num() != 5) return;
	T.TestEqual(TEXT("Schatten zuerst"), Angaben[0].Variable, TEXT("sg.ShadowQuality"));
	T.TestEqual(TEXT("Auflösung zuletzt"), Angaben[4].Variable, TEXT("r.ScreenPercentage"));
	// "Sparsam" has 70 here and 1 for the view distance, values that differ from its other levels,
	// so swapped fields would show.
	T.TestEqual(TEXT("Wert passt zum Feld"), Angaben[4].Value, 70);
	T.TestEqual(TEXT("Sichtweite passt zum Feld"), Angaben[3].Value, 1);
	bool bLeer = false;
	bool bDoppelt = false;
	// Collects over all entries and reports once afterwards. Each name is compared only with
	// earlier ones, which covers every pair exactly once.
	for (int32 Index = 0; Index < Angaben.Num(); ++Index)
	{
		bLeer |= Angaben[Index].Variable.IsEmpty();
		// Console variable names ignore case, so a doubling in another case is a doubling too.
		for (int32 Frueher = 0; Frueher < Index; ++Frueher) bDoppelt |= Angaben[Frueher].Variable == Angaben[Index].Variable;
	}
	T.TestFalse(TEXT("Kein leerer Variablenname"), bLeer);
	T.TestFalse(TEXT("Namen ohne Doppelung"), bDoppelt);

	// Asks the engine's console for each name. A misspelled variable would otherwise go unnoticed
	// until a profile is applied.
	for (const FProfile& Profil : FProfile::Registry())
	{
		for (const FProfile::FSetting& Angabe : Profil.Settings())
		{
			T.TestNotNull(*FString::Printf(TEXT("Konsolenvariable %s existiert"), Angabe.Variable),
				IConsoleManager::Get().FindConsoleVariable(Angabe.Variable));
		}
	}
}

void PruefeProfil(FAutomationTestBase& T)
{
	const TSharedRef<FJsonObject> Profil = MakeShared<FJsonObject>();
	FProfile::Resolve(TEXT("Sparsam")).SaveTo(*Profil);
	// Exactly one field proves that no level is stored beside the name.
	T.TestEqual(TEXT("Genau ein Feld"), Profil->Values.Num(), 1);
	// The count is tested first, because reading the first entry of an empty object would be
	// invalid.
	T.TestTrue(TEXT("Feld heißt graphics_profile"),
		Profil->Values.Num() == 1 && Profil->Values.begin()->Key.Equals(TEXT("graphics_profile"))
			&& Profil->HasTypedField<EJson::String>(TEXT("graphics_profile")));
	T.TestEqual(TEXT("Rückgelesen"), FProfile::LoadFrom(Profil), TEXT("Sparsam"));

	// Fields that look like levels must be ignored. With 3 and 100 they differ from the 0 and 70
	// expected below, so reading them would be noticed.
	Profil->SetNumberField(TEXT("shadow"), 3);
	Profil->SetNumberField(TEXT("screen"), 100);
	const FProfile Geladen = FProfile::Resolve(FProfile::LoadFrom(Profil));
	T.TestEqual(TEXT("Schatten bleibt im Profil"), Geladen.ShadowQuality, 0);
	T.TestEqual(TEXT("Auflösung bleibt im Profil"), Geladen.ScreenPercentage, 70);
	T.TestEqual(TEXT("Fremde Felder ändern nichts"), Geladen.Name, TEXT("Sparsam"));

	// Stores any JSON value under the profile's key and returns the name that loading makes of it.
	const auto Mit = [](const TSharedPtr<FJsonValue>& Wert) {
		const TSharedRef<FJsonObject> Objekt = MakeShared<FJsonObject>();
		Objekt->SetField(TEXT("graphics_profile"), Wert);
		return FProfile::LoadFrom(Objekt);
	};
	T.TestEqual(TEXT("Ohne Objekt Klar"), FProfile::LoadFrom(nullptr), TEXT("Klar"));
	// Here the object exists but the field is missing, the other way to end up without a stored
	// name.
	T.TestEqual(TEXT("Leeres Objekt Klar"), FProfile::LoadFrom(MakeShared<FJsonObject>()), TEXT("Klar"));
	T.TestEqual(TEXT("Fremder Name fällt auf Klar"), Mit(MakeShared<FJsonValueString>(TEXT("Ultra"))), TEXT("Klar"));
	// A number names no profile even if it were read as text, so the fallback applies either way.
	T.TestEqual(TEXT("Zahl statt Name fällt auf Klar"), Mit(MakeShared<FJsonValueNumber>(2)), TEXT("Klar"));
}
}

bool FSkarvelGraphicsProfileTest::RunTest(const FString& /*Parameters*/)
{
	PruefeRegister(*this);
	PruefeGrenzen(*this);
	PruefeSuche(*this);
	PruefeTexte(*this);
	PruefeKonsole(*this);
	PruefeProfil(*this);
	return true;
}
