// What the named check does not pin down: the generator's pitch, fade and
// saturation, its silent and not-a-number cases, seed wrap-around, the layer
// offsets, the fallback rows, the region table and the voice selection.

#include "SkarvelKlang.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
using EBoden = FSkarvelKlang::EBoden;
using ESchule = FSkarvelKlang::ESchule;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Copies a stretch of samples. There is no bounds check, so Start + Anzahl must not exceed the
// length of Werte.
TArray<int16> Teil(const TArray<int16>& Werte, int32 Start, int32 Anzahl)
{
	return TArray<int16>(Werte.GetData() + Start, Anzahl);
}

TEST(SkarvelKlang, PureToneHasItsPitchLevelAndFade)
{
	// With decay, noise and harmonics at 0 and gain 1 a bare sine is left. Its effective level is
	// 1 / sqrt(2), about 0.707, which lies within the tolerance around 0.70.
	const FSkarvelKlang::FMessung Ton = FSkarvelKlang::Messe(FSkarvelKlang::Klang(1, 1.f, 1000.f, 0.f, 0.f, 0.f, 1.f));
	EXPECT_EQ(Ton.Werte, 22050);
	EXPECT_NEAR(Ton.Frequenz, 1000.f, 10.f);
	EXPECT_GT(Ton.Spitze, 0.999f);
	EXPECT_NEAR(Ton.Effektiv, 0.70f, 0.01f);

	// e^(-5 t): the first half second is e^2.5 times as loud as the second.
	const TArray<int16> Abfall = FSkarvelKlang::Klang(1, 1.f, 1000.f, 5.f, 0.f, 0.f, 1.f);
	const float Vorne = FSkarvelKlang::Messe(Teil(Abfall, 0, 11025)).Mittel;
	const float Hinten = FSkarvelKlang::Messe(Teil(Abfall, 11025, 11025)).Mittel;
	// e^2.5 is about 12.18. The halves are 11025 samples each, so the ratio of their means is the
	// fade over half a second.
	EXPECT_NEAR(Vorne / Hinten, std::exp(2.5f), 1.5f);
}

TEST(SkarvelKlang, LoudSoundsSaturateSymmetrically)
{
	const TArray<int16> Laut = FSkarvelKlang::Klang(7, 0.5f, 440.f, 0.f, 1.f, 1.f, 100.f);
	const auto [Kleinster, Groesster] = std::minmax_element(Laut.begin(), Laut.end());
	// The lower limit is -32767 and not the -32768 that int16 could hold, so both sides clip at
	// the same level.
	EXPECT_EQ(*Kleinster, -32767);
	EXPECT_EQ(*Groesster, 32767);
}

TEST(SkarvelKlang, NotANumberIsFullScaleAndNoDurationIsSilence)
{
	const TArray<int16> Unzahl = FSkarvelKlang::Klang(7, 0.01f, NaN, 1.f, 0.5f, 0.35f, 0.34f);
	// 0.01 s * 22050 = 220.5, cut to 220. A frequency that is not a number must not change the
	// length, only fill it with the upper limit.
	ASSERT_EQ(Unzahl.Num(), 220);
	EXPECT_TRUE(std::all_of(Unzahl.begin(), Unzahl.end(), [](int16 Wert) { return Wert == 32767; }));

	// Silence is one zero sample, not an empty array. The shortest duration below also ends there:
	// 0.00001 s * 22050 is about 0.22, which is no whole sample.
	const TArray<int16> Stille{0};
	for (const float Dauer : {0.f, -1.f, -std::numeric_limits<float>::infinity(), NaN, 1.e-5f})
	{
		EXPECT_TRUE(FSkarvelKlang::Klang(7, Dauer, 440.f, 1.f, 0.5f, 0.35f, 0.34f) == Stille) << Dauer;
	}
}

// The layers add to the seed; at the top of the range that must wrap, not overflow.
TEST(SkarvelKlang, SeedsWrapAroundAtTheTopOfTheRange)
{
	constexpr int32 Oben = std::numeric_limits<int32>::max();
	// The flight adds 2731 to the seed, the impact 5147 and erebor 15, each of which passes the
	// int32 maximum. The lengths show that the sounds are still made in full: 0.45 s gives 9922
	// samples.
	EXPECT_EQ(FSkarvelKlang::ZauberFlug(ESchule::Feuer, Oben).Num(), 9922);
	EXPECT_EQ(FSkarvelKlang::ZauberTreffer(ESchule::Feuer, Oben).Num(), 7717);
	EXPECT_EQ(FSkarvelKlang::Umgebung(TEXT("erebor"), Oben).Num(), 57329);
}

