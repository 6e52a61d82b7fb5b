// Each entry point caches exactly the samples of its recipe at its own seed,
// with its own wave duration: a seed mixed up or a changed duration shows here.

#include "KlangPlayerFixture.h"

#include "Engine/Audio/SoundWaveProcedural.h"

namespace
{
using EBoden = FSkarvelKlang::EBoden;
using ESchule = FSkarvelKlang::ESchule;

// One cached wave as a test expects it: the key it is stored under and everything that is compared
// with the wave found there.
struct FWelle
{
	FString Schluessel;
	TArray<int16> Werte;
	// Compared exactly with the wave's own duration, which need not follow from the recipe: the
	// hero's hit passes 0.16 to its recipe, yet its wave must say 0.22.
	float Dauer;
	bool bSchleife;
};

// The queued samples of a mono wave, back as 16-bit values.
TArray<int16> Frames(const USoundWaveProcedural& Welle)
{
	TArray<int16> Werte;
	// Multiplying by 32768 undoes the scaling to a float, so 0.5 becomes 16384 and -1.0 becomes
	// -32768. A float holds every 16-bit value exactly, so the cast loses nothing.
	for (int32 Frame = 0; Frame < Welle.GetNumFrames(); ++Frame) Werte.Add(int16(Welle.ReadFrame(Frame) * 32768.f));
	return Werte;
}

// Must run after the entry points have been called, since it only looks up what they cached. A
// missing wave ends the whole comparison, because ASSERT returns from this function.
void ErwarteWellen(const TArray<FWelle>& Erwartet)
{
	for (const FWelle& Soll : Erwartet)
	{
		// The empty samples and zero duration could not pass the checks below, so a match has to
		// come from the cache.
		const USoundWaveProcedural* Welle = FSkarvelKlangPlayer::Hole(Soll.Schluessel, {}, 0.f, false);
		ASSERT_NE(Welle, nullptr) << Soll.Schluessel;
		EXPECT_EQ(Welle->NumChannels, 1) << Soll.Schluessel;
		EXPECT_EQ(Welle->GetSampleRate(), 22050) << Soll.Schluessel;
		EXPECT_EQ(Welle->bLooping, Soll.bSchleife) << Soll.Schluessel;
		EXPECT_EQ(Welle->Duration, Soll.Dauer) << Soll.Schluessel;
		EXPECT_EQ(Welle->GetNumFrames(), Soll.Werte.Num()) << Soll.Schluessel;
		EXPECT_TRUE(Frames(*Welle) == Soll.Werte) << Soll.Schluessel;
	}
}
} // namespace

TEST_F(KlangPlayerTest, FootstepWavesAreTheFloorRecipesAtTheirSeed)
{
	const TPair<const TCHAR*, EBoden> Gebiete[] = {{TEXT("crypt"), EBoden::Stein}, {TEXT("ash"), EBoden::Staub},
		{TEXT("spore"), EBoden::Sporen}, {TEXT("bog"), EBoden::Sumpf}, {TEXT("grove"), EBoden::Hain},
		{TEXT("frost"), EBoden::Eis}, {TEXT("volcano"), EBoden::Vulkan}};
	TArray<FWelle> Erwartet;
	for (const auto& [Gebiet, Boden] : Gebiete)
	{
		// Without a world the step still has to leave its wave in the cache, which is all this
		// test needs.
		FPlayer::Schritt(nullptr, Gebiet);
		Erwartet.Add({FString::Printf(TEXT("schritt:%d"), int32(Boden)), FSkarvelKlang::Schritt(Boden, FPlayer::SchrittSeed),
			0.15f, false});
	}
	ErwarteWellen(Erwartet);
}

TEST_F(KlangPlayerTest, SpellWavesAreTheMomentRecipesAtTheirSeeds)
{
	const TCHAR* const Namen[] = {TEXT("Feuerball"), TEXT("Frostspur"), TEXT("Blitzschlag"), TEXT("Dornhagel"),
		TEXT("Schattenpfeil"), TEXT("Gibt es nicht")};
	TArray<FWelle> Erwartet;
	for (int32 Nummer = 0; Nummer < 6; ++Nummer)
	{
		// The position in Namen doubles as the school's enum value and as the number in the key.
		// The ASSERT below guards that order; the unknown sixth name must land on school 5.
		const ESchule Schule = ESchule(Nummer);
		ASSERT_EQ(FSkarvelKlang::SchuleFuer(Namen[Nummer]), Schule) << Nummer;
		FPlayer::ZauberStart(nullptr, Namen[Nummer]);
		FPlayer::ZauberFlug(nullptr, Namen[Nummer]);
		FPlayer::ZauberTreffer(nullptr, Namen[Nummer]);
		Erwartet.Add({FString::Printf(TEXT("zauber:start:%d"), Nummer), FSkarvelKlang::ZauberStart(Schule, FPlayer::StartSeed),
			0.3f, false});
		Erwartet.Add(
			{FString::Printf(TEXT("zauber:flug:%d"), Nummer), FSkarvelKlang::ZauberFlug(Schule, FPlayer::FlugSeed), 0.7f, false});
		Erwartet.Add({FString::Printf(TEXT("zauber:treffer:%d"), Nummer),
			FSkarvelKlang::ZauberTreffer(Schule, FPlayer::TrefferSeed), 0.6f, false});
	}
	ErwarteWellen(Erwartet);
}

TEST_F(KlangPlayerTest, CombatAndAmbienceWavesAreTheirRowsAtTheirSeeds)
{
	FPlayer::Kampf(nullptr, true, {});
	FPlayer::Kampf(nullptr, false, {});
	FPlayer::Umgebung(nullptr, TEXT("frost"));
	FPlayer::Umgebung(nullptr, TEXT("Mordor"));
	// Both hits share seed and duration, so only their recipe parameters tell them apart. The
	// unknown area is looked up as it was spelled in the call, while its expected samples come
	// from the lower-case name.
	ErwarteWellen({
		{TEXT("kampf:held"), FSkarvelKlang::Klang(FPlayer::KampfSeed, 0.16f, 520.f, 34.f, 0.30f, 0.35f, 0.34f), 0.22f, false},
		{TEXT("kampf:gegner"), FSkarvelKlang::Klang(FPlayer::KampfSeed, 0.22f, 190.f, 22.f, 0.55f, 0.35f, 0.34f), 0.22f, false},
		{TEXT("umgebung:frost"), FSkarvelKlang::Umgebung(TEXT("frost"), FPlayer::UmgebungSeed), 10000.f, true},
		{TEXT("umgebung:Mordor"), FSkarvelKlang::Umgebung(TEXT("mordor"), FPlayer::UmgebungSeed), 10000.f, true},
	});
}
