/*
 * Turns footsteps, spell moments, hits and region changes into sound: each event builds a text
 * key, takes the wave cached under it or computes and stores one, then plays it at the volume the
 * running settings give its class. One-shots go through Spiele in 2D or, when a place is given,
 * through SpieleAnOrt, which weighs distance against the running voices; the ambience has one
 * looping component of its own. Cache, counters, active region and voice list are static and
 * unlocked, so calls belong on one thread. Leeren resets them all.
 */
#include "SkarvelKlangPlayer.h"

#include "Core/HAL/PlatformTime.h"
#include "CoreUObject/Package.h"
#include "Engine/Audio/AudioComponent.h"
#include "Engine/Audio/SoundWaveProcedural.h"
#include "Engine/GameplayStatics.h"
#include "Engine/World.h"
#include "SkarvelSettings.h"

#include <cmath>

namespace
{
using EKlangArt = FSkarvelKlang::EKlangArt;
using ESchule = FSkarvelKlang::ESchule;

// A looping wave plays until it is stopped; this stands for "no end".
constexpr float SchleifenDauer = 10000.f;

// Keys look like schritt:0 or kampf:held. A static map keeps no object alive for the garbage
// collector, so Hole also roots each wave and Leeren has to undo both.
TMap<FString, TObjectPtr<USoundWaveProcedural>> FSkarvelPuffer;
int32 FSkarvelErzeugt = 0;
int32 FSkarvelGespielt = 0;
// The region last asked for, remembered even while the ambience is muted, so a repeated call can
// see that nothing changed.
FString FSkarvelUmgebungAktiv;

// The cached wave of the key; the recipe is computed only when there is none yet.
template <typename FRechnen>
USoundWaveProcedural* Welle(const FString& Schluessel, FRechnen&& Rechnen, float Dauer, bool bSchleife)
{
	// The look-up comes before Rechnen() so that a hit costs no synthesis. On a hit the recipe,
	// Dauer and bSchleife are ignored, so the key must name everything that changes the sound.
	if (const TObjectPtr<USoundWaveProcedural>* Gefunden = FSkarvelPuffer.Find(Schluessel)) return Gefunden->Get();
	return FSkarvelKlangPlayer::Hole(Schluessel, Rechnen(), Dauer, bSchleife);
}

TArray<int16> KampfKlang(const FSkarvelKlang::FRezept& Seite)
{
	return FSkarvelKlang::Klang(FSkarvelKlangPlayer::KampfSeed, Seite.Dauer, Seite.Frequenz, Seite.Abklingen, Seite.Rauschen,
		FSkarvelKlang::RezeptObertoene, FSkarvelKlang::RezeptVerstaerkung);
}

UAudioComponent* StarteBett(UWorld* World, USoundWaveProcedural* Welle, float Faktor)
{
	// Auto-activation stays off so that nothing sounds before wave, registration and volume are
	// set. Auto-destroy stays off because UmgebungAnhalten destroys the component itself.
	UAudioComponent* Bett = NewObject<UAudioComponent>(World);
	Bett->bAutoActivate = false;
	Bett->bAutoDestroy = false;
	Bett->bAllowSpatialization = false;
	Bett->SetSound(Welle);
	Bett->RegisterComponentWithWorld(World);
	Bett->SetVolumeMultiplier(Faktor);
	Bett->Play(0.f);
	return Bett;
}
} // namespace

FVector FSkarvelKlangPlayer::Zuhoerer = FVector::ZeroVector;
// The zero vector is a valid place, so this flag and not the position tells whether the listener
// is known.
bool FSkarvelKlangPlayer::bZuhoererBekannt = false;
TWeakObjectPtr<UAudioComponent> FSkarvelKlangPlayer::UmgebungsBett;
TArray<FSkarvelKlangPlayer::FStimme> FSkarvelKlangPlayer::Stimmen;

float FSkarvelKlangPlayer::Faktor(float Prozent)
{
	// Tested before the clamp, which would turn minus infinity into silence; here it plays full,
	// like NaN. Finite input is clamped: 40 gives 0.4 and 250 gives 1.
	if (!std::isfinite(Prozent)) return 1.f;
	return FMath::Clamp(Prozent, 0.f, 100.f) * 0.01f;
}