TEST(SkarvelKlang, SecondLayerStartsAtItsShareOfTheMainLayer)
{
	struct FFall
	{
		TArray<int16> Zauber;
		TArray<int16> Haupt;
		// First sample of the second layer: 0.45 * 0.35 * 22050 gives 3472 for the flight, 0.35 *
		// 0.18 * 22050 gives 1389 for the impact.
		int32 Beginn;
	};
	const FFall Faelle[] = {
		{FSkarvelKlang::ZauberFlug(ESchule::Feuer, 1), FSkarvelKlang::Klang(1, 0.45f, 180.f, 6.f, 0.55f, 0.35f, 0.34f), 3472},
		{FSkarvelKlang::ZauberTreffer(ESchule::Feuer, 1), FSkarvelKlang::Klang(1, 0.35f, 110.f, 16.f, 0.80f, 0.35f, 0.34f), 1389},
	};
	for (const FFall& Fall : Faelle)
	{
		ASSERT_EQ(Fall.Zauber.Num(), Fall.Haupt.Num());
		// Up to the start the spell must be the main layer alone, and the next 100 samples must
		// differ. Together the two checks fix the offset from both sides.
		EXPECT_TRUE(Teil(Fall.Zauber, 0, Fall.Beginn) == Teil(Fall.Haupt, 0, Fall.Beginn)) << Fall.Beginn;
		EXPECT_FALSE(Teil(Fall.Zauber, Fall.Beginn, 100) == Teil(Fall.Haupt, Fall.Beginn, 100)) << Fall.Beginn;
	}
}

TEST(SkarvelKlang, ValuesBeyondTheTablesUseTheFallbackRow)
{
	// The school rows end at 5, so these numbers have no row of their own.
	for (const uint8 Schule : {6, 9, 255})
	{
		EXPECT_TRUE(FSkarvelKlang::ZauberStart(ESchule(Schule), 5) == FSkarvelKlang::ZauberStart(ESchule::Unbekannt, 5));
		EXPECT_TRUE(FSkarvelKlang::ZauberFlug(ESchule(Schule), 5) == FSkarvelKlang::ZauberFlug(ESchule::Unbekannt, 5));
		EXPECT_TRUE(FSkarvelKlang::ZauberTreffer(ESchule(Schule), 5) == FSkarvelKlang::ZauberTreffer(ESchule::Unbekannt, 5));
	}
	// Floor 7 is itself the fallback row, so a number far outside the table must sound the same.
	const TArray<int16> Anders = FSkarvelKlang::Schritt(EBoden(7), 5);
	EXPECT_TRUE(Anders == FSkarvelKlang::Klang(5, 0.13f, 300.f, 32.f, 0.40f, 0.35f, 0.34f));
	EXPECT_TRUE(FSkarvelKlang::Schritt(EBoden(255), 5) == Anders);
}

