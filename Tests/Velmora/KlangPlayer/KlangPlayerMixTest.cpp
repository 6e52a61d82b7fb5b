// A short scene mixed by the headless device, written as a WAV file and read
// back: what the player plays is really heard, at the volume the settings give.

#include "KlangPlayerFixture.h"

#include "Core/Misc/FileHelper.h"
#include "Core/Misc/Paths.h"

#include <cstring>

namespace
{
class KlangPlayerMixTest : public KlangPlayerTest
{
protected:
	// The samples of the scene's WAV file; empty when it cannot be written or read.
	TArray<int16> WrittenMix() const
	{
		const FString Path = FPaths::Combine(Folder, TEXT("szene.wav"));
		TArray<uint8> Bytes;
		if (!Device.WriteWaveFile(Path) || !FFileHelper::LoadFileToArray(Bytes, *Path) || Bytes.Num() < 44) return {};
		TArray<int16> Samples;
		for (int32 At = 44; At + 1 < Bytes.Num(); At += 2) Samples.Add(int16(uint16(Bytes[At] | Bytes[At + 1] << 8)));
		return Samples;
	}

	static TArray<int16> Head(const TArray<int16>& Samples, int32 Count)
	{
		return TArray<int16>(Samples.GetData(), FMath::Min(Count, Samples.Num()));
	}

	static const TArray<int16>& AshFootstep()
	{
		static const TArray<int16> Samples
			= FSkarvelKlang::Schritt(FSkarvelKlang::EBoden::Staub, FSkarvelKlangPlayer::SchrittSeed);
		return Samples;
	}
};
} // namespace

TEST_F(KlangPlayerMixTest, AFootstepIsHeardInTheWrittenMix)
{
	FPlayer::Schritt(World, TEXT("ash"));
	Device.Advance(0.5f);
	const TArray<int16> Mix = WrittenMix();
	ASSERT_EQ(Mix.Num(), 11025);
	const FSkarvelKlang::FMessung Schritt = FSkarvelKlang::Messe(Mix);
	EXPECT_GT(Schritt.Spitze, 0.1f);
	EXPECT_GT(Schritt.Mittel, 0.001f);
	// At full volume the mix is the footstep itself, then silence.
	EXPECT_TRUE(Head(Mix, AshFootstep().Num()) == AshFootstep());
	EXPECT_EQ(
		FSkarvelKlang::Messe(TArray<int16>(Mix.GetData() + AshFootstep().Num(), Mix.Num() - AshFootstep().Num())).Spitze, 0.f);
}

TEST_F(KlangPlayerMixTest, TheEffectsVolumeScalesTheFootstep)
{
	ChangeSettings([](FSkarvelSettings& Werte) { Werte.LautEffekte = 50.f; });
	FPlayer::Schritt(World, TEXT("ash"));
	Device.Advance(0.5f);
	const float Halb = FSkarvelKlang::Messe(WrittenMix()).Spitze;
	EXPECT_NEAR(Halb, 0.5f * FSkarvelKlang::Messe(AshFootstep()).Spitze, 0.001f);
}

TEST_F(KlangPlayerMixTest, AFootstepThatIsSwitchedOffIsSilentButStillLogged)
{
	struct FFall
	{
		const char* Name;
		void (*Change)(FSkarvelSettings&);
	};
	const FFall Faelle[] = {
		{"effects at 0", [](FSkarvelSettings& Werte) { Werte.LautEffekte = 0.f; }},
		{"footsteps off", [](FSkarvelSettings& Werte) { Werte.bUntergrundschritte = false; }},
	};
	for (const FFall& Fall : Faelle)
	{
		SCOPED_TRACE(Fall.Name);
		ChangeSettings(Fall.Change);
		const int32 Lines = LinesWith(TEXT("SKARVEL_SCHRITT gebiet=ash boden=1"));
		FPlayer::Schritt(World, TEXT("ash"));
		Device.Advance(0.5f);
		EXPECT_EQ(LinesWith(TEXT("SKARVEL_SCHRITT gebiet=ash boden=1")), Lines + 1);
		EXPECT_EQ(FPlayer::GespielteKlaenge(), 0);
		EXPECT_EQ(FSkarvelKlang::Messe(WrittenMix()).Spitze, 0.f);
		ChangeSettings([](FSkarvelSettings& Werte) { Werte = FSkarvelSettings(); });
	}
}

TEST_F(KlangPlayerMixTest, TheAmbienceLoopsQuietlyUnderAHit)
{
	FPlayer::Umgebung(World, TEXT("frost"));
	Device.Advance(3.f);
	FPlayer::Kampf(World, true, {});
	Device.Advance(3.f);
	const TArray<int16> Mix = WrittenMix();
	ASSERT_EQ(Mix.Num(), 6 * 22050);
	// Past the 2.6 s of its wave the loop is still heard.
	const FSkarvelKlang::FMessung Schleife = FSkarvelKlang::Messe(TArray<int16>(Mix.GetData() + 4 * 22050, 22050));
	EXPECT_GT(Schleife.Mittel, 0.001f);
	const FSkarvelKlang::FMessung Hieb = FSkarvelKlang::Messe(TArray<int16>(Mix.GetData() + 3 * 22050, 3528));
	EXPECT_GT(Hieb.Spitze, 2.f * Schleife.Spitze);
}
