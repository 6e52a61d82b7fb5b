// Reading and writing the settings keys of the profile beyond what the named
// check covers: the clamps of outside numbers (without undefined conversions),
// the exact numbers written, the complete key map and the running copy.

#include "SkarvelSettings.h"

#include "ExactText.h"
#include "Json/Json.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using EBinding = FSkarvelSettings::EBinding;

// Double, as the JSON number fields are, so the value reaches the reader's own conversion to float
// or int32 unchanged.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Unendlich = std::numeric_limits<double>::infinity();

// Reads a profile that holds a single number, so the other settings come from their defaults. The
// value is set on the object directly because JSON text has no form for NaN or infinity.
FSkarvelSettings LiesZahl(const TCHAR* Schluessel, double Wert)
{
	const TSharedRef<FJsonObject> Profil = MakeShared<FJsonObject>();
	Profil->SetNumberField(Schluessel, Wert);
	return FSkarvelSettings::FromJson(Profil);
}

// Starts from an empty object, so its fields are exactly those ToJson writes.
TSharedRef<FJsonObject> Geschrieben(const FSkarvelSettings& Werte)
{
	const TSharedRef<FJsonObject> Profil = MakeShared<FJsonObject>();
	Werte.ToJson(Profil);
	return Profil;
}

// Drops the success flag of Deserialize; tests that go on to use the profile themselves check the
// returned pointer first.
TSharedPtr<FJsonObject> Gelesen(const FString& Text)
{
	TSharedPtr<FJsonObject> Profil;
	FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Profil);
	return Profil;
}

struct FSchriftFall
{
	double Gespeichert;
	int32 Erwartet;
};

TEST(SkarvelSettingsProfile, FontStepTruncatesAndReadsUnfitValuesAsZero)
{
	// The range check has to come before the cast, since converting a double that does not fit
	// int32 is undefined. So 2147483647 fits, is truncated and then clamped to 3, while 2147483648
	// does not fit and gives 0, not 3. Fractions are cut toward zero: 2.9 gives 2 and -0.5 gives
	// 0.
	const FSchriftFall Faelle[] = {{2.9, 2}, {-0.5, 0}, {3.99, 3}, {99, 3}, {-5, 0}, {1e10, 0}, {-1e10, 0}, {2147483647.0, 3},
		{2147483648.0, 0}, {NaN, 0}, {Unendlich, 0}, {-Unendlich, 0}};
	for (const FSchriftFall& Fall : Faelle)
	{
		EXPECT_EQ(LiesZahl(TEXT("schrift_stufe"), Fall.Gespeichert).SchriftStufe, Fall.Erwartet) << Fall.Gespeichert;
	}
}

struct FZahlFall
{
	const TCHAR* Schluessel;
	// A pointer to member, so one loop can check a different setting in each row.
	float FSkarvelSettings::*Feld;
	double Gespeichert;
	float Erwartet;
};

TEST(SkarvelSettingsProfile, NumbersAreClampedAndNonFiniteFloatsGiveTheDefault)
{
	using S = FSkarvelSettings;
	// Two rules meet here. A finite number outside the range goes to the nearer bound, so -5 gives
	// a map edge of 140 and 9999 gives 420. A number that is not finite as a float gives the
	// default instead, 220 for the same field, whatever its sign.
	const FZahlFall Faelle[] = {
		// 1e39 is finite as a double but not as a float, so it reads as the default.
		{TEXT("laut_musik"), &S::LautMusik, 1e39, 100.f},
		{TEXT("laut_effekte"), &S::LautEffekte, -1e39, 100.f},
		{TEXT("laut_sprache"), &S::LautSprache, -1, 0.f},
		{TEXT("laut_umgebung"), &S::LautUmgebung, NaN, 100.f},
		{TEXT("erschuetterung"), &S::Erschuetterung, -Unendlich, 100.f},
		{TEXT("erschuetterung"), &S::Erschuetterung, 12.5, 12.5f},
		{TEXT("zeiger_empfindlichkeit"), &S::ZeigerEmpfindlichkeit, 0.1, 0.2f},
		{TEXT("zeiger_empfindlichkeit"), &S::ZeigerEmpfindlichkeit, 1e39, 1.f},
		{TEXT("zeiger_beschleunigung"), &S::ZeigerBeschleunigung, -3, 0.f},
		{TEXT("zeiger_beschleunigung"), &S::ZeigerBeschleunigung, 75, 60.f},
		{TEXT("karten_kante"), &S::KartenKante, -5, 140.f},
		{TEXT("karten_kante"), &S::KartenKante, 9999, 420.f},
		{TEXT("karten_kante"), &S::KartenKante, 333.3, 333.3f},
		// Just past the largest float a double still rounds down to it (and is clamped);
		// from halfway to the next power of two on it would be infinite.
		{TEXT("karten_kante"), &S::KartenKante, 3.4028235e38, 420.f},
		{TEXT("karten_kante"), &S::KartenKante, 3.4028236e38, 220.f},
		{TEXT("karten_kante"), &S::KartenKante, -3.4028236e38, 220.f},
	};
	for (const FZahlFall& Fall : Faelle)
	{
		// Exact comparison works because the expected literal and the stored double round to the
		// same float, for example 333.3 and 333.3f.
		EXPECT_EQ(LiesZahl(Fall.Schluessel, Fall.Gespeichert).*Fall.Feld, Fall.Erwartet)
			<< FString(Fall.Schluessel) << " " << Fall.Gespeichert;
	}
}

