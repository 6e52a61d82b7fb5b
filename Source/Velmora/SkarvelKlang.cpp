/*
 * Synthesises the game's sounds as 16-bit samples from small recipe tables, with no audio files.
 * Steps and spell starts are one layer from Klang, flights and impacts lay a second layer over the
 * first with Folge, and ambience uses a row chosen by region. Randomness comes only from the seed,
 * so the same arguments give the same samples. Beside the synthesis there are lookups from names
 * to floor and school, a measurement of finished samples and the choice of the nearest voices.
 */
#include "SkarvelKlang.h"

#include "Core/Math/MathUtility.h"

#include <iterator>

namespace
{
using FRezept = FSkarvelKlang::FRezept;
using EBoden = FSkarvelKlang::EBoden;
using ESchule = FSkarvelKlang::ESchule;

constexpr float Rate = float(FSkarvelKlang::Abtastrate);
constexpr float ZweiPi = 6.2831855f;
// Scales a 31-bit number into 0..2, which the noise step then shifts to -1..1.
constexpr float Zwei30 = 9.31322574615478515625e-10f; // 2^-30

// Footsteps by floor; the last row serves any other floor value.
constexpr FRezept Schritte[] = {
	{0.11f, 640.f, 46.f, 0.45f}, // Stein
	{0.14f, 210.f, 34.f, 0.30f}, // Staub
	{0.15f, 330.f, 30.f, 0.62f}, // Sporen
	{0.20f, 480.f, 22.f, 0.85f}, // Sumpf
	{0.17f, 280.f, 26.f, 0.28f}, // Hain
	{0.13f, 520.f, 38.f, 0.70f}, // Eis
	{0.12f, 980.f, 40.f, 0.35f}, // Vulkan
	{0.13f, 300.f, 32.f, 0.40f},
};

// Spell moments by school, Feuer .. Schatten, then the row for every other school.
constexpr FRezept Starts[] = {
	{0.10f, 320.f, 30.f, 0.40f},
	{0.09f, 1800.f, 40.f, 0.20f},
	{0.05f, 3000.f, 70.f, 0.70f},
	{0.14f, 420.f, 24.f, 0.30f},
	{0.22f, 90.f, 14.f, 0.18f},
	{0.11f, 1400.f, 28.f, 0.12f},
};
// The rows follow the same school order as Starts, since SchulZeile indexes all three tables
// alike.
constexpr FRezept Fluege[] = {
	{0.45f, 180.f, 6.f, 0.55f},
	{0.55f, 2400.f, 5.f, 0.12f},
	{0.22f, 1500.f, 14.f, 0.60f},
	{0.60f, 560.f, 4.f, 0.25f},
	{0.70f, 120.f, 3.f, 0.20f},
	{0.50f, 1900.f, 4.f, 0.08f},
};
constexpr FRezept Treffer[] = {
	{0.35f, 110.f, 16.f, 0.80f},
	{0.50f, 1400.f, 12.f, 0.30f},
	{0.26f, 800.f, 26.f, 0.85f},
	{0.40f, 350.f, 10.f, 0.45f},
	{0.55f, 65.f, 9.f, 0.30f},
	{0.45f, 1100.f, 11.f, 0.18f},
};

// The second layer of a flight or impact, relative to its main layer.
struct FSchicht
{
	// Gives the second layer a noise sequence of its own instead of repeating that of the main
	// layer.
	int32 SeedVersatz;
	float Dauer;
	float Frequenz;
	float Abklingen;
	float Rauschen;
	float Beginn; // share of the main layer's duration before it starts
};
// Dauer and Beginn add up to 0.85 here and to 0.78 for the impact. The sum has to stay below 1, or
// the second layer would outlast the first. For Feuer the 0.45 s flight gets a layer of 0.225 s
// that starts at about 0.158 s and ends near 0.383 s.
constexpr FSchicht FlugSchicht{2731, 0.5f, 1.5f, 1.6f, 0.4f, 0.35f};
constexpr FSchicht TrefferSchicht{5147, 0.6f, 0.5f, 0.7f, 0.5f, 0.18f};

// The known regions in their fixed order: the position gives the seed offset.
struct FGebiet
{
	const TCHAR* Id;
	EBoden Boden;
	float Frequenz;
	float Abklingen;
	float Rauschen;
	float Obertoene;
};
// Inserting or moving a row changes the seed offset, and with it the ambience, of the regions
// after it; new regions belong at the end.
constexpr FGebiet Bekannt[] = {
	{TEXT("ash"), EBoden::Staub, 88.f, 0.70f, 0.40f, 0.14f},
	{TEXT("spore"), EBoden::Sporen, 96.f, 0.90f, 0.30f, 0.22f},
	{TEXT("frost"), EBoden::Eis, 118.f, 0.70f, 0.42f, 0.15f},
	{TEXT("crypt"), EBoden::Stein, 103.f, 0.55f, 0.22f, 0.26f},
	{TEXT("mine"), EBoden::Stein, 63.f, 0.60f, 0.50f, 0.10f},
	{TEXT("bog"), EBoden::Sumpf, 74.f, 0.70f, 0.66f, 0.12f},
	{TEXT("grove"), EBoden::Hain, 165.f, 0.80f, 0.34f, 0.18f},
	{TEXT("cathedral"), EBoden::Stein, 112.f, 0.85f, 0.18f, 0.42f},
	{TEXT("volcano"), EBoden::Vulkan, 52.f, 0.90f, 0.58f, 0.20f},
	{TEXT("rift"), EBoden::Stein, 141.f, 0.62f, 0.26f, 0.30f},
	{TEXT("moria"), EBoden::Stein, 52.f, 0.25f, 0.22f, 0.30f},
	{TEXT("rivendell"), EBoden::Sporen, 148.f, 0.55f, 0.32f, 0.16f},
	{TEXT("mordor"), EBoden::Staub, 63.f, 0.50f, 0.46f, 0.20f},
	{TEXT("isengard"), EBoden::Eis, 131.f, 0.62f, 0.40f, 0.55f},
	{TEXT("erebor"), EBoden::Stein, 44.f, 0.22f, 0.18f, 0.42f},
};
// Sounds like "ash" in its parameters and differs only through the seed offset below.
constexpr FGebiet Unbekannt{TEXT(""), EBoden::Staub, 88.f, 0.70f, 0.40f, 0.14f};
// Must stay clear of the offsets of the known regions, which are 1 to 15.
constexpr int32 UnbekannterVersatz = 91;
constexpr float UmgebungsDauer = 2.6f;
constexpr float UmgebungsVerstaerkung = 0.11f;

// Words of each school, in the order the schools are tried.
struct FSchulWort
{
	const TCHAR* Wort;
	ESchule Schule;
};
// The first word found wins, so the order decides for names that contain several: "Frostblitz"
// gives Frost, because its word stands before "blitz".
constexpr FSchulWort SchulWoerter[] = {
	{TEXT("feuer"), ESchule::Feuer},
	{TEXT("fire"), ESchule::Feuer},
	{TEXT("flamme"), ESchule::Feuer},
	{TEXT("frost"), ESchule::Frost},
	{TEXT("eis"), ESchule::Frost},
	{TEXT("eisig"), ESchule::Frost},
	{TEXT("blitz"), ESchule::Blitz},
	{TEXT("licht"), ESchule::Blitz},
	{TEXT("storm"), ESchule::Blitz},
	{TEXT("dorn"), ESchule::Natur},
	{TEXT("natur"), ESchule::Natur},
	{TEXT("heil"), ESchule::Natur},
	{TEXT("dunkel"), ESchule::Schatten},
	{TEXT("schatten"), ESchule::Schatten},
	{TEXT("void"), ESchule::Schatten},
};

// Seeds are 32-bit and wrap around.
int32 SeedPlus(int32 Seed, int32 Versatz)
{
	// Adding as unsigned makes the wrap-around defined; the same sum in int32 would be undefined
	// on overflow.
	return int32(uint32(Seed) + uint32(Versatz));
}

// Truncated into a sample count; saturates instead of overflowing.
int32 WerteFuer(float Sekunden)
{
	return FMath::TruncToInt(Sekunden * Rate);
}

const FRezept& SchulZeile(const FRezept (&Tabelle)[6], ESchule Schule)
{
	// Values beyond Unbekannt are brought down to it, which keeps the index inside the table for
	// an enum value cast from a foreign number.
	return Tabelle[FMath::Min<uint8>(uint8(Schule), uint8(ESchule::Unbekannt))];
}

TArray<int16> Effekt(const FRezept& Rezept, int32 Seed)
{
	return FSkarvelKlang::Klang(Seed, Rezept.Dauer, Rezept.Frequenz, Rezept.Abklingen, Rezept.Rauschen,
		FSkarvelKlang::RezeptObertoene, FSkarvelKlang::RezeptVerstaerkung);
}

// Main layer with a shorter second layer laid over it; the second always ends inside the first.
TArray<int16> ZweiSchichten(const FRezept& Haupt, const FSchicht& Schicht, int32 Seed)
{
	// The factors apply to the main recipe: a Feuer flight of 180 Hz gets a second layer of 270 Hz
	// that decays 1.6 times as fast.
	const FRezept Zweite{Haupt.Dauer * Schicht.Dauer, Haupt.Frequenz * Schicht.Frequenz, Haupt.Abklingen * Schicht.Abklingen,
		Haupt.Rauschen * Schicht.Rauschen};
	return FSkarvelKlang::Folge(
		Effekt(Haupt, Seed), Effekt(Zweite, SeedPlus(Seed, Schicht.SeedVersatz)), WerteFuer(Haupt.Dauer * Schicht.Beginn));
}

int32 GebietsIndex(const FString& Gebiet)
{
	for (int32 Index = 0; Index < int32(std::size(Bekannt)); ++Index)
	{
		if (Gebiet.Equals(Bekannt[Index].Id, ESearchCase::IgnoreCase)) return Index;
	}
	return INDEX_NONE;
}

const FGebiet& GebietFuer(const FString& Gebiet)
{
	const int32 Index = GebietsIndex(Gebiet);
	return Index == INDEX_NONE ? Unbekannt : Bekannt[Index];
}
} // namespace

