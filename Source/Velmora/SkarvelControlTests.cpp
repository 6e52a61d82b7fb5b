/*
 * Checks the rules that turn input and saved preferences into play: the camera's zoom limits, the
 * stored control mode, the Tab order of targets, and the direction and length of a walking step.
 * Two automation tests are registered; the first covers the camera alone, the second passes itself
 * to three helper functions, which record their results on it. Expected values are written out as
 * numbers and words, so a changed limit, profile word or step length has to be changed here too.
 * Profiles are JSON objects built in memory.
 */
#include "Automation/AutomationTest.h"
#include "SkarvelControl.h"
#include "SkarvelPreviewGameMode.h"
#include "SkarvelTarget.h"

#include <cmath>
#include <limits>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FSkarvelCameraDistanceTest, "Velmora.Input.CameraDistance",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
IMPLEMENT_SIMPLE_AUTOMATION_TEST(
	FSkarvelControlTest, "Velmora.Input.Control", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

namespace
{
using FCamera = FSkarvelCameraSetting;
using FControl = FSkarvelControlProfile;

// Builds a fresh profile with a single text field, so a reading check depends on that one key and
// on nothing left over from an earlier check.
TSharedPtr<FJsonObject> Profil(const TCHAR* Key, const TCHAR* Word)
{
	TSharedPtr<FJsonObject> Profile = MakeShared<FJsonObject>();
	Profile->SetStringField(Key, Word);
	return Profile;
}

// Next() must follow the order of the list and wrap at both ends, while Nearest() goes by
// distance. Both answer with an empty name when there is nothing to pick.
void PruefeZielwechsel(FAutomationTestBase& Test)
{
	using FCycle = FSkarvelTargetCycle;
	const TArray<FString> Abc = {TEXT("a"), TEXT("b"), TEXT("c")};
	Test.TestEqual(TEXT("Ohne Auswahl beginnt Tab vorn"), FCycle::Next(Abc, FString(), false), TEXT("a"));
	Test.TestEqual(TEXT("Tab geht weiter"), FCycle::Next(Abc, TEXT("a"), false), TEXT("b"));
	Test.TestEqual(TEXT("Umschalt-Tab geht zurueck"), FCycle::Next(Abc, TEXT("b"), true), TEXT("a"));
	Test.TestEqual(TEXT("Am Ende beginnt Tab vorn"), FCycle::Next(Abc, TEXT("c"), false), TEXT("a"));
	Test.TestEqual(TEXT("Vor dem Anfang geht es ans Ende"), FCycle::Next(Abc, TEXT("a"), true), TEXT("c"));
	// "weg" is not in the list, as when the selected enemy is gone from the scene. The cycle must
	// then restart at the front instead of holding on to the old name.
	Test.TestEqual(TEXT("Ein verschwundenes Ziel beginnt vorn"), FCycle::Next(Abc, TEXT("weg"), false), TEXT("a"));
	Test.TestEqual(TEXT("Ohne Gegner gibt es kein Ziel"), FCycle::Next({}, TEXT("a"), false), TEXT(""));
	Test.TestEqual(TEXT("Ein einzelnes Ziel bleibt vorwaerts"), FCycle::Next({TEXT("x")}, TEXT("x"), false), TEXT("x"));
	Test.TestEqual(TEXT("Ein einzelnes Ziel bleibt rueckwaerts"), FCycle::Next({TEXT("x")}, TEXT("x"), true), TEXT("x"));

	// The nearest name stands in the middle of the list, so simply taking the first or the last
	// entry would fail the check.
	const TArray<FString> Drei = {TEXT("fern"), TEXT("nah"), TEXT("mittel")};
	TMap<FString, double> Abstand;
	Abstand.Add(TEXT("fern"), 900);
	Abstand.Add(TEXT("nah"), 100);
	Abstand.Add(TEXT("mittel"), 400);
	Test.TestEqual(TEXT("Das naechste Ziel gewinnt"), FCycle::Nearest(Drei, Abstand), TEXT("nah"));
	// "a" comes first but has no distance. Treating the missing value as 0 would let it beat the
	// 100 of "nah".
	Test.TestEqual(TEXT("Ein Ziel ohne Abstand zaehlt nicht"), FCycle::Nearest({TEXT("a"), TEXT("nah")}, Abstand), TEXT("nah"));
	Test.TestEqual(TEXT("Ohne Abstaende gibt es kein Ziel"), FCycle::Nearest(Drei, {}), TEXT(""));
	Test.TestEqual(TEXT("Ohne Gegner gibt es kein naechstes Ziel"), FCycle::Nearest({}, Abstand), TEXT(""));
	// Both the list and the map get "b" first, so "a" can win the tie only by comparing names, not
	// by arriving earlier.
	TMap<FString, double> Gleich;
	Gleich.Add(TEXT("b"), 100);
	Gleich.Add(TEXT("a"), 100);
	Test.TestEqual(
		TEXT("Bei gleichem Abstand gewinnt der vordere Name"), FCycle::Nearest({TEXT("b"), TEXT("a")}, Gleich), TEXT("a"));
}

void PruefeSteuerung(FAutomationTestBase& Test)
{
	// The stored word is checked in the raw profile as well as read back. If writer and reader
	// changed their spelling together, a round trip alone would still pass, but saved profiles
	// would lose their setting.
	const TSharedPtr<FJsonObject> Profile = MakeShared<FJsonObject>();
	FControl::ToJson(Profile, ESkarvelControl::Stick);
	Test.TestEqual(TEXT("Dual Stick wird als stick gespeichert"), Profile->GetStringField(TEXT("control_mode")), TEXT("stick"));
	Test.TestTrue(TEXT("und als Dual Stick gelesen"), FControl::FromJson(Profile) == ESkarvelControl::Stick);
	Test.TestTrue(
		TEXT("maus liest Maus"), FControl::FromJson(Profil(TEXT("control_mode"), TEXT("maus"))) == ESkarvelControl::Maus);
	Test.TestTrue(TEXT("vereinfacht liest Vereinfacht"),
		FControl::FromJson(Profil(TEXT("control_mode"), TEXT("vereinfacht"))) == ESkarvelControl::Vereinfacht);
	Test.TestTrue(TEXT("Ein erfundenes Wort liest Maus"),
		FControl::FromJson(Profil(TEXT("control_mode"), TEXT("erfunden"))) == ESkarvelControl::Maus);
	Test.TestTrue(TEXT("Ohne Profil gilt Maus"), FControl::FromJson(nullptr) == ESkarvelControl::Maus);
	// This profile has a field but no "control_mode", which differs from having no profile at all.
	// Both must give Maus.
	Test.TestTrue(TEXT("Ein altes Profil bleibt bei der Maus"),
		FControl::FromJson(Profil(TEXT("held"), TEXT("1"))) == ESkarvelControl::Maus);
	Test.TestTrue(TEXT("Die Bezeichnung nennt den Stick"), FControl::Label(ESkarvelControl::Stick).Contains(TEXT("stick")));
}
} // namespace

bool FSkarvelCameraDistanceTest::RunTest(const FString& /*Parameters*/)
{
	TestEqual(TEXT("Die Kamera beginnt bei 1.0"), FCamera::DefaultZoom, 1.0f);
	TestEqual(TEXT("Zu nah wird 0.65"), FCamera::Clamp(0.2f), 0.65f);
	TestEqual(TEXT("Zu weit wird 1.65"), FCamera::Clamp(3.0f), 1.65f);
	// NaN compares false with both bounds, so a plain limit check may let it through. It needs its
	// own case, which gives the default and not a bound.
	TestEqual(TEXT("Ungueltig wird 1.0"), FCamera::Clamp(std::numeric_limits<float>::quiet_NaN()), 1.0f);
	TestEqual(TEXT("Ein Schritt naeher"), FCamera::Step(1.0f, -0.1f), 0.9f);
	TestEqual(TEXT("Ein Schritt weiter"), FCamera::Step(1.0f, 0.1f), 1.1f);
	TestEqual(TEXT("Am unteren Rand bleibt es"), FCamera::Step(0.65f, -0.1f), 0.65f);
	TestEqual(TEXT("Am oberen Rand bleibt es"), FCamera::Step(1.65f, 0.1f), 1.65f);
	// At the edge 1.65 + 0.1 = 1.75 is limited back to 1.65. The difference is then 0, below the
	// 0.001 that counts as a change, so there is nothing new to save.
	TestFalse(TEXT("Ein Schritt am Rand aendert nichts"), FCamera::Changed(1.65f, FCamera::Step(1.65f, 0.1f)));
	TestTrue(TEXT("Ein echter Schritt aendert"), FCamera::Changed(1.0f, FCamera::Step(1.0f, 0.1f)));

	TestEqual(TEXT("Ohne Profil gilt 1.0"), FCamera::FromJson(nullptr), 1.0f);
	const TSharedPtr<FJsonObject> Profile = MakeShared<FJsonObject>();
	TestEqual(TEXT("Ohne Eintrag gilt 1.0"), FCamera::FromJson(Profile), 1.0f);
	Profile->SetStringField(TEXT("camera_zoom"), TEXT("keine Zahl"));
	TestEqual(TEXT("Text statt Zahl gilt 1.0"), FCamera::FromJson(Profile), 1.0f);
	Profile->SetNumberField(TEXT("camera_zoom"), 4.0);
	TestEqual(TEXT("4.0 wird 1.65"), FCamera::FromJson(Profile), 1.65f);
	Profile->SetNumberField(TEXT("camera_zoom"), 0.1);
	TestEqual(TEXT("0.1 wird 0.65"), FCamera::FromJson(Profile), 0.65f);
	// 1.3 is put in first so that writing the default has something to replace. A writer that
	// skipped 1.0 as "nothing special" would leave 1.3 behind.
	Profile->SetNumberField(TEXT("camera_zoom"), 1.3);
	FCamera::ToJson(Profile, 1.0f);
	TestEqual(TEXT("1.0 ueberschreibt 1.3"), FCamera::FromJson(Profile), 1.0f);
	FCamera::ToJson(Profile, 1.4f);
	TestEqual(TEXT("1.4 liest sich zurueck"), FCamera::FromJson(Profile), 1.4f);
	FCamera::ToJson(Profile, 9.0f);
	// Reads the raw field to show that the limit is applied on writing too, not just on reading.
	// The expected value is widened from float because 1.65f is not exactly the double 1.65.
	TestEqual(TEXT("Zu weit wird als 1.65 gespeichert"), Profile->GetNumberField(TEXT("camera_zoom")), double(1.65f));
	TestEqual(TEXT("und als 1.65 gelesen"), FCamera::FromJson(Profile), 1.65f);
	// Has no result to compare: the check is that writing without a profile returns normally.
	FCamera::ToJson(nullptr, 1.2f);

	TestEqual(TEXT("1.0 heisst 100 %"), FCamera::Label(1.0f), TEXT("Kamera 100 %"));
	// 0.65f lies slightly below 0.65, so cutting off the decimals of the percentage could show 64.
	// The label has to round.
	TestEqual(TEXT("0.65 heisst 65 %"), FCamera::Label(0.65f), TEXT("Kamera 65 %"));
	TestEqual(TEXT("Zu weit heisst 165 %"), FCamera::Label(2.5f), TEXT("Kamera 165 %"));
	return true;
}

namespace
{
// The control loop's mapping of keys and sticks to a walking direction and
// the step of the move target.
void PruefeBewegung(FAutomationTestBase& Test)
{
	using FMode = ASkarvelPreviewGameMode;
	// Compares each axis on its own. A tolerance of 0 demands equality, and a NaN on either axis
	// fails because its comparison is false.
	const auto Nahe = [](const FVector2D& A, const FVector2D& B, double Tol) {
		return std::fabs(A.X - B.X) <= Tol && std::fabs(A.Y - B.Y) <= Tol;
	};
	const FVector2D Null = FVector2D::ZeroVector;
	const ESkarvelControl Maus = ESkarvelControl::Maus;
	const ESkarvelControl Einfach = ESkarvelControl::Vereinfacht;
	const FVector2D Ruhe = FMode::MoveDirection(Maus, Null, Null);
	Test.TestTrue(TEXT("Ohne Eingabe genau keine Richtung"), Ruhe.X == 0.0 && Ruhe.Y == 0.0);
	Test.TestTrue(TEXT("Rechts ist +X"), Nahe(FMode::MoveDirection(Maus, FVector2D(1, 0), Null), FVector2D(1, 0), 1e-9));
	Test.TestTrue(TEXT("Links ist -X"), Nahe(FMode::MoveDirection(Maus, FVector2D(-1, 0), Null), FVector2D(-1, 0), 1e-9));
	Test.TestTrue(TEXT("Hoch ist +Y"), Nahe(FMode::MoveDirection(Maus, FVector2D(0, 1), Null), FVector2D(0, 1), 1e-9));
	Test.TestTrue(TEXT("Runter ist -Y"), Nahe(FMode::MoveDirection(Maus, FVector2D(0, -1), Null), FVector2D(0, -1), 1e-9));
	// Two keys together give (1, 1) with length 1.41; it must be shortened to 0.7071 on each axis,
	// or diagonal walking would be faster. The result is reused below for the stick mix and the
	// step.
	const FVector2D Diagonal = FMode::MoveDirection(Maus, FVector2D(1, 1), Null);
	Test.TestTrue(TEXT("Die Diagonale liegt genau auf 45 Grad mit Laenge 1"),
		Nahe(Diagonal, FVector2D(0.7071067811865475, 0.7071067811865475), 1e-4));
	Test.TestTrue(TEXT("Im Mausmodus bewegt der Stick nichts"), Nahe(FMode::MoveDirection(Maus, Null, FVector2D(1, 0)), Null, 0));

	Test.TestTrue(TEXT("Ein ruhender Stick bewegt nichts"), Nahe(FMode::MoveDirection(Einfach, Null, Null), Null, 0));
	// This stick and the next differ by just 0.00001 on each axis, which pins the edge of the dead
	// zone between them. On the edge the direction already has full length, not the stick's own
	// 0.00014.
	const FVector2D Kante = FMode::MoveDirection(Einfach, Null, FVector2D(0.0001, 0.0001));
	Test.TestTrue(TEXT("Genau auf der Totzone bewegt der Stick mit Laenge 1"), std::fabs(Kante.Size() - 1.0) < 0.05);
	Test.TestTrue(TEXT("Knapp innerhalb der Totzone Ruhe"),
		Nahe(FMode::MoveDirection(Einfach, Null, FVector2D(0.00009, 0.00009)), Null, 0));
	// A stick pushed to 0.3 still gives nearly 1: the deflection chooses the direction, not the
	// speed.
	Test.TestTrue(TEXT("Ausserhalb der Totzone Bewegung"), FMode::MoveDirection(Einfach, Null, FVector2D(0.3, 0)).X > 0.99);
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	// One bad axis discards the whole stick. The valid 0.5 on the other axis must not move the
	// hero either.
	Test.TestTrue(
		TEXT("Ein Stick mit NaN wird verworfen"), Nahe(FMode::MoveDirection(Einfach, Null, FVector2D(NaN, 0.5)), Null, 1e-4));
	// Keys and stick add up before the length is limited: (1, 0) + (1, 0) = (2, 0) becomes (1, 0)
	// again, so using both gives no extra speed.
	Test.TestTrue(TEXT("Taste rechts und Stick rechts bleibt rechts"),
		Nahe(FMode::MoveDirection(Einfach, FVector2D(1, 0), FVector2D(1, 0)), FVector2D(1, 0), 1e-9));
	Test.TestTrue(TEXT("Taste rechts und Stick hoch ist die Diagonale"),
		Nahe(FMode::MoveDirection(Einfach, FVector2D(1, 0), FVector2D(0, 1)), Diagonal, 1e-9));

	// The walking direction is up and the right stick points right, so the result shows which of
	// them won. 0.3 and 0.2 lie on either side of the 0.25 threshold.
	const FVector2D Rechts03 = FMode::StepDirection(ESkarvelControl::Stick, FVector2D(0, 1), FVector2D(0.3, 0));
	Test.TestTrue(TEXT("Der rechte Stick ab 0.25 lenkt den Schritt"), Nahe(Rechts03, FVector2D(1, 0), 1e-9));
	const FVector2D Rechts02 = FMode::StepDirection(ESkarvelControl::Stick, FVector2D(0, 1), FVector2D(0.2, 0));
	Test.TestTrue(TEXT("Unter 0.25 bleibt die Laufrichtung"), Nahe(Rechts02, FVector2D(0, 1), 1e-9));
	Test.TestTrue(TEXT("Ausserhalb von Dual Stick lenkt der rechte Stick nicht"),
		Nahe(FMode::StepDirection(Einfach, FVector2D(0, 1), FVector2D(1, 0)), FVector2D(0, 1), 1e-9));

	// The axes swap between input and world: input Y (up) becomes world X (north), and input X
	// (right) becomes world Y (east).
	const FVector Steht = FMode::StepOffset(Null);
	Test.TestTrue(TEXT("Ohne Richtung bleibt der Held stehen"), Steht.Equals(FVector::ZeroVector, 0.001));
	const FVector Nord = FMode::StepOffset(FVector2D(0, 1));
	Test.TestTrue(TEXT("Hoch heisst Norden, Welt +X, 250 cm weit"), Nord.Equals(FVector(250, 0, 0), 1e-9));
	Test.TestTrue(TEXT("Rechts heisst Osten, Welt +Y"), FMode::StepOffset(FVector2D(1, 0)).Equals(FVector(0, 250, 0), 1e-9));
	const FVector Sued = FMode::StepOffset(FVector2D(0, -1));
	Test.TestTrue(TEXT("Gegenrichtungen sind gleich weit und bleiben in der Ebene"),
		std::fabs(Sued.Size() - Nord.Size()) < 1e-9 && Sued.Z == 0.0);
	// 250 cm * 0.70711 = 176.777 cm on each axis, so the diagonal step is as long as a straight
	// one.
	const FVector Schraeg = FMode::StepOffset(Diagonal);
	Test.TestTrue(TEXT("W und D gehen 176.78 cm nach Norden und Osten"),
		std::fabs(Schraeg.X - 176.78) < 0.01 && std::fabs(Schraeg.Y - 176.78) < 0.01);
}
} // namespace

bool FSkarvelControlTest::RunTest(const FString& /*Parameters*/)
{
	PruefeZielwechsel(*this);
	PruefeSteuerung(*this);
	PruefeBewegung(*this);
	// Failed checks are already recorded on the test by the Test... calls, so returning true does
	// not hide them.
	return true;
}
