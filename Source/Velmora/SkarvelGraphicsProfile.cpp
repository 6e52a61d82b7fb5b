/*
 * Holds the table of built-in graphics profiles and everything that turns a name into levels,
 * texts or console settings. Lookups go through Find; Resolve adds the fallback, and LoadFrom runs
 * a stored name through Resolve, so what it returns is a name from the table. Only the name is
 * written to the profile, which means that changed levels in the table also reach players who
 * chose earlier.
 */
#include "SkarvelGraphicsProfile.h"

#include "Core/Math/MathUtility.h"
#include "Json/JsonObject.h"

namespace
{
// The fallback is taken by position, so renaming it cannot break the fallback.
constexpr int32 RueckfallIndex = 1;

int32 Stufe(int32 Wert)
{
	return FMath::Clamp(Wert, 0, 3);
}
}

FSkarvelGraphicsProfile::FSkarvelGraphicsProfile(
	const FString& InName, int32 Shadow, int32 Effects, int32 PostProcess, int32 ViewDistance, int32 Percentage)
	: Name(InName), ShadowQuality(Stufe(Shadow)), EffectsQuality(Stufe(Effects)), PostProcessQuality(Stufe(PostProcess)),
	  ViewDistanceQuality(Stufe(ViewDistance)), ScreenPercentage(FMath::Clamp(Percentage, 50, 100))
{
}

const TArray<FSkarvelGraphicsProfile>& FSkarvelGraphicsProfile::Registry()
{
	// The static array lives until the program ends and is const, so pointers returned by Find
	// stay valid.
	static const TArray<FSkarvelGraphicsProfile> Register = {
		FSkarvelGraphicsProfile(TEXT("Sparsam"), 0, 0, 0, 1, 70),
		FSkarvelGraphicsProfile(TEXT("Klar"), 2, 2, 2, 2, 100),
	};
	return Register;
}

const FSkarvelGraphicsProfile* FSkarvelGraphicsProfile::Find(const FString& InName)
{
	return Registry().FindByPredicate(
		[&InName](const FSkarvelGraphicsProfile& Profile) { return Profile.Name.Equals(InName, ESearchCase::IgnoreCase); });
}

FSkarvelGraphicsProfile FSkarvelGraphicsProfile::Resolve(const FString& InName)
{
	const FSkarvelGraphicsProfile* Found = Find(InName);
	// Returns a copy, so the caller can change its levels without touching the table.
	return Found ? *Found : Registry()[RueckfallIndex];
}

FString FSkarvelGraphicsProfile::LoadFrom(const TSharedPtr<FJsonObject>& Profil)
{
	FString Gespeichert;
	// A stored "sparsam" comes back as "Sparsam", in the table's spelling. Without an object the
	// second test is not reached.
	if (Profil && Profil->TryGetStringField(TEXT("graphics_profile"), Gespeichert)) return Resolve(Gespeichert).Name;
	return Registry()[RueckfallIndex].Name;
}

void FSkarvelGraphicsProfile::SaveTo(FJsonObject& Profil) const
{
	Profil.SetStringField(TEXT("graphics_profile"), Name);
}

TArray<FSkarvelGraphicsProfile::FSetting> FSkarvelGraphicsProfile::Settings() const
{
	// The tests read entries by position: shadows first, view distance at index 3, resolution
	// last.
	return {
		FSetting{TEXT("sg.ShadowQuality"), ShadowQuality},
		FSetting{TEXT("sg.EffectsQuality"), EffectsQuality},
		FSetting{TEXT("sg.PostProcessQuality"), PostProcessQuality},
		FSetting{TEXT("sg.ViewDistanceQuality"), ViewDistanceQuality},
		FSetting{TEXT("r.ScreenPercentage"), ScreenPercentage},
	};
}

FString FSkarvelGraphicsProfile::Description() const
{
	// The doubled percent sign prints a single one after the resolution.
	return FString::Printf(TEXT("Schatten %d · Effekte %d · Nachbearbeitung %d · Sichtweite %d · Auflösung %d %%"), ShadowQuality,
		EffectsQuality, PostProcessQuality, ViewDistanceQuality, ScreenPercentage);
}

FString FSkarvelGraphicsProfile::Summary(const FSkarvelGraphicsProfile& Profile)
{
	return FString::Printf(TEXT("%s aktiv · %s"), Profile.Name, Profile.Description());
}

FString FSkarvelGraphicsProfile::Hint()
{
	return TEXT("Sparsam senkt Schatten, Effekte und Auflösung. Welches Profil auf diesem Mac am besten läuft, lässt sich "
				"nur im Spiel messen: bei Rucklern Sparsam, bei flüssigem Spiel Klar.");
}