TArray<int16> FSkarvelKlang::Klang(
	int32 Seed, float Dauer, float Frequenz, float Abklingen, float Rauschen, float Obertoene, float Verstaerkung)
{
	// Without a duration the formula would turn a NaN into a full-scale click; stay silent instead.
	if (!(Dauer > 0.f)) return {0};

	// A positive duration shorter than one sample truncates to 0, so at least one sample is kept.
	const int32 Anzahl = FMath::Max(WerteFuer(Dauer), 1);
	const float Omega = ZweiPi * Frequenz;
	// Setting the lowest bit means that an even seed and the next odd one, such as 4 and 5, give
	// the same noise.
	uint32 X = uint32(Seed) | 1u;
	float Tief = 0.f;

	TArray<int16> Ergebnis;
	Ergebnis.SetNum(Anzahl);
	for (int32 I = 0; I < Anzahl; ++I)
	{
		// A linear congruential generator: the unsigned product wraps, and the mask keeps 31 bits
		// for the scaling below.
		X = (X * 1664525u + 1013904223u) & 0x7fffffffu;
		const float Weiss = float(X) * Zwei30 - 1.f;
		// A simple low-pass: each sample moves 35 percent of the way towards the new noise value,
		// which dulls the hiss.
		Tief = Tief + (Weiss - Tief) * 0.35f;

		const float T = float(I) / Rate;
		// Rises from 0 over the first 6 ms and, in the next line, falls over the last 30 ms.
		// Without these ramps the sound would begin and end with a click.
		const float Anschlag = FMath::Min(1.f, T / 0.006f);
		const float Ausklang = FMath::Min(1.f, (Dauer - T) / 0.03f);
		const float Abfall = FMath::Exp(-Abklingen * T);
		// The second harmonic enters with 0.4 and the third with 0.2 of Obertoene; at 0.42 that is
		// 0.168 and 0.084 of the fundamental.
		const float Ton
			= FMath::Sin(Omega * T) + 0.4f * Obertoene * (FMath::Sin(2.f * Omega * T) + 0.5f * FMath::Sin(3.f * Omega * T));
		const float S = Ausklang * (Anschlag * (Abfall * (Rauschen * Tief + Ton))) * Verstaerkung;
		// Clamp gives the upper bound for a NaN, so such a sample is stored as 32767.
		Ergebnis[I] = int16(FMath::Clamp(S, -1.f, 1.f) * 32767.f);
	}
	return Ergebnis;
}