TEST(SkarvelKlang, RegionsGiveFloorOffsetAndAmbienceSeed)
{
	struct FFall
	{
		const TCHAR* Gebiet;
		EBoden Boden;
		int32 Versatz;
	};
	// Several regions share a floor but no two known ones share an offset. Names match whatever
	// their case, but blanks are not trimmed: "erebor " is unknown and gets dust and 91, as does
	// "vulkan", since the id is "volcano".
	const FFall Faelle[] = {
		{TEXT("ash"), EBoden::Staub, 1},
		{TEXT("spore"), EBoden::Sporen, 2},
		{TEXT("frost"), EBoden::Eis, 3},
		{TEXT("crypt"), EBoden::Stein, 4},
		{TEXT("mine"), EBoden::Stein, 5},
		{TEXT("bog"), EBoden::Sumpf, 6},
		{TEXT("grove"), EBoden::Hain, 7},
		{TEXT("cathedral"), EBoden::Stein, 8},
		{TEXT("volcano"), EBoden::Vulkan, 9},
		{TEXT("rift"), EBoden::Stein, 10},
		{TEXT("moria"), EBoden::Stein, 11},
		{TEXT("rivendell"), EBoden::Sporen, 12},
		{TEXT("mordor"), EBoden::Staub, 13},
		{TEXT("ISENGARD"), EBoden::Eis, 14},
		{TEXT("Erebor"), EBoden::Stein, 15},
		{TEXT("erebor "), EBoden::Staub, 91},
		{TEXT("vulkan"), EBoden::Staub, 91},
	};
	for (const FFall& Fall : Faelle)
	{
		EXPECT_EQ(FSkarvelKlang::BodenFuer(Fall.Gebiet), Fall.Boden) << FString(Fall.Gebiet);
		EXPECT_EQ(FSkarvelKlang::UmgebungsVersatz(Fall.Gebiet), Fall.Versatz) << FString(Fall.Gebiet);
	}

	// The offset goes into the seed; an unknown region sounds like "ash" with offset 91.
	EXPECT_TRUE(FSkarvelKlang::Umgebung(TEXT("ash"), 40) == FSkarvelKlang::Klang(41, 2.6f, 88.f, 0.70f, 0.40f, 0.14f, 0.11f));
	EXPECT_TRUE(
		FSkarvelKlang::Umgebung(TEXT("nirgends"), 40) == FSkarvelKlang::Klang(131, 2.6f, 88.f, 0.70f, 0.40f, 0.14f, 0.11f));
}

TEST(SkarvelKlang, MeasureCountsZeroAsNotNegative)
{
	// Read as signs the samples are +, -, +, +, +, which makes two changes.
	EXPECT_EQ(FSkarvelKlang::Messe({0, -1, 0, 1, 0}).Wechsel, 2);

	const FSkarvelKlang::FMessung Voll = FSkarvelKlang::Messe({32767, -32767});
	EXPECT_FLOAT_EQ(Voll.Spitze, 1.f);
	EXPECT_FLOAT_EQ(Voll.Mittel, 1.f);
	EXPECT_FLOAT_EQ(Voll.Effektiv, 1.f);
	EXPECT_EQ(Voll.Wechsel, 1);
	// The pitch is half the sign changes per second: one change in 2 samples gives 22050 / (2 * 2)
	// = 5512.5.
	EXPECT_FLOAT_EQ(Voll.Frequenz, 5512.5f);
}

TEST(SkarvelKlang, VoiceSelectionKeepsTheNearestWithinRange)
{
	// Distances from 6000 down to 150, farthest first. Fourteen lie within 2200, and the eight
	// nearest end at 8 * 150 = 1200.
	TArray<float> Vierzig;
	for (int32 I = 40; I >= 1; --I) Vierzig.Add(150.f * float(I));
	struct FFall
	{
		const char* Name;
		TArray<float> Entfernungen;
		float Reichweite;
		int32 Hoechstens;
		int32 Stimmen;
		// Distance of the farthest voice chosen, or 0 when none is. The range itself still counts
		// as inside.
		float Grenze;
	};
	const FFall Faelle[] = {
		{"all too far", {5000.f, 6000.f}, 2200.f, 8, 0, 0.f},
		{"on the range", {2200.f}, 2200.f, 8, 1, 2200.f},
		{"just beyond", {2200.5f}, 2200.f, 8, 0, 0.f},
		{"nearest of forty", Vierzig, 2200.f, 8, 8, 1200.f},
		{"unsorted", {900.f, 100.f, 500.f}, 2200.f, 2, 2, 500.f},
		{"negative and NaN dropped", {-1.f, NaN, 300.f}, 2200.f, 8, 1, 300.f},
		{"no range", {300.f}, 0.f, 8, 0, 0.f},
		{"range not a number", {300.f}, NaN, 8, 0, 0.f},
		{"no voice allowed", {300.f}, 2200.f, 0, 0, 0.f},
	};
	for (const FFall& Fall : Faelle)
	{
		// Starts at a value no case expects, so the function must write the limit even when it
		// chooses nothing.
		float Grenze = -1.f;
		EXPECT_EQ(FSkarvelKlang::StimmenAuswaehlen(Fall.Entfernungen, Fall.Reichweite, Fall.Hoechstens, Grenze), Fall.Stimmen)
			<< Fall.Name;
		EXPECT_EQ(Grenze, Fall.Grenze) << Fall.Name;
	}
}
} // namespace
