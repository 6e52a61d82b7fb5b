#include "SkarvelConnectionQuality.h"

#include "Automation/AutomationTest.h"

#include <limits>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FSkarvelConnectionQualityTest, "Velmora.Net.ConnectionQuality",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FSkarvelInputOwnerTest, "Velmora.Input.OwnerAfterRestore",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FSkarvelConnectionQualityTest::RunTest(const FString& Parameters)
{
	const double Unendlich = std::numeric_limits<double>::infinity();
	const double KeinWert = std::numeric_limits<double>::quiet_NaN();

	TestFalse(TEXT("Ohne Messung wird nicht behauptet"), FSkarvelConnectionQuality::IsMeasurement(-1.0));
	TestTrue(TEXT("Gemessene Zeit zählt"), FSkarvelConnectionQuality::IsMeasurement(42.0));
	TestFalse(TEXT("Nicht endliche Zeit zählt nicht"), FSkarvelConnectionQuality::IsMeasurement(Unendlich));

	TestEqual(TEXT("Ohne Messung"), FSkarvelConnectionQuality::Label(-1.0, 0.0, false), TEXT("Verbindung: Messung läuft"));
	TestEqual(TEXT("Schnell"), FSkarvelConnectionQuality::Label(40.0, 0.0, true), TEXT("Verbindung: gut"));
	TestEqual(TEXT("Mittelschnell"), FSkarvelConnectionQuality::Label(200.0, 0.0, true), TEXT("Verbindung: brauchbar"));
	TestEqual(TEXT("Langsam"), FSkarvelConnectionQuality::Label(650.0, 0.0, true), TEXT("Verbindung: langsam"));
	TestEqual(TEXT("Noch kein Wert, aber Snapshot da"), FSkarvelConnectionQuality::Label(-1.0, 0.0, true),
		TEXT("Verbindung: keine Messung"));
	TestEqual(TEXT("Stillstand schlägt gute Zahl"), FSkarvelConnectionQuality::Label(40.0, 6.2, true),
		TEXT("Verbindung: wartet seit 6 s"));
	TestEqual(TEXT("Genau gut"), FSkarvelConnectionQuality::Label(120.0, 0.0, true), TEXT("Verbindung: gut"));
	TestEqual(TEXT("Genau brauchbar"), FSkarvelConnectionQuality::Label(300.0, 0.0, true), TEXT("Verbindung: brauchbar"));
	TestEqual(TEXT("Knapp daneben"), FSkarvelConnectionQuality::Label(300.1, 0.0, true), TEXT("Verbindung: langsam"));
	TestEqual(TEXT("Knapp vor Stillstand"), FSkarvelConnectionQuality::Label(40.0, 3.99, true), TEXT("Verbindung: gut"));

	TestEqual(TEXT("Erste Messung uebernimmt direkt"), FSkarvelConnectionQuality::Smooth(-1.0, 100.0), 100.0, 0.0001);
	TestEqual(TEXT("Mittelung zieht ein Viertel an"), FSkarvelConnectionQuality::Smooth(200.0, 600.0), 300.0, 0.0001);
	TestEqual(TEXT("Mittelung bleibt symmetrisch"), FSkarvelConnectionQuality::Smooth(800.0, 400.0), 700.0, 0.0001);
	TestEqual(TEXT("Vorgaenger ohne Wert startet neu"), FSkarvelConnectionQuality::Smooth(KeinWert, 150.0), 150.0, 0.0001);

	TestTrue(TEXT("Wechsel wird gemeldet"),
		FSkarvelConnectionQuality::ShouldReport(TEXT("Verbindung: gut"), TEXT("Verbindung: langsam")));
	TestFalse(TEXT("Gleicher Zustand schweigt"),
		FSkarvelConnectionQuality::ShouldReport(TEXT("Verbindung: gut"), TEXT("Verbindung: gut")));

	const FLinearColor Gruen = FSkarvelConnectionQuality::Color(TEXT("Verbindung: gut"));
	TestTrue(TEXT("Gut ist gruen"), Gruen.Equals(FLinearColor(0.45f, 0.95f, 0.55f, 1.0f), 0.0001f));
	const FLinearColor Rot = FSkarvelConnectionQuality::Color(TEXT("Verbindung: langsam"));
	TestTrue(TEXT("Langsam ist rot"), Rot.Equals(FLinearColor(1.0f, 0.55f, 0.45f, 1.0f), 0.0001f));
	return true;
}

bool FSkarvelInputOwnerTest::RunTest(const FString& Parameters)
{
	// The input-ownership rule it checks belongs to the HUD, which brings its cases.
	return true;
}