FSkarvelKlangPlayer::ERegler FSkarvelKlangPlayer::ReglerFuer(EKlangArt Art)
{
	return Art == EKlangArt::Umgebung ? ERegler::Umgebung : ERegler::Effekte;
}

bool FSkarvelKlangPlayer::Erlaubt(const FSkarvelSettings& Werte, EKlangArt Art)
{
	// Spells and hits have no switch, so only the effects slider can silence them.
	switch (Art)
	{
	case EKlangArt::Schritt: return Werte.bUntergrundschritte;
	case EKlangArt::Umgebung: return Werte.bUmgebungston;
	default: return true;
	}
}

float FSkarvelKlangPlayer::Lautstaerke(const FSkarvelSettings& Werte, EKlangArt Art)
{
	if (!Erlaubt(Werte, Art)) return 0.f;
	// Only the effects and the ambience slider carry sounds of ours.
	return Faktor(ReglerFuer(Art) == ERegler::Umgebung ? Werte.LautUmgebung : Werte.LautEffekte);
}

bool FSkarvelKlangPlayer::StimmeZulassen(const TArray<float>& Laufende, float Neu, int32 Maximum, float& OutGrenze)
{
	// With Maximum 8 and eight voices running, the farthest at 900, a new one at 600 comes in and
	// one at 900 does not, as the comparison is strict. No running voice is removed for it.
	OutGrenze = 0.f;
	for (const float Entfernung : Laufende) OutGrenze = FMath::Max(OutGrenze, Entfernung);
	return Laufende.Num() < Maximum || OutGrenze > Neu;
}

USoundWaveProcedural* FSkarvelKlangPlayer::Hole(
	const FString& Schluessel, const TArray<int16>& Werte, float Dauer, bool bSchleife)
{
	if (const TObjectPtr<USoundWaveProcedural>* Gefunden = FSkarvelPuffer.Find(Schluessel)) return Gefunden->Get();
	// An empty buffer is not cached, so the next call with this key tries again.
	if (Werte.IsEmpty()) return nullptr;

	USoundWaveProcedural* Welle = NewObject<USoundWaveProcedural>(GetTransientPackage());
	// Rate and channel count must match what FSkarvelKlang computes; another rate would shift both
	// pitch and length.
	Welle->SetSampleRate(FSkarvelKlang::Abtastrate);
	Welle->NumChannels = 1;
	Welle->bLooping = bSchleife;
	Welle->Duration = bSchleife ? SchleifenDauer : Dauer;
	// QueueAudio counts bytes, not samples: 2425 samples are passed as 4850.
	Welle->QueueAudio(reinterpret_cast<const uint8*>(Werte.GetData()), Werte.Num() * int32(sizeof(int16)));
	FSkarvelPuffer.Add(Schluessel, Welle);
	Welle->AddToRoot();
	++FSkarvelErzeugt;
	UE_LOG(LogTemp, Display, TEXT("SKARVEL_KLANG_ERZEUGT klang=%s werte=%d schleife=%d"), SafeLogText(Schluessel), Werte.Num(),
		bSchleife ? 1 : 0);
	return Welle;
}

void FSkarvelKlangPlayer::Spiele(UWorld* World, USoundWaveProcedural* Welle, EKlangArt Art)
{
	// A muted class leaves before the count. The count in turn comes before the world test, so a
	// run without a world still counts its plays.
	const float Faktor = Lautstaerke(FSkarvelSettings::Laufend(), Art);
	if (!Welle || Faktor <= 0.f) return;
	++FSkarvelGespielt;
	if (World) UGameplayStatics::PlaySound2D(World, Welle, Faktor);
}

