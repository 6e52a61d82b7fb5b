/*
 * Reduces a region's frame times to a mean, a share of frames within the limit and one line of
 * text. The verdict rests on the share alone, so a few very slow frames raise the printed mean
 * without changing it.
 */
#include "SkarvelGebietsLeistung.h"

double FSkarvelGebietsLeistung::Mittelwert(const TArray<double>& FrameTimesMs)
{
	if (FrameTimesMs.IsEmpty()) return 0.0;
	double Sum = 0.0;
	for (const double Ms : FrameTimesMs) Sum += Ms;
	return Sum / FrameTimesMs.Num();
}

double FSkarvelGebietsLeistung::Anteil(const TArray<double>& FrameTimesMs)
{
	if (FrameTimesMs.IsEmpty()) return 0.0;
	int32 Within = 0;
	for (const double Ms : FrameTimesMs)
	{
		// A frame of exactly 33.0 ms counts as within. A NaN fails the comparison but still counts
		// in the divisor.
		if (Ms <= GrenzeMs) ++Within;
	}
	return double(Within) / FrameTimesMs.Num();
}

bool FSkarvelGebietsLeistung::IstGut(const TArray<double>& FrameTimesMs)
{
	return Anteil(FrameTimesMs) >= 0.5;
}

FString FSkarvelGebietsLeistung::Zeile(const FString& RegionId, const TArray<double>& FrameTimesMs)
{
	if (RegionId.IsEmpty()) return FString();
	// The minimum count guards only this line; IstGut judges even a single frame.
	if (FrameTimesMs.Num() < MindestBilder)
	{
		return FString::Printf(TEXT("%s - keine Messung (%d von %d Bildern)"), RegionId, FrameTimesMs.Num(), MindestBilder);
	}
	return FString::Printf(TEXT("%s - %d Bilder, %.1f ms im Mittel, %.0f %% unter %.0f ms: %s"), RegionId, FrameTimesMs.Num(),
		Mittelwert(FrameTimesMs), Anteil(FrameTimesMs) * 100.0, GrenzeMs,
		IstGut(FrameTimesMs) ? TEXT("in Ordnung") : TEXT("braucht Arbeit"));
}
