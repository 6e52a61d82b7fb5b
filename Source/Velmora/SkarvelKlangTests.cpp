/*
 * Checks the synthesised sounds in two tests, one for the sample buffers and one for the player's
 * volume rules. The first runs the recipes at fixed seeds and judges the buffers by their mean
 * sample distance or by the figures from Messe, which pins lengths, saturation and the differences
 * between floors, schools, regions and sides. The second hands settings objects of its own to the
 * player's static functions, so the running settings stay untouched. Nothing is played, and the
 * helpers within a test do not build on each other.
 */
#include "SkarvelKlang.h"

#include "Automation/AutomationTest.h"
#include "SkarvelKlangPlayer.h"
#include "SkarvelSettings.h"

#include <cmath>
#include <limits>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(
	FSkarvelKlangTest, "Velmora.Audio.EigeneToene", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
IMPLEMENT_SIMPLE_AUTOMATION_TEST(
	FSkarvelMischungTest, "Velmora.Audio.Mischpult", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

namespace
{
using EBoden = FSkarvelKlang::EBoden;
using ESchule = FSkarvelKlang::ESchule;

// Must follow EBoden: the loops cast 0 to 6 to the enum, so a floor added there is tested only
// once this number grows.
constexpr int32 BodenAnzahl = 7;
// Counts Unbekannt as well, so the fallback school has to pass the same checks as the named ones.
constexpr int32 SchulAnzahl = 6;
// The all-pairs check of the ambience compares each entry with each later one, 105 pairs for 15
// regions, so a region added here must have an ambience that differs from all the others.
const TCHAR* const Gebiete[]
	= {TEXT("ash"), TEXT("spore"), TEXT("frost"), TEXT("crypt"), TEXT("mine"), TEXT("bog"), TEXT("grove"), TEXT("cathedral"),
		TEXT("volcano"), TEXT("rift"), TEXT("moria"), TEXT("rivendell"), TEXT("mordor"), TEXT("isengard"), TEXT("erebor")};
constexpr int32 GebietAnzahl = int32(sizeof(Gebiete) / sizeof(Gebiete[0]));

// 1 for equal buffers, falling with the mean distance over their common length.
double Aehnlichkeit(const TArray<int16>& A, const TArray<int16>& B)
{
	const int32 N = A.Num() < B.Num() ? A.Num() : B.Num();
	// No common sample gives 0, so an empty buffer counts as different from everything, even from
	// another empty one. It also avoids dividing by zero.
	if (N == 0) return 0.0;
	double Summe = 0.0;
	for (int32 I = 0; I < N; ++I) Summe += std::abs(double(A[I]) - double(B[I]));
	// 65534 is the distance between -32767 and 32767, the widest two saturated samples can have.
	// Buffers at opposite ends give 0; a mean distance of 655 gives about 0.99.
	return 1.0 - Summe / (double(N) * 65534.0);
}

bool Gleich(const TArray<int16>& A, const TArray<int16>& B)
{
	// Allows a mean distance of about 65 sample steps. Length is not compared, because
	// Aehnlichkeit looks only at the common part; a caller that cares must check Num() itself.
	return Aehnlichkeit(A, B) > 0.999;
}

// A lower threshold is a stricter demand: 0.999 asks for a mean distance above about 65 steps,
// 0.99 for one above about 655.
bool Verschieden(const TArray<int16>& A, const TArray<int16>& B, double Schwelle = 0.999)
{
	return Aehnlichkeit(A, B) < Schwelle;
}

// Builds the hit with the same arguments as the player does, but with a free seed, so both sides
// can be compared at equal noise.
TArray<int16> Kampf(const FSkarvelKlang::FRezept& Seite, int32 Seed)
{
	return FSkarvelKlang::Klang(Seed, Seite.Dauer, Seite.Frequenz, Seite.Abklingen, Seite.Rauschen,
		FSkarvelKlang::RezeptObertoene, FSkarvelKlang::RezeptVerstaerkung);
}

// 0 is the start and 1 the flight; any other number gives the impact. The order must match the
// name and format tables that are indexed with the same number.
TArray<int16> Moment(int32 Welcher, ESchule Schule, int32 Seed)
{
	switch (Welcher)
	{
	case 0: return FSkarvelKlang::ZauberStart(Schule, Seed);
	case 1: return FSkarvelKlang::ZauberFlug(Schule, Seed);
	default: return FSkarvelKlang::ZauberTreffer(Schule, Seed);
	}
}

void PruefeKlang(FAutomationTestBase& Test, const TCHAR* Name, const TArray<int16>& Werte)
{
	const FSkarvelKlang::FMessung Messung = FSkarvelKlang::Messe(Werte);
	// 100 samples are about 4.5 ms at 22050 Hz, so this catches empty and cut-off buffers, not a
	// wrong duration.
	Test.TestTrue(FString::Printf(TEXT("%s ist nicht leer (%d Werte)"), Name, Messung.Werte), Messung.Werte > 100);
	// The peak is measured against 32767, so a 16-bit sample can exceed 1 only as -32768. The
	// check therefore holds the recipes to the symmetric range.
	Test.TestTrue(FString::Printf(TEXT("%s ueberlaeuft nicht (Spitze %.3f)"), Name, Messung.Spitze), Messung.Spitze <= 1.f);
	// A mean of 0.001 is about 33 sample steps, enough to tell a faint sound from a silent buffer.
	Test.TestTrue(FString::Printf(TEXT("%s ist nicht still (Mittel %.4f)"), Name, Messung.Mittel), Messung.Mittel > 0.001f);
}

void PruefeRezepte(FAutomationTestBase& Test)
{
	// Covers 28 sounds: 7 floors, 3 moments for each of 6 schools, 2 hits and one ambience.
	for (int32 Boden = 0; Boden < BodenAnzahl; ++Boden)
	{
		PruefeKlang(Test, TEXT("106 Schritt"), FSkarvelKlang::Schritt(EBoden(Boden), 12345));
	}
	const TCHAR* const MomentNamen[] = {TEXT("50 Zauberstart"), TEXT("50 Zauberflug"), TEXT("50 Zaubertreffer")};
	for (int32 Welcher = 0; Welcher < 3; ++Welcher)
	{
		for (int32 Schule = 0; Schule < SchulAnzahl; ++Schule)
		{
			PruefeKlang(Test, MomentNamen[Welcher], Moment(Welcher, ESchule(Schule), 12345));
		}
	}
	PruefeKlang(Test, TEXT("159 Kampf"), Kampf(FSkarvelKlang::KampfHeld, 12345));
	PruefeKlang(Test, TEXT("159 Kampf"), Kampf(FSkarvelKlang::KampfGegner, 12345));
	PruefeKlang(Test, TEXT("105 Umgebung"), FSkarvelKlang::Umgebung(TEXT("frost"), 12345));
}

// The numbers are written out instead of taken from the recipe constants, so tuning a recipe does
// not disturb the checks of the generator itself.
TArray<int16> Stein(int32 Seed)
{
	return FSkarvelKlang::Klang(Seed, 0.11f, 640.f, 46.f, 0.45f, 0.35f, 0.34f);
}

void PruefeGenerator(FAutomationTestBase& Test)
{
	const TArray<int16> Erster = Stein(777);
	const TArray<int16> Zweiter = Stein(777);
	// Needed beside the next check, since Gleich would also accept a longer buffer that begins the
	// same way.
	Test.TestEqual(TEXT("gleicher Aufruf, gleiche Laenge"), Zweiter.Num(), Erster.Num());
	Test.TestTrue(TEXT("gleicher Aufruf, gleicher Klang"), Gleich(Erster, Zweiter));
	Test.TestTrue(TEXT("anderer Same ergibt anderen Klang"), Verschieden(Stein(778), Erster));
	// 776 and 777 differ only in their lowest bit, and this pins that the bit has no influence.
	// 778 differs from 777 in the next bit too and must sound different.
	Test.TestTrue(TEXT("776 und 777 ergeben denselben Klang"), Gleich(Stein(776), Erster));

	// 0.11 * 22050 is 2425.5, and the half sample is cut off.
	Test.TestEqual(TEXT("0,11 s ergeben 2425 Werte"), Erster.Num(), 2425);
	// The float nearest to 2.6 lies slightly below it, so the product stays just under 57330 and
	// cutting off the fraction leaves 57329. Rounding or double precision constants could change
	// this number.
	Test.TestEqual(TEXT("2,6 s ergeben 57329 Werte"), FSkarvelKlang::Klang(1, 2.6f, 88.f, 0.7f, 0.4f, 0.14f, 0.11f).Num(), 57329);
	// The attack rises from zero, which keeps the sound from beginning with a click.
	Test.TestEqual(TEXT("der erste Wert ist 0"), int32(Erster[0]), 0);
}

void PruefeFolge(FAutomationTestBase& Test)
{
	TArray<int16> A;
	A.Init(10000, 10);
	TArray<int16> B;
	B.Init(30000, 4);
	const TArray<int16> Oben = FSkarvelKlang::Folge(A, B, 8);
	// B begins at 8 and has 4 samples, so the result ends at 8 + 4 = 12, two past the end of A.
	// Samples 8 and 9 overlap.
	Test.TestEqual(TEXT("Folge reicht bis zum Ende von B (12 Werte)"), Oben.Num(), 12);
	Test.TestEqual(TEXT("Folge bleibt vor B bei A"), int32(Oben[7]), 10000);
	// The sum of 40000 does not fit into 16 bits; without saturation it would wrap round to a
	// negative sample.
	Test.TestEqual(TEXT("30000 ueber 10000 wird 32767"), int32(Oben[8]), 32767);
	Test.TestEqual(TEXT("hinter A bleibt B allein"), int32(Oben[10]), 30000);

	TArray<int16> MinusA;
	MinusA.Init(-10000, 10);
	TArray<int16> MinusB;
	MinusB.Init(-30000, 4);
	// The lower limit is -32767 and not -32768, the same size as the upper one, so Messe cannot
	// report a peak above 1 for it.
	Test.TestEqual(TEXT("-30000 ueber -10000 wird -32767"), int32(FSkarvelKlang::Folge(MinusA, MinusB, 8)[8]), -32767);

	const TArray<int16> Stufen{1, 2, 3, 4};
	// At -2 the first two samples of B fall before the start and are dropped. 3 and 4 land on
	// samples 0 and 1, giving 10003 and 10004; from sample 2 on A is alone.
	const TArray<int16> Vorne = FSkarvelKlang::Folge(A, Stufen, -2);
	Test.TestEqual(TEXT("bei Versatz -2 bleibt die Laenge von A"), Vorne.Num(), 10);
	Test.TestEqual(TEXT("bei Versatz -2 faellt der Anfang von B weg"), int32(Vorne[0]), 10003);
	Test.TestEqual(TEXT("bei Versatz -2 endet B nach zwei Werten"), int32(Vorne[2]), 10000);
}

void PruefeBoeden(FAutomationTestBase& Test)
{
	TArray<TArray<int16>> Schritte;
	for (int32 Boden = 0; Boden < BodenAnzahl; ++Boden) Schritte.Add(FSkarvelKlang::Schritt(EBoden(Boden), 4242));
	for (int32 Erster = 0; Erster < BodenAnzahl; ++Erster)
	{
		// Starting behind Erster visits each pair once and never compares a floor with itself,
		// which would always fail. Seven floors make 21 pairs.
		for (int32 Zweiter = Erster + 1; Zweiter < BodenAnzahl; ++Zweiter)
		{
			Test.TestTrue(FString::Printf(TEXT("106 Boeden %d und %d unterscheiden sich"), Erster, Zweiter),
				Verschieden(Schritte[Erster], Schritte[Zweiter]));
		}
	}
	for (const TCHAR* Gebiet : Gebiete)
	{
		const int32 Werte = FSkarvelKlang::Schritt(FSkarvelKlang::BodenFuer(Gebiet), 99).Num();
		Test.TestTrue(FString::Printf(TEXT("106 %s traegt einen Klang"), Gebiet), Werte > 100);
	}
	const float Asche = FSkarvelKlang::Messe(FSkarvelKlang::Schritt(FSkarvelKlang::BodenFuer(TEXT("ash")), 5)).Frequenz;
	const float Gruft = FSkarvelKlang::Messe(FSkarvelKlang::Schritt(FSkarvelKlang::BodenFuer(TEXT("crypt")), 5)).Frequenz;
	// The tiny margin asks only that the two pitch estimates are not equal; it says nothing about
	// which floor sounds higher.
	Test.TestTrue(TEXT("106 Startgebiet und Hoehle klingen anders"), std::abs(Asche - Gruft) > 0.0001f);

	Test.TestEqual(TEXT("ASH ist Staub"), int32(FSkarvelKlang::BodenFuer(TEXT("ASH"))), int32(EBoden::Staub));
	Test.TestEqual(TEXT("Crypt ist Stein"), int32(FSkarvelKlang::BodenFuer(TEXT("Crypt"))), int32(EBoden::Stein));
	Test.TestEqual(
		TEXT("ashen ist nicht ash und bekommt Staub"), int32(FSkarvelKlang::BodenFuer(TEXT("ashen"))), int32(EBoden::Staub));
	// ash is Staub, which is also the default, so ashen gives Staub with or without prefix
	// matching. cryptic settles it: crypt is Stein, and a prefix match would return that.
	Test.TestEqual(TEXT("cryptic ist nicht crypt und bekommt Staub"), int32(FSkarvelKlang::BodenFuer(TEXT("cryptic"))),
		int32(EBoden::Staub));
	Test.TestEqual(TEXT("ein leeres Gebiet bekommt Staub"), int32(FSkarvelKlang::BodenFuer(FString())), int32(EBoden::Staub));
}

void PruefeFamilienPaare(FAutomationTestBase& Test)
{
	const TCHAR* const Formate[] = {TEXT("50 Start der Familien %d und %d unterscheidet sich"),
		TEXT("50 Flug der Familien %d und %d unterscheidet sich"), TEXT("50 Treffer der Familien %d und %d unterscheidet sich")};
	for (int32 Welcher = 0; Welcher < 3; ++Welcher)
	{
		TArray<TArray<int16>> Klaenge;
		// One seed for all schools, so a difference comes from the recipe and not from other
		// noise.
		for (int32 Schule = 0; Schule < SchulAnzahl; ++Schule) Klaenge.Add(Moment(Welcher, ESchule(Schule), 8080));
		for (int32 Erste = 0; Erste < SchulAnzahl; ++Erste)
		{
			for (int32 Zweite = Erste + 1; Zweite < SchulAnzahl; ++Zweite)
			{
				Test.TestTrue(FString::Printf(Formate[Welcher], Erste, Zweite), Verschieden(Klaenge[Erste], Klaenge[Zweite]));
			}
		}
	}
}

void PruefeMomente(FAutomationTestBase& Test)
{
	for (int32 Schule = 0; Schule < SchulAnzahl; ++Schule)
	{
		const TArray<int16> Start = FSkarvelKlang::ZauberStart(ESchule(Schule), 4242);
		const TArray<int16> Flug = FSkarvelKlang::ZauberFlug(ESchule(Schule), 4242);
		const TArray<int16> Treffer = FSkarvelKlang::ZauberTreffer(ESchule(Schule), 4242);
		// Uses the stricter 0.99: the three moments of one school follow each other in play and
		// must be told apart more clearly than two schools at the same moment.
		Test.TestTrue(
			FString::Printf(TEXT("50 Start und Flug unterscheiden sich (Familie %d)"), Schule), Verschieden(Start, Flug, 0.99));
		Test.TestTrue(FString::Printf(TEXT("50 Flug und Treffer unterscheiden sich (Familie %d)"), Schule),
			Verschieden(Flug, Treffer, 0.99));
		Test.TestTrue(FString::Printf(TEXT("50 Start und Treffer unterscheiden sich (Familie %d)"), Schule),
			Verschieden(Start, Treffer, 0.99));
	}
	// Compares sample counts, which stand for durations because both buffers have the same rate.
	Test.TestTrue(TEXT("50 der Flug zieht sich ueber die Strecke"),
		FSkarvelKlang::ZauberFlug(ESchule::Feuer, 1).Num() > FSkarvelKlang::ZauberStart(ESchule::Feuer, 1).Num());
}

void PruefeSchulen(FAutomationTestBase& Test)
{
	struct FFall
	{
		const TCHAR* Beschreibung;
		const TCHAR* Name;
		ESchule Schule;
	};
	// The search looks for words inside the name and the first school with a hit wins, so the
	// order of the schools is part of the result. Eisheil pins that order; lightning pins the
	// fallback when nothing matches.
	const FFall Faelle[] = {
		{TEXT("50 Feuerball gehoert zur Feuerfamilie"), TEXT("Feuerball"), ESchule::Feuer},
		{TEXT("50 Frostspur gehoert zur Frostfamilie"), TEXT("Frostspur"), ESchule::Frost},
		{TEXT("50 Blitzschlag gehoert zur Blitzfamilie"), TEXT("Blitzschlag"), ESchule::Blitz},
		{TEXT("50 Dornhagel gehoert zur Naturfamilie"), TEXT("Dornhagel"), ESchule::Natur},
		{TEXT("Eisheil ist Frost, weil Frost zuerst gefragt wird"), TEXT("Eisheil"), ESchule::Frost},
		{TEXT("lightning enthaelt kein Wort einer Familie"), TEXT("lightning"), ESchule::Unbekannt},
	};
	for (const FFall& Fall : Faelle)
	{
		Test.TestEqual(Fall.Beschreibung, int32(FSkarvelKlang::SchuleFuer(Fall.Name)), int32(Fall.Schule));
	}
	const ESchule Unbekannt = FSkarvelKlang::SchuleFuer(TEXT("Gibt es nicht"));
	// Unbekannt is a school with a recipe, so a name without a match still gives a full buffer and
	// callers need no special case.
	Test.TestTrue(
		TEXT("50 unbekannte Faehigkeit bekommt trotzdem einen Klang"), FSkarvelKlang::ZauberStart(Unbekannt, 3).Num() > 100);
}

void PruefeKampf(FAutomationTestBase& Test)
{
	const TArray<int16> Held = Kampf(FSkarvelKlang::KampfHeld, 606);
	const TArray<int16> Gegner = Kampf(FSkarvelKlang::KampfGegner, 606);
	Test.TestTrue(TEXT("159 Helden- und Gegnerklang unterscheiden sich"), Verschieden(Held, Gegner, 0.99));
	const float HeldHz = FSkarvelKlang::Messe(Held).Frequenz;
	const float GegnerHz = FSkarvelKlang::Messe(Gegner).Frequenz;
	// The rows ask for 520 and 190 Hz, but the estimate counts sign changes and the noise adds to
	// them. Only the order of the two is checked, not the values.
	Test.TestTrue(FString::Printf(TEXT("159 der Held klingt heller (%.0f gegen %.0f Hz)"), HeldHz, GegnerHz), HeldHz > GegnerHz);
}

void PruefeUmgebung(FAutomationTestBase& Test)
{
	TArray<TArray<int16>> Klaenge;
	// The buffers are computed once and then compared, as each holds 2.6 s of samples and takes
	// part in 14 comparisons.
	for (const TCHAR* Gebiet : Gebiete) Klaenge.Add(FSkarvelKlang::Umgebung(Gebiet, 313));
	for (int32 Erstes = 0; Erstes < GebietAnzahl; ++Erstes)
	{
		for (int32 Zweites = Erstes + 1; Zweites < GebietAnzahl; ++Zweites)
		{
			Test.TestTrue(FString::Printf(TEXT("105 %s und %s unterscheiden sich"), Gebiete[Erstes], Gebiete[Zweites]),
				Verschieden(Klaenge[Erstes], Klaenge[Zweites]));
		}
	}
	for (const TCHAR* Gebiet : Gebiete)
	{
		// 91 is the offset of a region without an entry, so any other value shows that the region
		// has its own.
		Test.TestTrue(FString::Printf(TEXT("105 %s hat einen eigenen Zufallsversatz"), Gebiet),
			FSkarvelKlang::UmgebungsVersatz(Gebiet) != 91);
	}
	// These pairs are also met by the loop above at the same seed. Listed here, they keep a check
	// of their own even if the region list changes.
	const TCHAR* const Verwandte[][2] = {{TEXT("moria"), TEXT("mine")}, {TEXT("rivendell"), TEXT("grove")},
		{TEXT("mordor"), TEXT("rift")}, {TEXT("isengard"), TEXT("frost")}, {TEXT("erebor"), TEXT("mine")}};
	for (const auto& Paar : Verwandte)
	{
		Test.TestTrue(FString::Printf(TEXT("105 %s klingt nicht wie %s"), Paar[0], Paar[1]),
			Verschieden(FSkarvelKlang::Umgebung(Paar[0], 313), FSkarvelKlang::Umgebung(Paar[1], 313)));
	}

	const TArray<int16> Frost = FSkarvelKlang::Umgebung(TEXT("frost"), 313);
	const TArray<int16> Hieb = Kampf(FSkarvelKlang::KampfHeld, 313);
	Test.TestTrue(TEXT("105 Umgebung ist laenger als ein Kampf"), Frost.Num() > Hieb.Num());
	const float UmgebungSpitze = FSkarvelKlang::Messe(Frost).Spitze;
	const float KampfSpitze = FSkarvelKlang::Messe(Hieb).Spitze;
	Test.TestTrue(
		FString::Printf(TEXT("105 Umgebung bleibt im Hintergrund (Spitze %.3f gegen %.3f)"), UmgebungSpitze, KampfSpitze),
		KampfSpitze > UmgebungSpitze);
	// Stronger than the check before it: for a hit with a peak of 0.30 the ambience must stay
	// below 0.18.
	Test.TestTrue(FString::Printf(TEXT("105 Umgebung ist deutlich leiser als der Kampf (%.3f)"), UmgebungSpitze),
		0.6f * KampfSpitze > UmgebungSpitze);

	// The capital M also shows that the region id is compared without regard to case.
	Test.TestEqual(TEXT("Moria hat den Versatz 11"), FSkarvelKlang::UmgebungsVersatz(TEXT("Moria")), 11);
	Test.TestEqual(TEXT("ein leeres Gebiet hat den Versatz 91"), FSkarvelKlang::UmgebungsVersatz(FString()), 91);
}

void PruefeMessung(FAutomationTestBase& Test)
{
	// An empty buffer must give zeros in every field, since mean, root mean square and pitch would
	// otherwise divide by a count of 0.
	const FSkarvelKlang::FMessung Leer = FSkarvelKlang::Messe({});
	Test.TestEqual(TEXT("leerer Puffer: keine Werte"), Leer.Werte, 0);
	Test.TestEqual(TEXT("leerer Puffer: keine Spitze"), Leer.Spitze, 0.f);
	Test.TestEqual(TEXT("leerer Puffer: kein Mittel"), Leer.Mittel, 0.f);
	Test.TestEqual(TEXT("leerer Puffer: kein Effektivwert"), Leer.Effektiv, 0.f);
	Test.TestEqual(TEXT("leerer Puffer: keine Frequenz"), Leer.Frequenz, 0.f);
	Test.TestEqual(TEXT("leerer Puffer: kein Wechsel"), Leer.Wechsel, 0);

	const FSkarvelKlang::FMessung Wechsel = FSkarvelKlang::Messe({100, -100, 100, -100});
	Test.TestEqual(TEXT("vier Werte mit wechselndem Vorzeichen wechseln dreimal"), Wechsel.Wechsel, 3);
	// A full period has two sign changes, so the estimate is 3 * 22050 / (2 * 4) = 8268.75. It
	// divides by the 4 samples, not by the 3 gaps between them.
	Test.TestEqual(TEXT("drei Wechsel in vier Werten sind 8268,75 Hz"), Wechsel.Frequenz, 8268.75f);
}
} // namespace

bool FSkarvelKlangTest::RunTest(const FString& /*Parameters*/)
{
	PruefeRezepte(*this);
	PruefeGenerator(*this);
	PruefeFolge(*this);
	PruefeBoeden(*this);
	PruefeFamilienPaare(*this);
	PruefeMomente(*this);
	PruefeSchulen(*this);
	PruefeKampf(*this);
	PruefeUmgebung(*this);
	PruefeMessung(*this);
	return true;
}

namespace
{
using EKlangArt = FSkarvelKlang::EKlangArt;
using ERegler = FSkarvelKlangPlayer::ERegler;

void PruefeFaktor(FAutomationTestBase& Test)
{
	Test.TestEqual(TEXT("139 volle Lautstaerke bleibt 1"), FSkarvelKlangPlayer::Faktor(100.f), 1.f);
	Test.TestEqual(TEXT("139 0 Prozent ist stumm"), FSkarvelKlangPlayer::Faktor(0.f), 0.f);
	Test.TestEqual(TEXT("139 die Haelfte ist die Haelfte"), FSkarvelKlangPlayer::Faktor(50.f), 0.5f);
	// NaN takes the branch for values that are not finite; a damaged setting should leave the game
	// audible.
	Test.TestEqual(TEXT("139 eine unlesbare Zahl wird voll, nicht stumm"),
		FSkarvelKlangPlayer::Faktor(std::numeric_limits<float>::quiet_NaN()), 1.f);
	Test.TestEqual(TEXT("139 ein Wert ausserhalb wird begrenzt"), FSkarvelKlangPlayer::Faktor(250.f), 1.f);
}

void PruefeRegler(FAutomationTestBase& Test)
{
	// Casts to int32 so that TestEqual compares and prints plain numbers.
	const auto Regler = [](EKlangArt Art) { return int32(FSkarvelKlangPlayer::ReglerFuer(Art)); };
	Test.TestEqual(TEXT("139 Schritt laeuft ueber Effekte"), Regler(EKlangArt::Schritt), int32(ERegler::Effekte));
	Test.TestEqual(TEXT("139 Zauber laeuft ueber Effekte"), Regler(EKlangArt::Zauber), int32(ERegler::Effekte));
	Test.TestEqual(TEXT("139 Kampf laeuft ueber Effekte"), Regler(EKlangArt::Kampf), int32(ERegler::Effekte));
	Test.TestEqual(TEXT("105 Umgebung hat einen eigenen Regler"), Regler(EKlangArt::Umgebung), int32(ERegler::Umgebung));

	FSkarvelSettings Werte;
	Werte.LautEffekte = 40.f;
	Werte.LautUmgebung = 40.f; // starts low, so raising it below is a real change
	Test.TestTrue(TEXT("139 Effektregler senkt den Schritt"), FSkarvelKlangPlayer::Lautstaerke(Werte, EKlangArt::Schritt) < 1.f);
	// If the step hung on the ambience slider, this change from 40 to 100 would lift it to 1. It
	// stays at 0.4 because only LautEffekte counts for it.
	Werte.LautUmgebung = 100.f;
	Test.TestTrue(TEXT("105 der Umgebungsregler heilt ihn nicht wieder"),
		FSkarvelKlangPlayer::Lautstaerke(Werte, EKlangArt::Schritt) < 1.f);
	// The ambience slider is at 100 by now, so a result of 1 shows that the music slider has no
	// part in it. This also needs the ambience switch to be on by default.
	Werte.LautMusik = 0.f;
	Test.TestEqual(
		TEXT("139 die Musik regelt die Umgebung nicht"), FSkarvelKlangPlayer::Lautstaerke(Werte, EKlangArt::Umgebung), 1.f);
}

void PruefeSchalter(FAutomationTestBase& Test)
{
	FSkarvelSettings Aus;
	Aus.bUntergrundschritte = false;
	Aus.bUmgebungston = false;
	// Relies on the defaults: both switches must be on in a fresh settings object.
	const FSkarvelSettings An;
	Test.TestFalse(TEXT("106 ausgeschaltete Untergrundschritte"), FSkarvelKlangPlayer::Erlaubt(Aus, EKlangArt::Schritt));
	Test.TestTrue(TEXT("106 eingeschaltete Untergrundschritte"), FSkarvelKlangPlayer::Erlaubt(An, EKlangArt::Schritt));
	Test.TestFalse(TEXT("105 ausgeschalteter Umgebungston"), FSkarvelKlangPlayer::Erlaubt(Aus, EKlangArt::Umgebung));
	Test.TestTrue(TEXT("105 eingeschalteter Umgebungston"), FSkarvelKlangPlayer::Erlaubt(An, EKlangArt::Umgebung));
	Test.TestTrue(TEXT("106 der Anknopf nimmt den Zaubern nichts weg"), FSkarvelKlangPlayer::Erlaubt(Aus, EKlangArt::Zauber));
	Test.TestTrue(TEXT("105 derselbe Anknopf laesst den Kampf leben"), FSkarvelKlangPlayer::Erlaubt(Aus, EKlangArt::Kampf));
	// The sliders in Aus were not touched, so the 0 comes from the switch alone.
	Test.TestEqual(
		TEXT("ausgeschaltet heisst 0, nicht 'leiser'"), FSkarvelKlangPlayer::Lautstaerke(Aus, EKlangArt::Schritt), 0.f);
	Test.TestEqual(TEXT("Umgebungston aus heisst ebenfalls 0"), FSkarvelKlangPlayer::Lautstaerke(Aus, EKlangArt::Umgebung), 0.f);
}
} // namespace

bool FSkarvelMischungTest::RunTest(const FString& /*Parameters*/)
{
	PruefeFaktor(*this);
	PruefeRegler(*this);
	PruefeSchalter(*this);
	return true;
}
