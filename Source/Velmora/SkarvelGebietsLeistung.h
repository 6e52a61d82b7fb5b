#pragma once

#include "Core/CoreMinimal.h"

// A one-line German verdict on the frame times measured in one region.
struct FSkarvelGebietsLeistung
{
	static constexpr int32 MindestBilder = 120;
	static constexpr double GrenzeMs = 33.0;

	static double Mittelwert(const TArray<double>& FrameTimesMs);
	// Share of frames within the limit; NaN frames are not within.
	static double Anteil(const TArray<double>& FrameTimesMs);
	static bool IstGut(const TArray<double>& FrameTimesMs);
	static FString Zeile(const FString& RegionId, const TArray<double>& FrameTimesMs);
};