TArray<int16> FSkarvelKlang::Folge(const TArray<int16>& A, const TArray<int16>& B, int32 Versatz)
{
	// Computed in 64 bits, because a large offset plus the length of B could overflow int32.
	const int64 Ende = int64(Versatz) + B.Num();
	TArray<int16> Ergebnis(A);
	// The result is never shorter than A. With 100 samples in A and 50 in B, an offset of 80 gives
	// 130 and an offset of -10 leaves 100.
	Ergebnis.SetNum(int32(FMath::Min<int64>(FMath::Max<int64>(A.Num(), Ende), INT32_MAX)));
	// A negative offset cuts the start of B: at -10 the loop begins with sample 10, which lands on
	// position 0.
	for (int64 J = FMath::Max<int64>(0, -int64(Versatz)); J < B.Num(); ++J)
	{
		const int64 K = Versatz + J;
		// Reached only when the length above was capped at INT32_MAX.
		if (K >= Ergebnis.Num()) break;
		const float Summe = float(Ergebnis[int32(K)]) + float(B[int32(J)]);
		// Two loud samples can add up to 65534, so the sum is limited before it goes back into 16
		// bits; otherwise it would wrap and crackle.
		Ergebnis[int32(K)] = int16(FMath::Clamp(Summe, -32767.f, 32767.f));
	}
	return Ergebnis;
}

