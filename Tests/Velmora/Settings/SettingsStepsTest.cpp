// Pointer steps, previews, font factors and the summary lines, exactly.

#include "SkarvelSettings.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Unendlich = std::numeric_limits<float>::infinity();

// A starting value with the results of one step up and one step down from it.
struct FStufenFall
{
	float Wert;
	float Hoeher;
	float Tiefer;
};

TEST(SkarvelSettingsSteps, SensitivitySnapsToTheNearestStepThenMoves)
{
	// The rows imply the steps 0.5, 0.75, 1, 1.5, 2 and 2.5. The value snaps first and moves
	// second: 1.3 is nearest to 1.5, so up gives 2 and down gives 1. At either end the step stays
	// where it is. NaN and infinity both start from the lowest step, so infinity does not behave
	// like the large value 9.
	const FStufenFall Faelle[] = {
		{1.f, 1.5f, 0.75f},
		// Halfway between 1.0 and 1.5: the lower step wins the tie.
		{1.25f, 1.5f, 0.75f},
		{1.2f, 1.5f, 0.75f},
		{1.3f, 2.f, 1.f},
		{0.5f, 0.75f, 0.5f},
		{2.5f, 2.5f, 2.f},
		{0.1f, 0.75f, 0.5f},
		{9.f, 2.5f, 2.f},
		{NaN, 0.75f, 0.5f},
		{Unendlich, 0.75f, 0.5f},
	};
	for (const FStufenFall& Fall : Faelle)
	{
		EXPECT_EQ(FSkarvelSettings::EmpfindlichkeitStufeUp(Fall.Wert), Fall.Hoeher) << Fall.Wert;
		EXPECT_EQ(FSkarvelSettings::EmpfindlichkeitStufeDown(Fall.Wert), Fall.Tiefer) << Fall.Wert;
	}
}

TEST(SkarvelSettingsSteps, AccelerationSnapsToTheNearestStepThenMoves)
{
	// The steps are 0, 5, 10, 20, 35 and 60, and ties go to the lower one. 7.5 snaps to 5 and
	// moves to 10 or 0; 27.5 lies midway between 20 and 35, snaps to 20 and moves to 35 or 10.
	const FStufenFall Faelle[] = {
		{0.f, 5.f, 0.f},
		{7.5f, 10.f, 0.f},
		{27.5f, 35.f, 10.f},
		{60.f, 60.f, 35.f},
		{500.f, 60.f, 35.f},
		{-4.f, 5.f, 0.f},
		{NaN, 5.f, 0.f},
	};
	for (const FStufenFall& Fall : Faelle)
	{
		EXPECT_EQ(FSkarvelSettings::BeschleunigungStufeUp(Fall.Wert), Fall.Hoeher) << Fall.Wert;
		EXPECT_EQ(FSkarvelSettings::BeschleunigungStufeDown(Fall.Wert), Fall.Tiefer) << Fall.Wert;
	}
}

struct FVorschauFall
{
	float Wert;
	const TCHAR* Text;
};

TEST(SkarvelSettingsSteps, SensitivityPreviews)
{
	// The value is clamped to 0.2 to 3 before it is described, so 0.1 reads as 20 % and 7 as 300
	// %. A non-finite value reads as the default 1, unlike in the step functions, where it starts
	// from the lowest step. The rows on either side of a change in wording, such as 1.1 and 1.2,
	// fix where the bands may lie.
	const FVorschauFall Faelle[] = {
		{0.1f, TEXT("langsam · 20 % der normalen Geschwindigkeit")},
		{0.2f, TEXT("langsam · 20 % der normalen Geschwindigkeit")},
		{0.5f, TEXT("langsam · 50 % der normalen Geschwindigkeit")},
		{0.75f, TEXT("langsam · 75 % der normalen Geschwindigkeit")},
		{0.9f, TEXT("normal")},
		{1.f, TEXT("normal")},
		{1.1f, TEXT("normal")},
		{1.2f, TEXT("schnell · 120 %")},
		{1.5f, TEXT("schnell · 150 %")},
		{1.6f, TEXT("schnell · 160 %")},
		{2.f, TEXT("sehr schnell · 200 %")},
		{2.5f, TEXT("sehr schnell · 250 %")},
		{7.f, TEXT("sehr schnell · 300 %")},
		{-1.f, TEXT("langsam · 20 % der normalen Geschwindigkeit")},
		{NaN, TEXT("normal")},
		{Unendlich, TEXT("normal")},
	};
	for (const FVorschauFall& Fall : Faelle)
	{
		EXPECT_TRUE(FSkarvelSettings::EmpfindlichkeitVorschau(Fall.Wert).Equals(Fall.Text)) << Fall.Wert;
	}
}