void FSkarvelKlangPlayer::SpieleAnOrt(UWorld* World, USoundWaveProcedural* Welle, EKlangArt Art, const FVector& Ort)
{
	const float Faktor = Lautstaerke(FSkarvelSettings::Laufend(), Art);
	if (!Welle || Faktor <= 0.f) return;

	const float Entfernung = float(FVector::Dist(Zuhoerer, Ort));
	// Written as a negated comparison so that a NaN distance also lands here; Entfernung < 0 would
	// be false for it.
	if (!bZuhoererBekannt || !(Entfernung >= 0.f))
	{
		// No distance to weigh it by: it plays and takes no voice.
		++FSkarvelGespielt;
		if (World) UGameplayStatics::PlaySoundAtLocation(World, Welle, Ort, Faktor);
		return;
	}

	const double Jetzt = FPlatformTime::Seconds();
	// Expired voices go first, otherwise they would still fill the limit and refuse the new sound.
	Stimmen.RemoveAll([Jetzt](const FStimme& Stimme) { return Stimme.Ende <= Jetzt; });
	float Grenze = 0.f;
	bool bZugelassen = false;
	// 2200 is still heard. Beyond it the voices are not even asked, and the log shows a Grenze of
	// 0.
	if (Entfernung <= Hoerweite)
	{
		TArray<float> Laufende;
		for (const FStimme& Stimme : Stimmen) Laufende.Add(Stimme.Entfernung);
		bZugelassen = StimmeZulassen(Laufende, Entfernung, MaxStimmen, Grenze);
	}
	if (!bZugelassen)
	{
		UE_LOG(LogTemp, Verbose, TEXT("SKARVEL_STIMME_GEWIEGELT entfernung=%.0f grenze=%.0f"), Entfernung, Grenze);
		return;
	}

	++FSkarvelGespielt;
	if (!World) return;
	UGameplayStatics::PlaySoundAtLocation(World, Welle, Ort, Faktor);
	// Each voice counts for a fixed 0.25 s, whatever the length of its wave; the longer of the two
	// hits lasts 0.22 s.
	Stimmen.Add({FPlatformTime::Seconds() + StimmDauer, Entfernung});
}

void FSkarvelKlangPlayer::ZauberMoment(
	UWorld* World, ESchule Schule, const TCHAR* Moment, FMomentRezept Rezept, int32 Seed, float Dauer)
{
	// Seed and Dauer are not part of the key, so one Moment text must stay tied to one recipe,
	// seed and duration.
	const FString Schluessel = FString::Printf(TEXT("zauber:%s:%d"), Moment, int32(Schule));
	Spiele(World,
		Welle(
			Schluessel, [&] { return Rezept(Schule, Seed); }, Dauer, false),
		EKlangArt::Zauber);
	UE_LOG(LogTemp, Display, TEXT("SKARVEL_ZAUBER moment=%s familie=%d"), Moment, int32(Schule));
}

void FSkarvelKlangPlayer::Schritt(UWorld* World, const FString& Gebiet)
{
	const FSkarvelKlang::EBoden Boden = FSkarvelKlang::BodenFuer(Gebiet);
	// Keyed by floor, not by region, so regions with the same floor share one wave.
	const FString Schluessel = FString::Printf(TEXT("schritt:%d"), int32(Boden));
	Spiele(World,
		Welle(
			Schluessel, [Boden] { return FSkarvelKlang::Schritt(Boden, SchrittSeed); }, 0.15f, false),
		EKlangArt::Schritt);
	UE_LOG(LogTemp, Display, TEXT("SKARVEL_SCHRITT gebiet=%s boden=%d"), SafeLogText(Gebiet), int32(Boden));
}

void FSkarvelKlangPlayer::ZauberStart(UWorld* World, const FString& Name)
{
	ZauberMoment(World, FSkarvelKlang::SchuleFuer(Name), TEXT("start"), &FSkarvelKlang::ZauberStart, StartSeed, 0.3f);
}

void FSkarvelKlangPlayer::ZauberFlug(UWorld* World, const FString& Familie)
{
	ZauberMoment(World, FSkarvelKlang::SchuleFuer(Familie), TEXT("flug"), &FSkarvelKlang::ZauberFlug, FlugSeed, 0.7f);
}

void FSkarvelKlangPlayer::ZauberTreffer(UWorld* World, const FString& Name)
{
	ZauberMoment(World, FSkarvelKlang::SchuleFuer(Name), TEXT("treffer"), &FSkarvelKlang::ZauberTreffer, TrefferSeed, 0.6f);
}

void FSkarvelKlangPlayer::ZauberTrefferOhneName(UWorld* World, const FString& Familie)
{
	ZauberTreffer(World, Familie);
}