TEST(SkarvelSettingsProfile, MistypedValuesKeepTheirDefaultsFieldByField)
{
	// Each wrong type is tried once: an array, a string for a flag, a number for a flag, null, an
	// object, and a string in place of the key map. The valid laut_effekte among them shows that a
	// bad field does not spoil its neighbours.
	const TSharedPtr<FJsonObject> Profil = Gelesen(TEXT(R"({"laut_musik": [40], "umgebungston": "false",
		"blitze_reduzieren": 1, "schrift_stufe": null, "karten_kante": {}, "laut_effekte": 30, "belegung": "Z"})"));
	ASSERT_TRUE(Profil.IsValid());
	const FSkarvelSettings Werte = FSkarvelSettings::FromJson(Profil);
	EXPECT_EQ(Werte.LautMusik, 100.f);
	// The text "false" is not read as a flag, so the default true stays.
	EXPECT_TRUE(Werte.bUmgebungston);
	EXPECT_FALSE(Werte.bBlitzeReduzieren);
	EXPECT_EQ(Werte.SchriftStufe, 0);
	EXPECT_EQ(Werte.KartenKante, 220.f);
	EXPECT_EQ(Werte.LautEffekte, 30.f);
	EXPECT_TEXT_EQ(Werte.KeyFor(EBinding::Faehigkeit1), TEXT("Z"));
	// An unusable key map still leaves the complete default one, not an empty map.
	EXPECT_EQ(Werte.Belegung.Num(), 24);
}

TEST(SkarvelSettingsProfile, KeysAreFoundIgnoringCase)
{
	// Spelling varies both in the profile's own keys and inside the key map, because the two
	// levels are looked up separately.
	const TSharedPtr<FJsonObject> Profil = Gelesen(TEXT(R"({"Laut_Musik": 40, "REDUZIERTE_BEWEGUNG": true,
		"Belegung": {"Komponente1": "F1", "AUSWEICHEN": "LeftShift", "unbekannt": "F2"}})"));
	ASSERT_TRUE(Profil.IsValid());
	const FSkarvelSettings Werte = FSkarvelSettings::FromJson(Profil);
	EXPECT_EQ(Werte.LautMusik, 40.f);
	EXPECT_TRUE(Werte.bReduzierteBewegung);
	// A stored key counts for a fixed action too: fixed only means the game UI does not rebind it.
	EXPECT_TRUE(Werte.KeyFor(EBinding::Komponente1).Equals(TEXT("F1")));
	EXPECT_TRUE(Werte.KeyFor(EBinding::Ausweichen).Equals(TEXT("LeftShift")));
	// Stored keys are laid over the full set of defaults: two actions change, the unknown name is
	// dropped and the count stays 24.
	EXPECT_EQ(Werte.Belegung.Num(), 24);
	EXPECT_FALSE(Werte.Belegung.Contains(TEXT("unbekannt")));
}

