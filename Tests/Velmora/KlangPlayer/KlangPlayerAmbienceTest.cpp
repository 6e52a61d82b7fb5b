// The region ambience: one looping, unplaced component that starts once per
// region change and follows the ambience switch.

#include "KlangPlayerFixture.h"

#include "Engine/Audio/SoundWaveProcedural.h"

TEST_F(KlangPlayerTest, TheAmbienceLoopStartsOncePerRegionChange)
{
	// Six calls in all, the last in capitals, must give one play and one log line, since the
	// region is compared without case.
	for (int32 Aufruf = 0; Aufruf < 5; ++Aufruf) FPlayer::Umgebung(World, TEXT("frost"));
	FPlayer::Umgebung(World, TEXT("FROST"));
	ASSERT_EQ(Device.GetPlays().Num(), 1);
	EXPECT_FALSE(Device.GetPlays()[0].Location.IsSet());
	EXPECT_EQ(LinesWith(TEXT("SKARVEL_UMGEBUNG gebiet=frost")), 1);
	EXPECT_TRUE(FPlayer::UmgebungLaeuft());

	// The wave is 2.6 s long; the loop goes on past it.
	Device.Advance(6.f);
	World->Tick(6.f);
	EXPECT_TRUE(FPlayer::UmgebungLaeuft());
	FPlayer::Umgebung(World, TEXT("frost"));
	EXPECT_EQ(Device.GetPlays().Num(), 1);

	// Each change of region adds a play, but the old loop has to give up its voice, so the device
	// never holds two ambiences.
	FPlayer::Umgebung(World, TEXT("bog"));
	EXPECT_EQ(Device.GetPlays().Num(), 2);
	EXPECT_EQ(Device.NumVoices(), 1);
	EXPECT_EQ(FPlayer::GespielteKlaenge(), 2);
	FPlayer::Umgebung(World, TEXT("frost"));
	EXPECT_EQ(Device.GetPlays().Num(), 3);
	EXPECT_EQ(Device.NumVoices(), 1);
	// Going back uses the wave made the first time.
	EXPECT_EQ(FPlayer::ErzeugteKlaenge(), 2);
}

TEST_F(KlangPlayerTest, TheAmbienceSwitchStopsTheLoopAndStartsItAgain)
{
	ChangeSettings([](FSkarvelSettings& Werte) { Werte.LautUmgebung = 40.f; });
	FPlayer::Umgebung(World, TEXT("crypt"));
	ASSERT_EQ(Device.GetPlays().Num(), 1);
	// The setting is a percentage: 40 becomes a volume of 0.4.
	EXPECT_FLOAT_EQ(Device.GetPlays()[0].Volume, 0.4f);

	// The loop stops at the next Umgebung call after the switch goes off. Further calls start
	// nothing, not even for a new region, so the number of plays stays at 1.
	ChangeSettings([](FSkarvelSettings& Werte) { Werte.bUmgebungston = false; });
	FPlayer::Umgebung(World, TEXT("crypt"));
	EXPECT_FALSE(FPlayer::UmgebungLaeuft());
	EXPECT_EQ(Device.NumVoices(), 0);
	FPlayer::Umgebung(World, TEXT("crypt"));
	FPlayer::Umgebung(World, TEXT("mine"));
	EXPECT_EQ(Device.GetPlays().Num(), 1);

	ChangeSettings([](FSkarvelSettings& Werte) { Werte.bUmgebungston = true; });
	// The region named while the switch was off must still start now.
	FPlayer::Umgebung(World, TEXT("mine"));
	EXPECT_TRUE(FPlayer::UmgebungLaeuft());
	EXPECT_EQ(Device.GetPlays().Num(), 2);
}

TEST_F(KlangPlayerTest, AStoppedLoopIsStartedAgainForTheSameRegion)
{
	FPlayer::Umgebung(World, TEXT("rift"));
	// Stopping also lifts the once-per-region rule; otherwise the same name would be taken for no
	// change and stay silent.
	FPlayer::UmgebungAnhalten();
	EXPECT_FALSE(FPlayer::UmgebungLaeuft());
	EXPECT_EQ(Device.NumVoices(), 0);
	FPlayer::Umgebung(World, TEXT("rift"));
	EXPECT_TRUE(FPlayer::UmgebungLaeuft());
	EXPECT_EQ(Device.GetPlays().Num(), 2);
}

TEST_F(KlangPlayerTest, TheLoopEndsWithItsWorldAndStartsInTheNextOne)
{
	FPlayer::Umgebung(World, TEXT("ash"));
	ASSERT_TRUE(FPlayer::UmgebungLaeuft());
	World->DestroyWorld();
	// Keeps the fixture's destructor from destroying the world a second time.
	World = nullptr;
	EXPECT_FALSE(FPlayer::UmgebungLaeuft());
	EXPECT_EQ(Device.NumVoices(), 0);
	// Stopping must also be possible when the loop has already gone with its world.
	FPlayer::UmgebungAnhalten();

	World = UWorld::CreateWorld();
	// The same region as before must start again, since its loop belonged to the old world.
	FPlayer::Umgebung(World, TEXT("ash"));
	EXPECT_TRUE(FPlayer::UmgebungLaeuft());
	EXPECT_EQ(Device.NumVoices(), 1);
}
