#pragma once

#include "Core/Array.h"
#include "Core/SharedPointer.h"
#include "Core/String.h"

class FJsonObject;

// A named set of five rendering levels. The game offers the two built-in
// profiles of the registry; the choice is stored by name under
// "graphics_profile" in the local profile, the levels always come from the
// table. Touches no engine state: the game UI sets the console variables
// that Settings lists.
struct FSkarvelGraphicsProfile
{
	struct FSetting
	{
		FString Variable;
		int32 Value = 0;
	};

	FString Name;
	int32 ShadowQuality = 0;
	int32 EffectsQuality = 0;
	int32 PostProcessQuality = 0;
	int32 ViewDistanceQuality = 0;
	int32 ScreenPercentage = 100;

	// Levels are clamped to 0..3, the percentage to 50..100.
	FSkarvelGraphicsProfile(
		const FString& InName, int32 Shadow, int32 Effects, int32 PostProcess, int32 ViewDistance, int32 Percentage);

	// "Sparsam", then "Klar"; built once, never changed.
	static const TArray<FSkarvelGraphicsProfile>& Registry();
	// The registry entry of that name (ignoring case), or null.
	static const FSkarvelGraphicsProfile* Find(const FString& InName);
	// The named profile, or "Klar" for any other name.
	static FSkarvelGraphicsProfile Resolve(const FString& InName);
	// The stored choice, resolved; "Klar" without a profile or a stored name.
	static FString LoadFrom(const TSharedPtr<FJsonObject>& Profil);
	void SaveTo(FJsonObject& Profil) const;

	TArray<FSetting> Settings() const;
	FString Description() const;
	static FString Summary(const FSkarvelGraphicsProfile& Profile);
	static FString Hint();
	bool IsValid() const { return !Name.IsEmpty(); }
};