void FSkarvelKlangPlayer::Kampf(UWorld* World, bool bHeldenseite, TOptional<FVector> Ort)
{
	const FString Schluessel = bHeldenseite ? TEXT("kampf:held") : TEXT("kampf:gegner");
	const FSkarvelKlang::FRezept& Seite = bHeldenseite ? FSkarvelKlang::KampfHeld : FSkarvelKlang::KampfGegner;
	// The lambda can hold a reference because Welle calls it before returning or not at all.
	USoundWaveProcedural* Hieb = Welle(
		Schluessel, [&Seite] { return KampfKlang(Seite); }, 0.22f, false);
	if (Ort.IsSet())
	{
		SpieleAnOrt(World, Hieb, EKlangArt::Kampf, *Ort);
	}
	else
	{
		Spiele(World, Hieb, EKlangArt::Kampf);
	}
	UE_LOG(LogTemp, Display, TEXT("SKARVEL_KAMPF seite=%s"), bHeldenseite ? TEXT("held") : TEXT("gegner"));
}

void FSkarvelKlangPlayer::Umgebung(UWorld* World, const FString& Gebiet)
{
	const float Faktor = Lautstaerke(FSkarvelSettings::Laufend(), EKlangArt::Umgebung);
	const bool bGleich = Gebiet == FSkarvelUmgebungAktiv;
	// Without a world no component can run, so the loop counts as playing; otherwise each repeated
	// call would start and count it again.
	const bool bSpielt = !World || UmgebungLaeuft();
	// Already as it should be: the region's loop runs, or the ambience is off and silent.
	if (bGleich && (Faktor > 0.f) == bSpielt) return;

	UmgebungAnhalten();
	FSkarvelUmgebungAktiv = Gebiet;
	if (Faktor <= 0.f) return;

	const FString Schluessel = FString::Printf(TEXT("umgebung:%s"), Gebiet);
	USoundWaveProcedural* Schleife = Welle(
		Schluessel, [&Gebiet] { return FSkarvelKlang::Umgebung(Gebiet, UmgebungSeed); }, 2.6f, true);
	if (!Schleife) return;
	++FSkarvelGespielt;
	if (!World) return;
	UmgebungsBett = StarteBett(World, Schleife, Faktor);
	UE_LOG(LogTemp, Display, TEXT("SKARVEL_UMGEBUNG gebiet=%s"), SafeLogText(Gebiet));
}

void FSkarvelKlangPlayer::UmgebungAnhalten()
{
	// The pointer is read before the reset forgets it. It is null when nothing was started or the
	// component went with its world.
	UAudioComponent* Bett = UmgebungsBett.Get();
	UmgebungsBett.Reset();
	if (!Bett) return;
	if (Bett->IsPlaying()) Bett->Stop();
	Bett->DestroyComponent();
}

bool FSkarvelKlangPlayer::UmgebungLaeuft()
{
	const UAudioComponent* Bett = UmgebungsBett.Get();
	return Bett && Bett->IsPlaying();
}

int32 FSkarvelKlangPlayer::ErzeugteKlaenge()
{
	return FSkarvelErzeugt;
}

int32 FSkarvelKlangPlayer::GespielteKlaenge()
{
	return FSkarvelGespielt;
}

const TArray<FSkarvelKlangPlayer::FStimme>& FSkarvelKlangPlayer::LaufendeStimmen()
{
	return Stimmen;
}

void FSkarvelKlangPlayer::Leeren()
{
	// The ambience must stop before the waves are freed, since its component plays one of them.
	UmgebungAnhalten();
	// No longer kept means gone: a wave still playing ends with it.
	for (const auto& Eintrag : FSkarvelPuffer)
	{
		if (USoundWaveProcedural* Gecacht = Eintrag.Value.Get())
		{
			Gecacht->RemoveFromRoot();
			FreeObject(Gecacht);
		}
	}
	FSkarvelPuffer.Empty();
	FSkarvelErzeugt = 0;
	FSkarvelGespielt = 0;
	Stimmen.Empty();
	// Zuhoerer keeps its old value; with the flag cleared SpieleAnOrt no longer weighs by it.
	bZuhoererBekannt = false;
	FSkarvelUmgebungAktiv.Empty();
}