TArray<int16> FSkarvelKlang::Schritt(EBoden Boden, int32 Seed)
{
	// The extra last row also catches values outside the enum, so the index never leaves the
	// table.
	const uint8 Anders = uint8(std::size(Schritte) - 1);
	return Effekt(Schritte[FMath::Min(uint8(Boden), Anders)], Seed);
}

TArray<int16> FSkarvelKlang::ZauberStart(ESchule Schule, int32 Seed)
{
	return Effekt(SchulZeile(Starts, Schule), Seed);
}

TArray<int16> FSkarvelKlang::ZauberFlug(ESchule Schule, int32 Seed)
{
	return ZweiSchichten(SchulZeile(Fluege, Schule), FlugSchicht, Seed);
}

TArray<int16> FSkarvelKlang::ZauberTreffer(ESchule Schule, int32 Seed)
{
	return ZweiSchichten(SchulZeile(Treffer, Schule), TrefferSchicht, Seed);
}

TArray<int16> FSkarvelKlang::Umgebung(const FString& Gebiet, int32 Seed)
{
	const FGebiet& Reihe = GebietFuer(Gebiet);
	// Regions bring their own overtones and use a gain of their own instead of the recipe
	// constants. With seed 10, "spore" at index 1 plays with seed 12.
	return Klang(SeedPlus(Seed, UmgebungsVersatz(Gebiet)), UmgebungsDauer, Reihe.Frequenz, Reihe.Abklingen, Reihe.Rauschen,
		Reihe.Obertoene, UmgebungsVerstaerkung);
}