TEST(SkarvelSettingsProfile, WritesEveryKeyClampedAndLeavesOtherKeysAlone)
{
	const TSharedRef<FJsonObject> Profil = MakeShared<FJsonObject>();
	// A key that is not one of the settings, and below it one that is, with an old value: the
	// first must survive the write and the second must be overwritten.
	Profil->SetStringField(TEXT("graphics_profile"), TEXT("Sparsam"));
	Profil->SetNumberField(TEXT("laut_musik"), 12);

	FSkarvelSettings Werte;
	Werte.SchriftStufe = 7;
	// The fields are public and can hold anything, so writing has to clamp as well as reading. A
	// NaN that got through could not be expressed in the profile's JSON text.
	Werte.LautMusik = std::numeric_limits<float>::quiet_NaN();
	Werte.LautEffekte = -30.f;
	Werte.Erschuetterung = std::numeric_limits<float>::infinity();
	Werte.ZeigerEmpfindlichkeit = 0.1f;
	Werte.ZeigerBeschleunigung = 75.f;
	Werte.KartenKante = -std::numeric_limits<float>::infinity();
	Werte.ToJson(Profil);

	// 20 settings keys plus graphics_profile. The laut_musik that was already there is replaced,
	// not added a second time.
	EXPECT_EQ(Profil->Values.Num(), 21);
	EXPECT_TEXT_EQ(Profil->GetStringField(TEXT("graphics_profile")), TEXT("Sparsam"));
	EXPECT_EQ(Profil->GetNumberField(TEXT("schrift_stufe")), 3);
	EXPECT_EQ(Profil->GetNumberField(TEXT("laut_musik")), 100);
	EXPECT_EQ(Profil->GetNumberField(TEXT("laut_effekte")), 0);
	EXPECT_EQ(Profil->GetNumberField(TEXT("erschuetterung")), 100);
	// The number written is the 32-bit value itself, converted exactly.
	EXPECT_EQ(Profil->GetNumberField(TEXT("zeiger_empfindlichkeit")), double(0.2f));
	EXPECT_EQ(Profil->GetNumberField(TEXT("zeiger_beschleunigung")), 60);
	// Negative infinity gives the default 220, not the lower bound 140.
	EXPECT_EQ(Profil->GetNumberField(TEXT("karten_kante")), 220);

	// A second write into the same object must replace the earlier 3, and the lower end of the
	// font step is clamped too.
	Werte.SchriftStufe = -2;
	Werte.ToJson(Profil);
	EXPECT_EQ(Profil->GetNumberField(TEXT("schrift_stufe")), 0);
}

TEST(SkarvelSettingsProfile, WritesTheKeysInTheirOrder)
{
	const TSharedRef<FJsonObject> Profil = Geschrieben(FSkarvelSettings());
	const TCHAR* const Reihenfolge[] = {TEXT("schrift_stufe"), TEXT("laut_musik"), TEXT("laut_effekte"), TEXT("laut_sprache"),
		TEXT("laut_umgebung"), TEXT("erschuetterung"), TEXT("blitze_reduzieren"), TEXT("umgebungston"),
		TEXT("untergrundschritte"), TEXT("zeiger_empfindlichkeit"), TEXT("zeiger_beschleunigung"), TEXT("fenster_ohne_versatz"),
		TEXT("reduzierte_bewegung"), TEXT("karten_kante"), TEXT("zahlen_eigener_schaden"), TEXT("zahlen_heilung"),
		TEXT("zahlen_eingehend"), TEXT("muster_ohne_rot_gruen"), TEXT("leistungsanzeige"), TEXT("belegung")};
	// Must hold before the loop, which takes one entry of Reihenfolge per field.
	ASSERT_EQ(Profil->Values.Num(), 20);
	int32 Index = 0;
	for (const FJsonFieldRef& Feld : Profil->Values) EXPECT_TRUE(Feld.Key.Equals(Reihenfolge[Index++])) << Feld.Key;
}

TEST(SkarvelSettingsProfile, ReplacesAKeyMapOfAnotherSpellingWithAllTwentyFourActions)
{
	// The key map is stored under "Belegung" while ToJson writes "belegung". Writing back into the
	// same object must leave one map, not two that differ in case.
	const TSharedPtr<FJsonObject> Profil = Gelesen(TEXT(R"({"Belegung": {"Ausweichen": "leftshift", "fremd": "F9"}})"));
	ASSERT_TRUE(Profil.IsValid());
	FSkarvelSettings Werte = FSkarvelSettings::FromJson(Profil);
	// Differs in case from the action name "inventar". The written map must carry Tab under the
	// lower-case name and still have 24 entries.
	Werte.Belegung.Add(TEXT("Inventar"), TEXT("Tab"));
	Werte.ToJson(Profil);

	int32 Karten = 0; // profile keys ignore case, so any spelling counts
	for (const FJsonFieldRef& Feld : Profil->Values) Karten += Feld.Key.Equals(TEXT("belegung"), ESearchCase::IgnoreCase) ? 1 : 0;
	EXPECT_EQ(Karten, 1);
	const TSharedPtr<FJsonObject> Belegung = Profil->GetObjectField(TEXT("belegung"));
	ASSERT_TRUE(Belegung.IsValid());
	// Guards the loop below, which takes one action per field from AllBindings.
	ASSERT_EQ(Belegung->Values.Num(), 24);
	int32 Index = 0;
	for (const FJsonFieldRef& Feld : Belegung->Values)
	{
		const EBinding Aktion = FSkarvelSettings::AllBindings()[Index++];
		EXPECT_TRUE(Feld.Key.Equals(FSkarvelSettings::BindingName(Aktion))) << Feld.Key;
		EXPECT_TRUE(Feld.Key.Equals(Feld.Key.ToLower())) << Feld.Key;
	}
	// Key names keep the spelling they were given.
	EXPECT_TRUE(Belegung->GetStringField(TEXT("angreifen")).Equals(TEXT("LeftMouseButton")));
	EXPECT_TRUE(Belegung->GetStringField(TEXT("ausweichen")).Equals(TEXT("leftshift")));
	EXPECT_TRUE(Belegung->GetStringField(TEXT("inventar")).Equals(TEXT("Tab")));
	EXPECT_FALSE(Belegung->HasField(TEXT("fremd")));
}

