/*
 * Turns a round trip time and the idle time into a label, and picks the display colour from words
 * in that label.
 */
#include "SkarvelConnectionQuality.h"

FString FSkarvelConnectionQuality::Label(double RoundTripMs, double IdleSeconds, bool bHasMeasurement)
{
	if (!bHasMeasurement) return TEXT("Verbindung: Messung läuft");
	if (!IsMeasurement(RoundTripMs)) return TEXT("Verbindung: keine Messung");
	// Comes before the speed steps, so a stalled connection is not called good on an old number.
	if (IdleSeconds >= 4.0) return FString::Printf(TEXT("Verbindung: wartet seit %.0f s"), IdleSeconds);
	if (RoundTripMs <= 120.0) return TEXT("Verbindung: gut");
	if (RoundTripMs <= 300.0) return TEXT("Verbindung: brauchbar");
	return TEXT("Verbindung: langsam");
}

bool FSkarvelConnectionQuality::ShouldReport(const FString& OldLabel, const FString& NewLabel)
{
	return !OldLabel.Equals(NewLabel, ESearchCase::IgnoreCase);
}

bool FSkarvelConnectionQuality::IsMeasurement(double RoundTripMs)
{
	return FMath::IsFinite(RoundTripMs) && RoundTripMs >= 0.0;
}

double FSkarvelConnectionQuality::Smooth(double Previous, double Sample)
{
	// Moves a quarter of the way to the sample: 200 and 600 give 300. An unusable Previous starts
	// afresh.
	return IsMeasurement(Previous) ? Previous + 0.25 * (Sample - Previous) : Sample;
}

FLinearColor FSkarvelConnectionQuality::Color(const FString& Label)
{
	if (Label.Contains(TEXT("gut"))) return FLinearColor(0.45f, 0.95f, 0.55f, 1.0f);
	if (Label.Contains(TEXT("brauchbar"))) return FLinearColor(0.95f, 0.85f, 0.45f, 1.0f);
	if (Label.Contains(TEXT("keine Messung")) || Label.Contains(TEXT("Messung läuft")))
		return FLinearColor(0.65f, 0.75f, 0.85f, 1.0f);
	// Covers both "langsam" and "wartet seit".
	return FLinearColor(1.0f, 0.55f, 0.45f, 1.0f);
}