int32 FSkarvelKlang::UmgebungsVersatz(const FString& Gebiet)
{
	const int32 Index = GebietsIndex(Gebiet);
	// Counting from 1 keeps the first region from using the caller's seed unchanged.
	return Index == INDEX_NONE ? UnbekannterVersatz : Index + 1;
}

FSkarvelKlang::EBoden FSkarvelKlang::BodenFuer(const FString& Gebiet)
{
	return GebietFuer(Gebiet).Boden;
}

FSkarvelKlang::ESchule FSkarvelKlang::SchuleFuer(const FString& Name)
{
	for (const FSchulWort& Eintrag : SchulWoerter)
	{
		if (Name.Contains(Eintrag.Wort, ESearchCase::IgnoreCase)) return Eintrag.Schule;
	}
	return ESchule::Unbekannt;
}

FSkarvelKlang::FMessung FSkarvelKlang::Messe(const TArray<int16>& Werte)
{
	FMessung Messung;
	Messung.Werte = Werte.Num();
	// Returns before the divisions by the number of samples below.
	if (Werte.IsEmpty()) return Messung;

	double SummeBetrag = 0.0;
	double SummeQuadrat = 0.0;
	for (int32 I = 0; I < Werte.Num(); ++I)
	{
		// Scaled so that 32767 reads as 1; a sample of -32768 would come out slightly above 1 in
		// magnitude.
		const float Wert = float(Werte[I]) / 32767.f;
		const float Betrag = FMath::Abs(Wert);
		Messung.Spitze = FMath::Max(Messung.Spitze, Betrag);
		SummeBetrag += Betrag;
		SummeQuadrat += double(Wert) * double(Wert);
		// Zero counts as not negative, so 5, 0, -5 is one change and 5, 0, 5 is none.
		if (I > 0 && (Werte[I - 1] < 0) != (Werte[I] < 0)) ++Messung.Wechsel;
	}
	Messung.Mittel = float(SummeBetrag / Messung.Werte);
	Messung.Effektiv = float(FMath::Sqrt(SummeQuadrat / Messung.Werte));
	// A full oscillation changes sign twice, hence the half: 200 changes within one second mean
	// 100 Hz. For noisy sounds this is only an estimate.
	Messung.Frequenz = float(Messung.Wechsel * 0.5 * Rate / Messung.Werte);
	return Messung;
}

// Takes the list by value because it filters and sorts it. Distances 5, 1, 9, 3 with a range of 8
// and two voices leave 1 and 3, so the result is 2 and OutGrenze is 3.
int32 FSkarvelKlang::StimmenAuswaehlen(TArray<float> Entfernungen, float Reichweite, int32 MaxStimmen, float& OutGrenze)
{
	// Set before the early return, so the caller gets a defined limit even when no voice is
	// chosen.
	OutGrenze = 0.f;
	// A range that is not a number would let every voice through; treat it as no range.
	if (!(Reichweite > 0.f) || MaxStimmen < 1) return 0;

	// The negated comparison removes NaN along with negative distances. This has to happen before
	// sorting, since NaN has no place in an order; a distance exactly at the range stays.
	Entfernungen.RemoveAll([Reichweite](float Entfernung) { return !(Entfernung >= 0.f) || Entfernung > Reichweite; });
	Entfernungen.Sort();
	if (Entfernungen.Num() > MaxStimmen) Entfernungen.SetNum(MaxStimmen);
	// With ties the limit alone does not reproduce the choice: 1, 3, 3 with two voices returns 2
	// and a limit of 3, which the dropped third voice meets as well.
	if (!Entfernungen.IsEmpty()) OutGrenze = Entfernungen.Last();
	return Entfernungen.Num();
}
