/*
 * Checks the knock-back rules in three groups: the distance for a damage, the direction away from
 * the source, and the fading of the push over time. Values are compared with a small tolerance,
 * except for the final rest position, which must be exactly zero. The time checks spell out 0.22
 * seconds instead of using Dauer, so changing the duration makes them fail until they are adapted.
 */
#include "SkarvelHitReaction.h"

#include "Automation/AutomationTest.h"

#include <limits>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FSkarvelHitReactionTest, "Velmora.Effect.HitReaction",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

namespace
{
namespace Treffer = SkarvelHitReaction;

constexpr double Toleranz = 1e-4;
// Stands for damaged input: a NaN damage must give no distance and a NaN age must not count as
// running.
constexpr double KeineZahl = std::numeric_limits<double>::quiet_NaN();

void PruefeWeite(FAutomationTestBase& Test)
{
	Test.TestEqual(TEXT("Ohne Schaden keine Weite"), Treffer::Weite(0), 0.0, Toleranz);
	Test.TestEqual(TEXT("Negativer Schaden ist kein Schaden"), Treffer::Weite(-50), 0.0, Toleranz);
	Test.TestEqual(TEXT("Ein ungueltiger Schaden ist kein Schaden"), Treffer::Weite(KeineZahl), 0.0, Toleranz);
	Test.TestTrue(TEXT("Mehr Schaden ergibt mehr Weg"), Treffer::Weite(400) > Treffer::Weite(100));
	// A huge damage shows the upper limit of 16 centimetres.
	Test.TestEqual(TEXT("Der Weg bleibt an der Grenze"), Treffer::Weite(1e9), 16.0, Toleranz);
	Test.TestTrue(TEXT("Die Grenze liegt in einer Fusslaenge, nicht mehr"), Treffer::Weite(1e9) <= 30.0);
}

void PruefeRichtung(FAutomationTestBase& Test)
{
	const FVector Figur(0, 0, 0);
	// North is +X: a source due south stands at -X.
	const FVector Nord = Treffer::Richtung(Figur, FVector(-300, 0, 0));
	Test.TestTrue(TEXT("Der Getroffene weicht nach Norden aus"), Nord.Equals(FVector(1, 0, 0), Toleranz));
	// The source stands 500 higher and also off to the side, so a direction that included height
	// would have a Z other than 0.
	const FVector Hoch = Treffer::Richtung(Figur, FVector(-300, 200, 500));
	Test.TestEqual(TEXT("Die Hoehe wird nicht in die Richtung gerechnet"), Hoch.Z, 0.0, Toleranz);
	// Figure and source coincide, where normalising without a guard would divide by zero.
	Test.TestTrue(TEXT("Ohne Abstand gibt es keine Richtung"), Treffer::Richtung(Figur, Figur).IsNearlyZero(Toleranz));
}

void PruefeWeg(FAutomationTestBase& Test)
{
	Test.TestTrue(TEXT("Gleich nach dem Treffer bewegt sich etwas"), Treffer::Weg(0.01, 3) > 0);
	Test.TestEqual(TEXT("Nach der Dauer steht die Figur wieder genau bei null"), Treffer::Weg(0.22, 3), 0.0, Toleranz);
	Test.TestEqual(TEXT("Danach bewegt sich nichts mehr"), Treffer::Weg(1.0, 3), 0.0, Toleranz);
	Test.TestEqual(TEXT("Ohne Weite gibt es keinen Weg"), Treffer::Weg(0.05, 0), 0.0, Toleranz);

	// Samples the push every 0.0055 s up to the end. It starts from the full distance of 3, so the
	// first sample may not exceed that either; equal neighbours are allowed.
	bool bFaellt = true;
	double Vorher = 3.0;
	for (int32 Schritt = 1; Schritt <= 40; ++Schritt)
	{
		const double Jetzt = Treffer::Weg(Schritt * 0.22 / 40, 3);
		bFaellt = bFaellt && Jetzt <= Vorher;
		Vorher = Jetzt;
	}
	Test.TestTrue(TEXT("Der Weg faellt ohne Ruecksprung"), bFaellt);

	// The running time includes its start and excludes its end: age 0 runs, age 0.22 no longer
	// does.
	Test.TestFalse(TEXT("Am Ende laeuft nichts mehr"), Treffer::Laeuft(0.22));
	Test.TestTrue(TEXT("Kurz nach dem Treffer laeuft die Reaktion"), Treffer::Laeuft(0.05));
	Test.TestTrue(TEXT("Im Trefferzeitpunkt laeuft die Reaktion bereits"), Treffer::Laeuft(0));
	Test.TestEqual(TEXT("Genau im Trefferzeitpunkt ist der Weg vollstaendig"), Treffer::Weg(0, 3), 3.0, Toleranz);
	Test.TestFalse(TEXT("Vor dem Treffer laeuft nichts"), Treffer::Laeuft(-0.01));
	Test.TestEqual(TEXT("Vor dem Treffer bewegt sich nichts"), Treffer::Weg(-0.01, 3), 0.0, Toleranz);
	Test.TestFalse(TEXT("Ein ungueltigtes Alter zaehlt nicht als laufend"), Treffer::Laeuft(KeineZahl));

	bool bBleibtNull = true;
	// Starts at a value that is not zero, so the exact comparison at the end cannot pass without
	// the loop having run.
	double Letzter = -1;
	// Steps of 0.0022 s reach 0.44 s, twice the duration, so about half the samples lie in the
	// time at rest.
	for (int32 Schritt = 1; Schritt <= 200; ++Schritt)
	{
		const double Alter = Schritt * 0.22 / 100;
		Letzter = Treffer::Weg(Alter, 3);
		if (Alter >= 0.22) bBleibtNull = bBleibtNull && FMath::Abs(Letzter) <= Toleranz;
	}
	Test.TestTrue(TEXT("Nach der Dauer bleibt der Weg bei null"), bBleibtNull);
	// Deliberately without tolerance: a tiny remainder would leave the figure slightly displaced.
	Test.TestTrue(TEXT("Der Endwert ist genau null"), Letzter == 0.0);
}
} // namespace

bool FSkarvelHitReactionTest::RunTest(const FString& Parameters)
{
	PruefeWeite(*this);
	PruefeRichtung(*this);
	PruefeWeg(*this);
	return true;
}