TEST(SkarvelSettingsSteps, AccelerationPreviews)
{
	// Zero, negative and non-finite values all mean no smoothing. Infinity is therefore "aus",
	// while the merely large 1000 is clamped and stays in the strongest band.
	const FVorschauFall Faelle[] = {
		{0.f, TEXT("aus · der Zeiger folgt der Hand sofort")},
		{-3.f, TEXT("aus · der Zeiger folgt der Hand sofort")},
		{NaN, TEXT("aus · der Zeiger folgt der Hand sofort")},
		{Unendlich, TEXT("aus · der Zeiger folgt der Hand sofort")},
		{5.f, TEXT("leicht geglaettet")},
		{10.f, TEXT("leicht geglaettet")},
		{20.f, TEXT("geglaettet · feine Bewegungen werden ruhiger")},
		{35.f, TEXT("geglaettet · feine Bewegungen werden ruhiger")},
		{60.f, TEXT("stark geglaettet")},
		{1000.f, TEXT("stark geglaettet")},
	};
	for (const FVorschauFall& Fall : Faelle)
	{
		EXPECT_TRUE(FSkarvelSettings::BeschleunigungVorschau(Fall.Wert).Equals(Fall.Text)) << Fall.Wert;
	}
}

TEST(SkarvelSettingsSteps, FontFactorClampsTheStep)
{
	// Steps outside 0 to 3 take the factor of the nearer end, so 7 gives the same 1.6 as 3.
	EXPECT_EQ(FSkarvelSettings::SchriftFaktor(-4), 1.f);
	EXPECT_EQ(FSkarvelSettings::SchriftFaktor(1), 1.15f);
	EXPECT_EQ(FSkarvelSettings::SchriftFaktor(3), 1.6f);
	EXPECT_EQ(FSkarvelSettings::SchriftFaktor(7), 1.6f);
}

// Compares every line in order. The length check returns before the loop could index past the end
// of Ist.
void ErwarteZeilen(const TArray<FString>& Ist, std::initializer_list<const TCHAR*> Soll)
{
	ASSERT_EQ(Ist.Num(), int32(Soll.size()));
	int32 Index = 0;
	for (const TCHAR* Zeile : Soll)
	{
		EXPECT_TRUE(Ist[Index].Equals(Zeile)) << Ist[Index];
		++Index;
	}
}

TEST(SkarvelSettingsSteps, DescribesTheDefaults)
{
	// Fixes the order of all 13 lines, which the next tests rely on when they pick a line by
	// index. Step numbers count from 1, so the default sensitivity 1.0 is step 3, after 0.5 and
	// 0.75.
	ErwarteZeilen(FSkarvelSettings::Describe(FSkarvelSettings()),
		{
			TEXT("Schriftgrad: 0 (100 %) · #138"),
			TEXT("Ton: Musik 100 · Effekte 100 · Sprache 100 · #139"),
			TEXT("Bildschirmerschuetterung: 100 % · #103 · wirkt erst mit Shake im Spiel"),
			TEXT("Zauberblitze reduzieren: aus · #104"),
			TEXT("Umgebungsgeraeusche je Gebiet: an · #105"),
			TEXT("Schritte nach Untergrund: an · #106"),
			TEXT("Zeiger: Empfindlichkeit Stufe 3 (1.00 · normal) · Beschleunigung Stufe 1 (0 · aus · der Zeiger folgt der Hand "
				 "sofort) · #124 #169"),
			TEXT("Fenster/Vollbild ohne Zeigerversatz: an · #125"),
			TEXT("Reduzierte Bewegung: aus · #145"),
			TEXT("Minikarte: 220 px Kante · #99"),
			TEXT("Zahlen: Schaden an · Heilung an · Eingehend an · #91"),
			TEXT("Gefahrenmuster ohne Rot-Gruen: aus · #92"),
			TEXT("Leistungsanzeige: aus · #133"),
		});
}