TEST(SkarvelSettingsProfile, SurvivesTheProfileFileText)
{
	FSkarvelSettings Werte;
	Werte.SchriftStufe = 2;
	// 33.3 has no exact binary form, so getting the same float back shows that the text carries
	// enough digits.
	Werte.LautUmgebung = 33.3f;
	Werte.ZeigerEmpfindlichkeit = 0.75f;
	Werte.ZeigerBeschleunigung = 35.f;
	Werte.KartenKante = 180.f;
	Werte.bLeistungsanzeige = true;
	Werte.bUntergrundschritte = false;
	ASSERT_TRUE(Werte.Belege(EBinding::MenueGrafik, TEXT("F10")));

	FString Text;
	ASSERT_TRUE(FJsonSerializer::Serialize(TSharedPtr<FJsonObject>(Geschrieben(Werte)), TJsonWriterFactory<>::Create(&Text)));
	// Goes through real text instead of handing the object over, so number formatting and parsing
	// are part of the round trip.
	const FSkarvelSettings Zurueck = FSkarvelSettings::FromJson(Gelesen(Text));
	EXPECT_EQ(Zurueck.SchriftStufe, 2);
	EXPECT_EQ(Zurueck.LautUmgebung, 33.3f);
	EXPECT_EQ(Zurueck.ZeigerEmpfindlichkeit, 0.75f);
	EXPECT_EQ(Zurueck.ZeigerBeschleunigung, 35.f);
	EXPECT_EQ(Zurueck.KartenKante, 180.f);
	EXPECT_TRUE(Zurueck.bLeistungsanzeige);
	EXPECT_FALSE(Zurueck.bUntergrundschritte);
	EXPECT_TRUE(Zurueck.KeyFor(EBinding::MenueGrafik).Equals(TEXT("F10")));
}

TEST(SkarvelSettingsProfile, RunningCopyIsReplacedWhole)
{
	// A copy, not a reference: a reference to the running settings would change with SetzeLaufend
	// and could not be used to restore them.
	const FSkarvelSettings Vorher = FSkarvelSettings::Laufend();
	EXPECT_TRUE(Vorher.KeyFor(EBinding::Heiltrank).Equals(TEXT("Q")));

	FSkarvelSettings Neu;
	Neu.bMusterOhneRotGruen = true;
	Neu.LautEffekte = 10.f;
	// Leaves a map with a single entry, so the checks below can tell an unchanged copy from one
	// that was filled up with defaults.
	Neu.Belegung.Empty();
	// Comes before SetzeLaufend, so a failure that ends the test here leaves the running settings
	// untouched.
	ASSERT_TRUE(Neu.Belege(EBinding::Heiltrank, TEXT("H")));
	FSkarvelSettings::SetzeLaufend(Neu);
	// Changed after the handover; the running value must stay 10, which shows that it does not
	// refer to Neu.
	Neu.LautEffekte = 90.f;

	const FSkarvelSettings& Laufend = FSkarvelSettings::Laufend();
	EXPECT_TRUE(Laufend.bMusterOhneRotGruen);
	EXPECT_EQ(Laufend.LautEffekte, 10.f);
	EXPECT_EQ(Laufend.Belegung.Num(), 1);
	EXPECT_TRUE(Laufend.KeyFor(EBinding::Heiltrank).Equals(TEXT("H")));
	// Karte has no entry in the running map, so "M" comes from KeyFor's fallback to the default.
	EXPECT_TRUE(Laufend.KeyFor(EBinding::Karte).Equals(TEXT("M")));
	// The running settings are shared by the whole process, so later tests would otherwise see H
	// for Heiltrank.
	FSkarvelSettings::SetzeLaufend(Vorher);
}

TEST(SkarvelSettingsProfile, EffectsNameOnlyThePostProcessingLevel)
{
	FSkarvelSettings Werte;
	for (const bool bReduziert : {false, true})
	{
		// Both states are checked on the same object: the level is 1 with reduced motion and 3
		// without, so switching back names the full level again instead of leaving the effect out.
		Werte.bReduzierteBewegung = bReduziert;
		const TArray<FSkarvelSettings::FEffect> Effekte = Werte.Effects();
		ASSERT_EQ(Effekte.Num(), 1);
		EXPECT_TRUE(Effekte[0].Variable.Equals(TEXT("sg.PostProcessQuality")));
		EXPECT_EQ(Effekte[0].Value, bReduziert ? 1.f : 3.f);
	}
}
}
