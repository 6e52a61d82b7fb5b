#pragma once

#include "Core/CoreMinimal.h"
#include "CoreUObject/Object.h"
#include "SkarvelKlang.h"

class UAudioComponent;
class USoundWaveProcedural;
class UWorld;
struct FSkarvelSettings;

// Plays the synthesised sounds. Each sound key becomes one procedural wave the
// first time it is heard and stays cached (rooted) for the run; sounds play in
// 2D or at a world location at the volumes of the running settings, located
// voices are limited by their distance from our own listener, and one audio
// component loops the region ambience. Without a world nothing is played, but
// plays are counted and waves cached, so the checks run without one.
// Process-wide state, game thread only.
class FSkarvelKlangPlayer
{
public:
	using EKlangArt = FSkarvelKlang::EKlangArt;
	using ESchule = FSkarvelKlang::ESchule;
	using FMomentRezept = TArray<int16> (*)(ESchule Schule, int32 Seed);

	// The settings' four volume sliders, in the order of their profile keys.
	enum class ERegler : uint8
	{
		Musik = 0,
		Effekte = 1,
		Sprache = 2,
		Umgebung = 3,
	};

	// A located sound still counted against the voice limit.
	struct FStimme
	{
		double Ende = 0;        // platform seconds from which it no longer counts
		float Entfernung = 0.f; // from the listener when it started
	};

	// The seed of each kind of sound: its waves are the recipe at that seed.
	static constexpr int32 SchrittSeed = 2207;
	static constexpr int32 StartSeed = 3301;
	static constexpr int32 FlugSeed = 3607;
	static constexpr int32 TrefferSeed = 3907;
	static constexpr int32 KampfSeed = 4409;
	static constexpr int32 UmgebungSeed = 5501;

	static constexpr float Hoerweite = 2200.f;
	static constexpr int32 MaxStimmen = 8;
	static constexpr double StimmDauer = 0.25;

	// The own hero's position, kept by the reconciliation; no voice is limited
	// before it is known.
	static FVector Zuhoerer;
	static bool bZuhoererBekannt;

	// Percent to a volume factor: clamped to 0..100, anything not finite plays full.
	static float Faktor(float Prozent);
	static ERegler ReglerFuer(EKlangArt Art);
	static bool Erlaubt(const FSkarvelSettings& Werte, EKlangArt Art);
	// 0 for a class that is switched off, whatever its slider says.
	static float Lautstaerke(const FSkarvelSettings& Werte, EKlangArt Art);
	// OutGrenze is the farthest running voice (0 when none); a new voice comes
	// in while fewer than Maximum run or when it is nearer than that one.
	static bool StimmeZulassen(const TArray<float>& Laufende, float Neu, int32 Maximum, float& OutGrenze);

	// The cached wave of the key (ignoring case), else a new one made from
	// Werte; none for an empty buffer.
	static USoundWaveProcedural* Hole(const FString& Schluessel, const TArray<int16>& Werte, float Dauer, bool bSchleife);
	static void Spiele(UWorld* World, USoundWaveProcedural* Welle, EKlangArt Art);
	// Goes through the voice limit once the listener is known.
	static void SpieleAnOrt(UWorld* World, USoundWaveProcedural* Welle, EKlangArt Art, const FVector& Ort);
	// The recipe runs only when the moment's wave is not cached yet.
	static void ZauberMoment(UWorld* World, ESchule Schule, const TCHAR* Moment, FMomentRezept Rezept, int32 Seed, float Dauer);

	static void Schritt(UWorld* World, const FString& Gebiet);
	static void ZauberStart(UWorld* World, const FString& Name);
	static void ZauberFlug(UWorld* World, const FString& Familie);
	static void ZauberTreffer(UWorld* World, const FString& Name);
	static void ZauberTrefferOhneName(UWorld* World, const FString& Familie);
	// Without a place the hit plays in 2D and escapes the voice limit.
	static void Kampf(UWorld* World, bool bHeldenseite, TOptional<FVector> Ort);
	// Starts the region's loop when the region or the ambience switch changed;
	// the same region (ignoring case) keeps the loop that runs.
	static void Umgebung(UWorld* World, const FString& Gebiet);
	static void UmgebungAnhalten();
	static bool UmgebungLaeuft();

	static int32 ErzeugteKlaenge();
	static int32 GespielteKlaenge();
	// Expired voices leave at the next located play.
	static const TArray<FStimme>& LaufendeStimmen();
	// Back to the start: no ambience, no waves, no counts, no voices, listener unknown.
	static void Leeren();

private:
	// A weak reference: the component belongs to its world and is gone with it.
	static TWeakObjectPtr<UAudioComponent> UmgebungsBett;
	static TArray<FStimme> Stimmen;
};
