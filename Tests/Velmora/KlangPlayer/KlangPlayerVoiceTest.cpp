// Located sounds on a real device: what the voice limit lets through is
// played at its place, what it weighs out never reaches the device.

#include "KlangPlayerFixture.h"

#include <cmath>

namespace
{
class KlangPlayerVoiceTest : public KlangPlayerTest
{
protected:
	KlangPlayerVoiceTest()
	{
		FPlatformTime::SetFakeSeconds(50.0);
		// The hero stands at [1, 5]: every place around him has a negative X.
		FPlayer::Zuhoerer = FromServer(1.0, 5.0);
		FPlayer::bZuhoererBekannt = true;
	}

	int32 LocatedPlays() const
	{
		int32 Located = 0;
		for (const FAudioPlayRecord& Play : Device.GetPlays()) Located += Play.Location.IsSet();
		return Located;
	}
};
} // namespace

TEST_F(KlangPlayerVoiceTest, AnEnemyHitNorthOfTheOriginCountsAgainstTheVoiceLimit)
{
	const FVector Nah = FromServer(2.0, 8.0);
	ASSERT_LT(Nah.X, 0.0);
	FPlayer::Kampf(World, false, Nah);
	ASSERT_EQ(FPlayer::LaufendeStimmen().Num(), 1);
	EXPECT_NEAR(FPlayer::LaufendeStimmen()[0].Entfernung, 316.23f, 0.01f);
	EXPECT_DOUBLE_EQ(FPlayer::LaufendeStimmen()[0].Ende, 50.25);
	ASSERT_EQ(Device.GetPlays().Num(), 1);
	ASSERT_TRUE(Device.GetPlays()[0].Location.IsSet());
	EXPECT_EQ(Device.GetPlays()[0].Location->X, Nah.X);
	EXPECT_EQ(Device.GetPlays()[0].Location->Y, Nah.Y);

	// 35 m away it is out of hearing and never reaches the device.
	FPlayer::Kampf(World, false, FromServer(1.0, 40.0));
	EXPECT_EQ(Device.GetPlays().Num(), 1);
	EXPECT_EQ(FPlayer::GespielteKlaenge(), 1);
	EXPECT_EQ(LinesWith(TEXT("SKARVEL_STIMME_GEWIEGELT entfernung=3500 grenze=0")), 1);
}

TEST_F(KlangPlayerVoiceTest, EightRunningHitsWeighOutAFartherOneUntilTheyHaveRunOut)
{
	for (int32 Stimme = 1; Stimme <= 8; ++Stimme) FPlayer::Kampf(World, false, FromServer(1.0, 5.0 + Stimme));
	EXPECT_EQ(FPlayer::LaufendeStimmen().Num(), 8);

	FPlayer::Kampf(World, false, FromServer(1.0, 15.0));
	EXPECT_EQ(LocatedPlays(), 8);
	EXPECT_EQ(LinesWith(TEXT("SKARVEL_STIMME_GEWIEGELT entfernung=1000 grenze=800")), 1);
	// As far as the farthest running one is not nearer than it.
	FPlayer::Kampf(World, false, FromServer(1.0, 13.0));
	EXPECT_EQ(LinesWith(TEXT("SKARVEL_STIMME_GEWIEGELT entfernung=800 grenze=800")), 1);

	// The hero's own hits have no place and are never weighed.
	FPlayer::Kampf(World, true, {});
	EXPECT_EQ(Device.GetPlays().Num(), 9);
	EXPECT_FALSE(Device.GetPlays().Last().Location.IsSet());

	FPlatformTime::SetFakeSeconds(50.2);
	FPlayer::Kampf(World, false, FromServer(1.0, 15.0));
	EXPECT_EQ(LocatedPlays(), 8);
	// A voice whose end is now no longer counts.
	FPlatformTime::SetFakeSeconds(50.25);
	FPlayer::Kampf(World, false, FromServer(1.0, 15.0));
	EXPECT_EQ(LocatedPlays(), 9);
	EXPECT_EQ(FPlayer::LaufendeStimmen().Num(), 1);
}

TEST_F(KlangPlayerVoiceTest, WithoutAWorldAnAdmittedVoiceIsCountedButNotRecorded)
{
	FPlayer::Kampf(nullptr, false, FromServer(2.0, 8.0));
	EXPECT_EQ(FPlayer::GespielteKlaenge(), 1);
	EXPECT_TRUE(FPlayer::LaufendeStimmen().IsEmpty());
}

TEST_F(KlangPlayerVoiceTest, AVoiceThatCannotBeMeasuredPlaysWithoutTakingAVoice)
{
	FPlayer::Kampf(World, false, FVector(std::nan(""), 0, 0));
	EXPECT_EQ(FPlayer::GespielteKlaenge(), 1);
	EXPECT_TRUE(FPlayer::LaufendeStimmen().IsEmpty());
}

TEST_F(KlangPlayerVoiceTest, AnEffectsVolumeOfZeroPlaysNoHitAndTakesNoVoice)
{
	ChangeSettings([](FSkarvelSettings& Werte) { Werte.LautEffekte = 0.f; });
	FPlayer::Kampf(World, false, FromServer(2.0, 8.0));
	FPlayer::Kampf(World, true, {});
	EXPECT_EQ(FPlayer::GespielteKlaenge(), 0);
	EXPECT_TRUE(FPlayer::LaufendeStimmen().IsEmpty());
	EXPECT_TRUE(Device.GetPlays().IsEmpty());
	EXPECT_EQ(LinesWith(TEXT("SKARVEL_KAMPF")), 2);
}
