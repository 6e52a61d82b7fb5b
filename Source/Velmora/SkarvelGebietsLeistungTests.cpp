/*
 * Checks the frame time verdict with synthetic measurements, from the empty list up to the exact
 * wording of a finished line. The inputs sit right on both sides of each boundary: 119 and 120
 * frames, half and just under half, 33.0 and 33.001 ms. Changing a limit or the text format
 * therefore has to be matched here.
 */
#include "SkarvelGebietsLeistung.h"

#include "Automation/AutomationTest.h"

IMPLEMENT_SIMPLE_AUTOMATION_TEST(
	FSkarvelGebietsLeistungTest, "Velmora.Perf.Gebiet", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

namespace
{
TArray<double> Bilder(int32 Anzahl, double Ms)
{
	TArray<double> Out;
	Out.Init(Ms, Anzahl);
	return Out;
}

// Puts all frames of the first kind before those of the second; the order has no influence on the
// mean or the share.
TArray<double> Gemischt(int32 AnzahlA, double MsA, int32 AnzahlB, double MsB)
{
	TArray<double> Out = Bilder(AnzahlA, MsA);
	Out.Append(Bilder(AnzahlB, MsB));
	return Out;
}
} // namespace

bool FSkarvelGebietsLeistungTest::RunTest(const FString& Parameters)
{
	const TArray<double> Leer;
	TestEqual(TEXT("Ohne Bilder ist der Mittelwert 0"), FSkarvelGebietsLeistung::Mittelwert(Leer), 0.0);
	TestEqual(TEXT("Ohne Bilder ist der Anteil 0"), FSkarvelGebietsLeistung::Anteil(Leer), 0.0);
	TestFalse(TEXT("Ohne Bilder ist das Gebiet nicht gut"), FSkarvelGebietsLeistung::IstGut(Leer));

	const FString OhneBilder = FSkarvelGebietsLeistung::Zeile(TEXT("ash"), Leer);
	TestTrue(TEXT("Ohne Bilder keine Messung"), OhneBilder.Contains(TEXT("keine Messung"), ESearchCase::CaseSensitive));
	TestFalse(TEXT("Ohne Bilder kein Urteil"), OhneBilder.Contains(TEXT("in Ordnung"), ESearchCase::CaseSensitive));
	// 500 good frames are enough for a verdict, so the empty result can only come from the missing
	// region name.
	TestEqual(TEXT("Ohne Gebiet keine Zeile"), FSkarvelGebietsLeistung::Zeile(FString(), Bilder(500, 20.0)), FString());

	TestTrue(TEXT("119 Bilder ohne Urteil"),
		FSkarvelGebietsLeistung::Zeile(TEXT("ash"), Bilder(119, 20.0))
			.Contains(TEXT("keine Messung"), ESearchCase::CaseSensitive));
	TestFalse(TEXT("120 Bilder mit Urteil"),
		FSkarvelGebietsLeistung::Zeile(TEXT("ash"), Bilder(120, 20.0))
			.Contains(TEXT("keine Messung"), ESearchCase::CaseSensitive));
	// Even 1 ms frames must not earn a verdict early: the count is checked before the quality.
	TestTrue(TEXT("119 sehr gute Bilder bleiben ohne Messung"),
		FSkarvelGebietsLeistung::Zeile(TEXT("ash"), Bilder(119, 1.0))
			.Contains(TEXT("keine Messung"), ESearchCase::CaseSensitive));
	TestEqual(TEXT("Erste Bilder eines Gebiets"), FSkarvelGebietsLeistung::Zeile(TEXT("ash"), Bilder(10, 5.0)),
		TEXT("ash - keine Messung (10 von 120 Bildern)"));

	// 150 of 300 is a share of exactly 0.5, which passes although the mean of 40 ms lies above the
	// limit.
	TestTrue(TEXT("Genau die Hälfte reicht"), FSkarvelGebietsLeistung::IstGut(Gemischt(150, 20.0, 150, 60.0)));
	// 149 of 300 is about 0.497 and fails.
	TestFalse(TEXT("Knapp unter der Hälfte reicht nicht"), FSkarvelGebietsLeistung::IstGut(Gemischt(149, 20.0, 151, 60.0)));
	// The mean rises to (270 * 20 + 30 * 60) / 300 = 24 ms, while the share is 0.9.
	TestTrue(TEXT("Ausreißer ziehen nur den Mittelwert"), FSkarvelGebietsLeistung::IstGut(Gemischt(270, 20.0, 30, 60.0)));
	// 20 frames would be too few for a line, but IstGut has no minimum count and still answers.
	TestFalse(TEXT("Nur langsame Bilder sind nicht gut"), FSkarvelGebietsLeistung::IstGut(Bilder(20, 60.0)));
	TestTrue(TEXT("Genau an der Grenze zählt"), FSkarvelGebietsLeistung::IstGut(Bilder(200, 33.0)));
	TestFalse(TEXT("Knapp über der Grenze zählt nicht"), FSkarvelGebietsLeistung::IstGut(Bilder(200, 33.001)));
	TestEqual(TEXT("Grenze 33 ms"), FSkarvelGebietsLeistung::GrenzeMs, 33.0);
	TestTrue(TEXT("Grenze ist endlich"), FMath::IsFinite(FSkarvelGebietsLeistung::GrenzeMs));

	const FString Gut = FSkarvelGebietsLeistung::Zeile(TEXT("frost"), Bilder(300, 20.0));
	TestTrue(TEXT("Zeile nennt das Gebiet"), Gut.Contains(TEXT("frost"), ESearchCase::CaseSensitive));
	TestTrue(TEXT("Zeile nennt die Bilder"), Gut.Contains(TEXT("300"), ESearchCase::CaseSensitive));
	TestTrue(TEXT("Zeile nennt den Mittelwert"), Gut.Contains(TEXT("20.0"), ESearchCase::CaseSensitive));
	TestTrue(TEXT("Gute Zeile ist in Ordnung"), Gut.Contains(TEXT("in Ordnung"), ESearchCase::CaseSensitive));
	const FString Schlecht = FSkarvelGebietsLeistung::Zeile(TEXT("frost"), Bilder(300, 80.0));
	TestTrue(TEXT("Langsame Zeile braucht Arbeit"), Schlecht.Contains(TEXT("braucht Arbeit"), ESearchCase::CaseSensitive));
	// Holds only as long as the two verdict texts share no wording, since the check searches for a
	// substring.
	TestFalse(TEXT("Langsame Zeile ist nicht in Ordnung"), Schlecht.Contains(TEXT("in Ordnung"), ESearchCase::CaseSensitive));
	TestTrue(TEXT("Langsame Zeile zeigt den Anteil"), Schlecht.Contains(TEXT("%"), ESearchCase::CaseSensitive));
	// Pins the rounding too: the mean has one decimal, the share and the limit have none.
	TestEqual(TEXT("Ganze Zeile"), Gut, TEXT("frost - 300 Bilder, 20.0 ms im Mittel, 100 % unter 33 ms: in Ordnung"));
	return true;
}
