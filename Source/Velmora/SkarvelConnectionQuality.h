#pragma once

#include "Core/CoreMinimal.h"

// Turns the measured command round trip into the German connection label the HUD shows.
class FSkarvelConnectionQuality
{
public:
	static FString Label(double RoundTripMs, double IdleSeconds, bool bHasMeasurement);
	static bool ShouldReport(const FString& OldLabel, const FString& NewLabel);
	static bool IsMeasurement(double RoundTripMs);
	static double Smooth(double Previous, double Sample);
	static FLinearColor Color(const FString& Label);
};
