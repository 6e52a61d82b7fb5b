// The recipe tables, row by row: each recipe must give exactly the samples
// that Klang makes from the row's numbers, so a changed value in a row, in a
// second layer or in the shared harmonics and gain shows here.

#include "SkarvelKlang.h"

#include <gtest/gtest.h>

namespace
{
using EBoden = FSkarvelKlang::EBoden;
using ESchule = FSkarvelKlang::ESchule;

// Both sides of a comparison take this seed, so that their samples can match one for one.
constexpr int32 Seed = 4242;

// A row as the test expects it. The numbers are written out here and not read from FSkarvelKlang,
// so a changed table value makes the two sides differ.
struct FZeile
{
	int32 Wert; // floor or school number
	float Dauer;
	float Frequenz;
	float Abklingen;
	float Rauschen;
};

TArray<int16> Effekt(int32 InSeed, float Dauer, float Frequenz, float Abklingen, float Rauschen)
{
	// Harmonics 0.35 and gain 0.34 are shared by footsteps, spells and combat. Ambiences bring
	// their own harmonics and a lower gain, so they do not go through this helper.
	return FSkarvelKlang::Klang(InSeed, Dauer, Frequenz, Abklingen, Rauschen, 0.35f, 0.34f);
}

// The main layer with its second layer laid over it from its share of the main duration on.
TArray<int16> ZweiSchichten(const FZeile& Zeile, int32 SeedVersatz, float DauerMal, float FrequenzMal, float AbklingenMal,
	float RauschenMal, float Beginn)
{
	const TArray<int16> Haupt = Effekt(Seed, Zeile.Dauer, Zeile.Frequenz, Zeile.Abklingen, Zeile.Rauschen);
	// The factors scale the main row, and the second layer gets its own seed. For the flight of
	// school 0 this gives 0.225 s, 270 Hz, decay 9.6 and noise 0.22 with seed 4242 + 2731 = 6973.
	const TArray<int16> Zweite = Effekt(Seed + SeedVersatz, Zeile.Dauer * DauerMal, Zeile.Frequenz * FrequenzMal,
		Zeile.Abklingen * AbklingenMal, Zeile.Rauschen * RauschenMal);
	// The start is counted in samples at 22050 per second and cut to a whole number: 0.45 * 0.35 *
	// 22050 = 3472.875 becomes 3472. Rounding up would move the layer by one sample and the arrays
	// would no longer match.
	return FSkarvelKlang::Folge(Haupt, Zweite, int32(Zeile.Dauer * Beginn * 22050.f));
}

TEST(SkarvelKlangRezept, FootstepsFollowTheirFloorRows)
{
	const FZeile Zeilen[] = {
		{0, 0.11f, 640.f, 46.f, 0.45f},
		{1, 0.14f, 210.f, 34.f, 0.30f},
		{2, 0.15f, 330.f, 30.f, 0.62f},
		{3, 0.20f, 480.f, 22.f, 0.85f},
		{4, 0.17f, 280.f, 26.f, 0.28f},
		{5, 0.13f, 520.f, 38.f, 0.70f},
		{6, 0.12f, 980.f, 40.f, 0.35f},
		{7, 0.13f, 300.f, 32.f, 0.40f},
	};
	for (const FZeile& Zeile : Zeilen)
	{
		// The whole arrays are compared, so a single differing sample fails the row; the message
		// gives the floor number to look up in the table.
		EXPECT_TRUE(FSkarvelKlang::Schritt(EBoden(Zeile.Wert), Seed)
			== Effekt(Seed, Zeile.Dauer, Zeile.Frequenz, Zeile.Abklingen, Zeile.Rauschen))
			<< "floor " << Zeile.Wert;
	}
}

TEST(SkarvelKlangRezept, SpellStartsFollowTheirSchoolRows)
{
	const FZeile Zeilen[] = {
		{0, 0.10f, 320.f, 30.f, 0.40f},
		{1, 0.09f, 1800.f, 40.f, 0.20f},
		{2, 0.05f, 3000.f, 70.f, 0.70f},
		{3, 0.14f, 420.f, 24.f, 0.30f},
		{4, 0.22f, 90.f, 14.f, 0.18f},
		{5, 0.11f, 1400.f, 28.f, 0.12f},
	};
	for (const FZeile& Zeile : Zeilen)
	{
		// A spell's start has one layer only, so the row's numbers are the whole recipe.
		EXPECT_TRUE(FSkarvelKlang::ZauberStart(ESchule(Zeile.Wert), Seed)
			== Effekt(Seed, Zeile.Dauer, Zeile.Frequenz, Zeile.Abklingen, Zeile.Rauschen))
			<< "school " << Zeile.Wert;
	}
}

TEST(SkarvelKlangRezept, SpellFlightsFollowTheirSchoolRowsAndSecondLayer)
{
	const FZeile Zeilen[] = {
		{0, 0.45f, 180.f, 6.f, 0.55f},
		{1, 0.55f, 2400.f, 5.f, 0.12f},
		{2, 0.22f, 1500.f, 14.f, 0.60f},
		{3, 0.60f, 560.f, 4.f, 0.25f},
		{4, 0.70f, 120.f, 3.f, 0.20f},
		{5, 0.50f, 1900.f, 4.f, 0.08f},
	};
	for (const FZeile& Zeile : Zeilen)
	{
		// The second layer is half as long, 1.5 times as high and starts at 35 percent. It ends at
		// 85 percent of the main layer, so it does not lengthen the sound.
		EXPECT_TRUE(
			FSkarvelKlang::ZauberFlug(ESchule(Zeile.Wert), Seed) == ZweiSchichten(Zeile, 2731, 0.5f, 1.5f, 1.6f, 0.4f, 0.35f))
			<< "school " << Zeile.Wert;
	}
}

TEST(SkarvelKlangRezept, SpellImpactsFollowTheirSchoolRowsAndSecondLayer)
{
	const FZeile Zeilen[] = {
		{0, 0.35f, 110.f, 16.f, 0.80f},
		{1, 0.50f, 1400.f, 12.f, 0.30f},
		{2, 0.26f, 800.f, 26.f, 0.85f},
		{3, 0.40f, 350.f, 10.f, 0.45f},
		{4, 0.55f, 65.f, 9.f, 0.30f},
		{5, 0.45f, 1100.f, 11.f, 0.18f},
	};
	for (const FZeile& Zeile : Zeilen)
	{
		// Here the second layer lies an octave below the main one and runs from 18 to 78 percent
		// of its duration.
		EXPECT_TRUE(
			FSkarvelKlang::ZauberTreffer(ESchule(Zeile.Wert), Seed) == ZweiSchichten(Zeile, 5147, 0.6f, 0.5f, 0.7f, 0.5f, 0.18f))
			<< "school " << Zeile.Wert;
	}
}

TEST(SkarvelKlangRezept, CombatRowsAreTheHeroAndEnemyHits)
{
	// The combat recipes are public, so their fields are compared directly and not through
	// samples. Exact equality is right because both sides are plain float constants. Wert only
	// labels a failure: 0 for the hero, 1 for the enemy.
	const auto Erwarte = [](const FSkarvelKlang::FRezept& Seite, const FZeile& Zeile) {
		EXPECT_EQ(Seite.Dauer, Zeile.Dauer) << Zeile.Wert;
		EXPECT_EQ(Seite.Frequenz, Zeile.Frequenz) << Zeile.Wert;
		EXPECT_EQ(Seite.Abklingen, Zeile.Abklingen) << Zeile.Wert;
		EXPECT_EQ(Seite.Rauschen, Zeile.Rauschen) << Zeile.Wert;
	};
	Erwarte(FSkarvelKlang::KampfHeld, {0, 0.16f, 520.f, 34.f, 0.30f});
	Erwarte(FSkarvelKlang::KampfGegner, {1, 0.22f, 190.f, 22.f, 0.55f});
	EXPECT_EQ(FSkarvelKlang::RezeptObertoene, 0.35f);
	EXPECT_EQ(FSkarvelKlang::RezeptVerstaerkung, 0.34f);
}

TEST(SkarvelKlangRezept, AmbiencesFollowTheirRegionRowsAndSeedOffsets)
{
	struct FGebietsZeile
	{
		const TCHAR* Gebiet;
		// Added to the caller's seed, so regions with similar rows still differ: bog is made with
		// 4242 + 6 = 4248.
		int32 Versatz;
		float Frequenz;
		float Abklingen;
		float Rauschen;
		float Obertoene;
	};
	// The last row is a name the table does not know. It takes the numbers of ash but the offset
	// 91.
	const FGebietsZeile Zeilen[] = {
		{TEXT("ash"), 1, 88.f, 0.70f, 0.40f, 0.14f},
		{TEXT("spore"), 2, 96.f, 0.90f, 0.30f, 0.22f},
		{TEXT("frost"), 3, 118.f, 0.70f, 0.42f, 0.15f},
		{TEXT("crypt"), 4, 103.f, 0.55f, 0.22f, 0.26f},
		{TEXT("mine"), 5, 63.f, 0.60f, 0.50f, 0.10f},
		{TEXT("bog"), 6, 74.f, 0.70f, 0.66f, 0.12f},
		{TEXT("grove"), 7, 165.f, 0.80f, 0.34f, 0.18f},
		{TEXT("cathedral"), 8, 112.f, 0.85f, 0.18f, 0.42f},
		{TEXT("volcano"), 9, 52.f, 0.90f, 0.58f, 0.20f},
		{TEXT("rift"), 10, 141.f, 0.62f, 0.26f, 0.30f},
		{TEXT("moria"), 11, 52.f, 0.25f, 0.22f, 0.30f},
		{TEXT("rivendell"), 12, 148.f, 0.55f, 0.32f, 0.16f},
		{TEXT("mordor"), 13, 63.f, 0.50f, 0.46f, 0.20f},
		{TEXT("isengard"), 14, 131.f, 0.62f, 0.40f, 0.55f},
		{TEXT("erebor"), 15, 44.f, 0.22f, 0.18f, 0.42f},
		{TEXT("nirgends"), 91, 88.f, 0.70f, 0.40f, 0.14f},
	};
	for (const FGebietsZeile& Zeile : Zeilen)
	{
		// Duration 2.6 s and gain 0.11 are the same for each region; only the row's values and the
		// seed change.
		EXPECT_TRUE(FSkarvelKlang::Umgebung(Zeile.Gebiet, Seed)
			== FSkarvelKlang::Klang(
				Seed + Zeile.Versatz, 2.6f, Zeile.Frequenz, Zeile.Abklingen, Zeile.Rauschen, Zeile.Obertoene, 0.11f))
			<< FString(Zeile.Gebiet);
	}
}
} // namespace
