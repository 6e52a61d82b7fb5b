#pragma once

#include "Core/Array.h"
#include "Core/String.h"

// The game ships no sound files: every sound is computed from a seed and a
// few shaping numbers as 16-bit mono samples at 22050 Hz. Everything here is
// pure and deterministic; the sound player caches what it computes.
class FSkarvelKlang
{
public:
	static constexpr int32 Abtastrate = 22050;

	// The class of a sound; it picks the volume slider and the on-switch.
	enum class EKlangArt : uint8
	{
		Schritt = 0,
		Zauber = 1,
		Kampf = 2,
		Umgebung = 3,
	};

	// Spell school ("familie" in log lines); values above Schatten sound like Unbekannt.
	enum class ESchule : uint8
	{
		Feuer = 0,
		Frost = 1,
		Blitz = 2,
		Natur = 3,
		Schatten = 4,
		Unbekannt = 5,
	};

	// Floor type of a region; the footstep has a row of its own for any other value.
	enum class EBoden : uint8
	{
		Stein = 0,
		Staub = 1,
		Sporen = 2,
		Sumpf = 3,
		Hain = 4,
		Eis = 5,
		Vulkan = 6,
	};

	struct FMessung
	{
		int32 Werte = 0;
		float Spitze = 0.f;   // largest |sample| / 32767
		float Mittel = 0.f;   // mean |sample| / 32767
		float Effektiv = 0.f; // root mean square of sample / 32767
		float Frequenz = 0.f; // pitch estimate from sign changes, Hz
		int32 Wechsel = 0;    // sign changes between neighbours
	};

	// One row of a recipe table. Every effect recipe shares the harmonics and gain below.
	struct FRezept
	{
		float Dauer;
		float Frequenz;
		float Abklingen;
		float Rauschen;
	};
	static constexpr float RezeptObertoene = 0.35f;
	static constexpr float RezeptVerstaerkung = 0.34f;

	// The combat hits have no recipe function: the player hands these rows to Klang.
	static constexpr FRezept KampfHeld{0.16f, 520.f, 34.f, 0.30f};
	static constexpr FRezept KampfGegner{0.22f, 190.f, 22.f, 0.55f};

	// Tone plus low-passed noise under a 6 ms attack, an exponential fade and a
	// 30 ms release, in single precision. A duration that is not above 0 gives one silent sample.
	static TArray<int16> Klang(
		int32 Seed, float Dauer, float Frequenz, float Abklingen, float Rauschen, float Obertoene, float Verstaerkung);
	// B laid over A from sample Versatz on, summed with saturation; B's samples before 0 are dropped.
	static TArray<int16> Folge(const TArray<int16>& A, const TArray<int16>& B, int32 Versatz);

	static TArray<int16> Schritt(EBoden Boden, int32 Seed);
	static TArray<int16> ZauberStart(ESchule Schule, int32 Seed);
	static TArray<int16> ZauberFlug(ESchule Schule, int32 Seed);
	static TArray<int16> ZauberTreffer(ESchule Schule, int32 Seed);
	// 2.6 s, quiet enough to lie under everything else.
	static TArray<int16> Umgebung(const FString& Gebiet, int32 Seed);

	// Region ids compare as whole strings ignoring case; unknown ids get the defaults.
	static int32 UmgebungsVersatz(const FString& Gebiet);
	static EBoden BodenFuer(const FString& Gebiet);
	// Searches the spell or family name for the words of each school in turn.
	static ESchule SchuleFuer(const FString& Name);

	static FMessung Messe(const TArray<int16>& Werte);
	// Keeps the nearest voices within hearing range (a distance equal to it
	// counts); OutGrenze is the farthest one kept, 0 when none.
	static int32 StimmenAuswaehlen(TArray<float> Entfernungen, float Reichweite, int32 MaxStimmen, float& OutGrenze);
};