TEST(SkarvelSettingsSteps, DescribesOutOfRangeValuesClampedButTheFontStepAsStored)
{
	FSkarvelSettings Werte;
	Werte.SchriftStufe = 7;
	Werte.LautMusik = 40.5f;
	Werte.LautEffekte = -12.f;
	Werte.LautSprache = NaN;
	Werte.Erschuetterung = 0.f;
	Werte.bBlitzeReduzieren = true;
	Werte.ZeigerEmpfindlichkeit = 0.1f;
	Werte.ZeigerBeschleunigung = 27.f;
	Werte.KartenKante = 1000.f;
	Werte.bZahlenHeilung = false;
	Werte.bLeistungsanzeige = true;
	const TArray<FString> Zeilen = FSkarvelSettings::Describe(Werte);
	ASSERT_EQ(Zeilen.Num(), 13);
	// The step is printed as stored, 7, while the percentage comes from the clamped factor 1.6.
	EXPECT_TRUE(Zeilen[0].Equals(TEXT("Schriftgrad: 7 (160 %) · #138"))) << Zeilen[0];
	// 40.5 is rounded up to 41, -12 is clamped to 0 and NaN gives the default 100.
	EXPECT_TRUE(Zeilen[1].Equals(TEXT("Ton: Musik 41 · Effekte 0 · Sprache 100 · #139"))) << Zeilen[1];
	EXPECT_TRUE(Zeilen[2].Equals(TEXT("Bildschirmerschuetterung: aus · #103 · wirkt erst mit Shake im Spiel"))) << Zeilen[2];
	EXPECT_TRUE(Zeilen[3].Equals(TEXT("Zauberblitze reduzieren: an · #104"))) << Zeilen[3];
	// 0.1 is shown as the clamped 0.20 and counts as step 1. 27 is within range and printed as it
	// is; only its step number is snapped, to 20, the fourth step, which is 7 away while 35 is 8
	// away.
	EXPECT_TRUE(Zeilen[6].Equals(TEXT("Zeiger: Empfindlichkeit Stufe 1 (0.20 · langsam · 20 % der normalen Geschwindigkeit) · "
									  "Beschleunigung Stufe 4 (27 · geglaettet · feine Bewegungen werden ruhiger) · #124 #169")))
		<< Zeilen[6];
	EXPECT_TRUE(Zeilen[9].Equals(TEXT("Minikarte: 420 px Kante · #99"))) << Zeilen[9];
	EXPECT_TRUE(Zeilen[10].Equals(TEXT("Zahlen: Schaden an · Heilung aus · Eingehend an · #91"))) << Zeilen[10];
	EXPECT_TRUE(Zeilen[12].Equals(TEXT("Leistungsanzeige: an · #133"))) << Zeilen[12];

	// NaN stands for the default 100 %, not for the "aus" that a stored 0 gives.
	Werte.Erschuetterung = NaN;
	EXPECT_TRUE(FSkarvelSettings::Describe(Werte)[2].Equals(
		TEXT("Bildschirmerschuetterung: 100 % · #103 · wirkt erst mit Shake im Spiel")));
	// A half goes up to 63; rounding halves to the even neighbour would give 62.
	Werte.Erschuetterung = 62.5f;
	EXPECT_TRUE(FSkarvelSettings::Describe(Werte)[2].Equals(
		TEXT("Bildschirmerschuetterung: 63 % · #103 · wirkt erst mit Shake im Spiel")));
}

TEST(SkarvelSettingsSteps, PointerLineOfANonFiniteValueDescribesTheDefault)
{
	FSkarvelSettings Werte;
	// The line shows step 3, the default's, although the step functions treat NaN as the lowest
	// step. The default has to be put in before the step number is looked up.
	Werte.ZeigerEmpfindlichkeit = NaN;
	Werte.ZeigerBeschleunigung = Unendlich;
	EXPECT_TRUE(FSkarvelSettings::Describe(Werte)[6].Equals(
		TEXT("Zeiger: Empfindlichkeit Stufe 3 (1.00 · normal) · "
			 "Beschleunigung Stufe 1 (0 · aus · der Zeiger folgt der Hand sofort) · #124 #169")))
		<< FSkarvelSettings::Describe(Werte)[6];
}
}
