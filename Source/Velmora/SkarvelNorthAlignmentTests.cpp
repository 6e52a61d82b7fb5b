/*
 * Checks the follow camera's arithmetic through the game mode's static functions, without a world
 * or a spawned camera. Single calls of FollowStep pin down the jump limit, the direction of the
 * glide and the frame times that must not move anything. Loops then feed each result back in as
 * the next start, once towards a fixed point and once behind a walking hero. FollowTarget supplies
 * the offset that the distance, zoom and sideways checks measure.
 */
#include "Automation/AutomationTest.h"
#include "SkarvelPreviewGameMode.h"

#include <cmath>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FSkarvelKameraFolgtTest, "Velmora.North.KameraFolgt",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

namespace
{
using FMode = ASkarvelPreviewGameMode;
constexpr float Bild = 1.0f / 60.0f;

// How the hero's figure glides to its server position.
FVector Figur(const FVector& Current, const FVector& Target, float Delta)
{
	// The cap at 1.0 keeps a long frame from overshooting: from 1/14 s upwards the figure lands on
	// its target. A 60 Hz frame covers 14/60, about 23 percent, of the remaining way.
	return Current + (Target - Current) * FMath::Min(1.0, double(Delta) * 14.0);
}
} // namespace

bool FSkarvelKameraFolgtTest::RunTest(const FString& /*Parameters*/)
{
	const FVector Start = FVector::ZeroVector;
	const FVector Nah(2250.0, 0.0, 0.0);
	TestFalse(TEXT("Ein Sprung von 2250 cm wird angeglitten"), FMode::FollowStep(Start, Nah, Bild).Equals(Nah, 1.0));
	const FVector Fern(2600.0, 0.0, 0.0);
	TestTrue(TEXT("Ein Sprung ueber 2500 cm wird sofort gesetzt"), FMode::FollowStep(Start, Fern, Bild).Equals(Fern, 1e-6));

	const double Abstand = FMode::FollowTarget(FVector::ZeroVector, 1.0f, 0.0f).Size();
	TestTrue(TEXT("Der Kameraabstand ist 1906.6 cm"), std::fabs(Abstand - 1906.6) < 0.1);
	// 2500 / 1906.6 is about 1.31. Changing either the jump limit or the camera offset can push
	// this ratio out of the range 1 to 2.
	TestTrue(TEXT("Die Sprungweite liegt in der Groessenordnung des Kameraabstands"),
		2500.0 / Abstand > 1.0 && 2500.0 / Abstand < 2.0);

	const FVector Ziel(100.0, 0.0, 0.0);
	const FVector Eins = FMode::FollowStep(Start, Ziel, Bild);
	TestTrue(TEXT("Ein Bild bewegt auf das Ziel zu"), Eins.X > 0.0);
	TestTrue(TEXT("und nicht darueber hinaus"), Eins.X <= 100.001);
	TestTrue(TEXT("und laesst mehr als 1 cm uebrig"), 100.0 - Eins.X > 1.0);
	FVector Kamera = Start;
	for (int32 Frame = 0; Frame < 120; ++Frame)
	{
		Kamera = FMode::FollowStep(Kamera, Ziel, Bild);
	}
	TestTrue(TEXT("Nach 120 Bildern bleiben weniger als 10 cm"), (Ziel - Kamera).Size() < 10.0);
	TestTrue(TEXT("Bildzeit 0 bewegt nicht"), FMode::FollowStep(Start, Ziel, 0.0f).Equals(Start, 1e-6));
	TestTrue(TEXT("Negative Bildzeit bewegt nicht"), FMode::FollowStep(Start, Ziel, -Bild).Equals(Start, 1e-6));
	// NaN makes every ordered comparison false, so a guard written as "Delta <= 0" would let it
	// through.
	TestTrue(TEXT("Ungueltige Bildzeit bewegt nicht"), FMode::FollowStep(Start, Ziel, NAN).Equals(Start, 1e-6));

	const FVector Versatz = FMode::FollowTarget(FVector::ZeroVector, 1.0f, 0.0f);
	FVector Punkt = FVector::ZeroVector;
	FVector Held = Punkt;
	// The camera starts exactly on its offset, so both glides begin without any error and a later
	// difference comes from the steps alone.
	Kamera = Punkt + Versatz;
	double Groesste = 0.0;
	for (int32 Frame = 0; Frame < 180; ++Frame)
	{
		Punkt.X += 4.2;
		Held = Figur(Held, Punkt, Bild);
		Kamera = FMode::FollowStep(Kamera, FMode::FollowTarget(Punkt, 1.0f, 0.0f), Bild);
		// Taking off the offset leaves the ground point the camera follows. Both glides trail the
		// walking point by up to about 13.8 cm, but by the same amount, so a rate in FollowStep
		// that differs from the 14 in Figur shows up here.
		Groesste = FMath::Max(Groesste, (Kamera - Versatz - Held).Size());
	}
	TestTrue(TEXT("Figur und Kamera gleiten im Gleichschritt"), Groesste < 0.001);

	const FVector Weiter = FMode::FollowTarget(FVector::ZeroVector, 1.1f, 0.0f);
	// The offset grows in proportion to the zoom: a tenth more zoom adds a tenth of 1906.6 cm.
	TestTrue(TEXT("Ein Zoomschritt verschiebt das Ziel um etwa 191 cm"), std::fabs((Weiter - Versatz).Size() - 190.66) < 0.5);
	const FVector Seitlich = FMode::FollowTarget(FVector::ZeroVector, 1.0f, FSkarvelCameraSetting::HalfShift(1.0f, 48.0f));
	// 424.43 is half of 1906.57 * tan(24 degrees), with 24 being half of the 48 degree view angle
	// passed in.
	TestTrue(TEXT("Ein offenes Fenster schiebt die Kamera nach Osten"), std::fabs(Seitlich.Y - 424.43) < 0.1);
	TestTrue(TEXT("Die Kamera steht suedlich und ueber dem Helden"), Versatz.X < 0.0 && Versatz.Z > 0.0 && Versatz.Y == 0.0);
	return true;
}
