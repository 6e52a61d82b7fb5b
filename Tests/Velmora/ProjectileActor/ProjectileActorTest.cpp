// The projectile actor: the paths an event gives, the shapes a path gets,
// and a flight frame by frame up to its end.

#include "SkarvelProjectileActor.h"

#include "Core/HAL/PlatformMisc.h"
#include "Core/Log.h"
#include "Core/Misc/Paths.h"
#include "Engine/Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"
#include "SkarvelKlangPlayer.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
// A "combination" from [1, 2] to [11, 2] with this "spell".
TSharedPtr<FJsonObject> Event(const FString& Spell, const FString& Points = TEXT(R"("from": [1, 2], "pos": [11, 2])"))
{
	// Joined from raw text instead of built field by field, so a test can leave out a position or
	// give it a wrong type. Spell goes in without quotes and has to be a JSON value itself.
	TSharedPtr<FJsonObject> Object;
	FJsonSerializer::Deserialize(
		TJsonReaderFactory<>::Create(TEXT(R"({"kind": "combination", )") + Points + TEXT(", \"spell\": ") + Spell + TEXT("}")),
		Object);
	return Object;
}

// Sets the end and the duration and leaves the rest at its defaults, so the path runs along +X
// from the origin.
FSkarvelProjectilePath Path(double Length, float Duration)
{
	FSkarvelProjectilePath Result;
	Result.To = FVector(Length, 0, 0);
	Result.Duration = Duration;
	return Result;
}

// Environment and Log are members, so they exist before the constructor body runs and outlast the
// destructor body, in which the world is taken down.
class ProjectileActorTest : public ::testing::Test
{
protected:
	FTestEnvironment Environment;
	FLogCapture Log;
	UWorld* World = nullptr;

	ProjectileActorTest()
	{
		// The content folder is set before the world starts, so that whatever loads from then on
		// finds it.
		FPaths::SetProjectContentDir(FString(VELMORA_CONTENT_DIR));
		FSkarvelKlangPlayer::Leeren();
		World = UWorld::CreateWorld();
		World->BeginPlay();
	}
	~ProjectileActorTest() override
	{
		// The world goes first, while its content folder is still set.
		World->DestroyWorld();
		FSkarvelKlangPlayer::Leeren();
		FPaths::SetProjectContentDir(FString());
	}

	// Initialize follows the spawn directly, before any tick. The returned pointer is good until
	// the actor is destroyed, so tests that tick past its end hold a weak pointer.
	ASkarvelProjectileActor* Launch(const TArray<FSkarvelProjectilePath>& Paths)
	{
		ASkarvelProjectileActor* Actor = World->SpawnActor<ASkarvelProjectileActor>();
		Actor->Initialize(Paths, 0.f);
		return Actor;
	}
};
} // namespace

TEST(ProjectilePaths, NovaLengthsDurationsAndSizesFollowTheRadius)
{
	struct FCase
	{
		const TCHAR* Spell;
		double Length;
		float Duration;
		float Size;
	};
	// The durations fit 1400 units per second, held between 0.25 and 0.65 seconds: 400 / 1400 =
	// 0.285714, while 35 and 1800 run into the limits. The sizes fit 1 + 0.06 * radius up to 1.6:
	// radius 4 gives 1.24, and radius 25 would give 2.5 and is cut. A radius of 0 is treated like
	// a missing one.
	const FCase Cases[] = {
		{TEXT(R"({"projectile": true, "nova": true})"), 35, 0.25f, 1.f},
		{TEXT(R"({"projectile": true, "nova": true, "radius": 0})"), 35, 0.25f, 1.f},
		{TEXT(R"({"projectile": true, "nova": true, "radius": 4})"), 400, 0.285714f, 1.24f},
		{TEXT(R"({"projectile": true, "nova": true, "radius": 25})"), 1800, 0.65f, 1.6f},
	};
	for (const FCase& Case : Cases)
	{
		const TArray<FSkarvelProjectilePath> Paths = ASkarvelProjectileActor::Paths(Event(Case.Spell));
		ASSERT_EQ(Paths.Num(), 12) << FString(Case.Spell).ToUtf8();
		// Twelve paths around a full circle lie 30 degrees apart, so index 3 is at 90 degrees,
		// along +Y.
		EXPECT_TRUE((Paths[0].To - Paths[0].From).GetSafeNormal().Equals(FVector(1, 0, 0), 1e-6)) << "the first along +X";
		EXPECT_TRUE((Paths[3].To - Paths[3].From).GetSafeNormal().Equals(FVector(0, 1, 0), 1e-6));
		for (const FSkarvelProjectilePath& Path : Paths)
		{
			EXPECT_NEAR((Path.To - Path.From).Size(), Case.Length, 0.01) << FString(Case.Spell).ToUtf8();
			EXPECT_NEAR(Path.Duration, Case.Duration, 1e-5);
			EXPECT_FLOAT_EQ(Path.Size, Case.Size);
		}
	}
}

TEST(ProjectilePaths, ArrowsForBowShotsAndPhysicalRangedAttacksOnly)
{
	struct FCase
	{
		const TCHAR* Spell;
		bool bArrow;
	};
	// The skill "arrow", in any letter case, decides by itself, even next to a "spell" tag.
	// Without it a "physical" or "ranged" tag makes an arrow, unless "spell" is among the tags as
	// well.
	const FCase Cases[] = {
		{TEXT(R"({"projectile": true, "skill": "ARROW"})"), true},
		{TEXT(R"({"projectile": true, "tags": ["physical"]})"), true},
		{TEXT(R"({"projectile": true, "tags": ["Ranged"]})"), true},
		{TEXT(R"({"projectile": true, "tags": ["physical", "spell"]})"), false},
		{TEXT(R"({"projectile": true, "skill": "arrow", "tags": ["spell"]})"), true},
		{TEXT(R"({"projectile": true, "skill": "fire", "tags": ["fire"]})"), false},
	};
	for (const FCase& Case : Cases)
	{
		const TArray<FSkarvelProjectilePath> Paths = ASkarvelProjectileActor::Paths(Event(Case.Spell));
		ASSERT_EQ(Paths.Num(), 1) << FString(Case.Spell).ToUtf8();
		EXPECT_EQ(Paths[0].bArrow, Case.bArrow) << FString(Case.Spell).ToUtf8();
	}
	// The size follows the radius in the same way for both kinds: 1 + 0.06 * 5 = 1.3.
	EXPECT_FLOAT_EQ(
		ASkarvelProjectileActor::Paths(Event(TEXT(R"({"projectile": true, "skill": "arrow", "radius": 5})")))[0].Size, 1.3f);
	EXPECT_FLOAT_EQ(ASkarvelProjectileActor::Paths(Event(TEXT(R"({"projectile": true, "radius": 5})")))[0].Size, 1.3f);
}

TEST(ProjectilePaths, EventsThatLaunchNothing)
{
	const TCHAR* const Flying = TEXT(R"({"projectile": true})");
	EXPECT_TRUE(ASkarvelProjectileActor::Paths(nullptr).IsEmpty());
	EXPECT_TRUE(ASkarvelProjectileActor::Paths(Event(Flying, TEXT(R"("from": [1, 2], "pos": [1, 2])"))).IsEmpty())
		<< "zero length";
	// A nova spreads in fixed directions, so equal start and end points do not stop it, unlike the
	// single path above.
	EXPECT_EQ(ASkarvelProjectileActor::Paths(
				  Event(TEXT(R"({"projectile": true, "nova": true})"), TEXT(R"("from": [1, 2], "pos": [1, 2])")))
				  .Num(),
		12)
		<< "a nova does not need a distance";
	EXPECT_TRUE(ASkarvelProjectileActor::Paths(Event(Flying, TEXT(R"("from": [20000, 0], "pos": [1, 2])"))).IsEmpty());
	// The text "1" is not converted to a number; one bad coordinate drops the event.
	EXPECT_TRUE(ASkarvelProjectileActor::Paths(Event(Flying, TEXT(R"("from": [1, 2], "pos": ["1", 2])"))).IsEmpty());
	// A nova does without a distance, but not without "pos".
	EXPECT_TRUE(ASkarvelProjectileActor::Paths(Event(TEXT(R"({"projectile": true, "nova": true})"), TEXT(R"("from": [1, 2])")))
					.IsEmpty());
	// The flag has to be a boolean; a non-empty text does not count as true.
	EXPECT_TRUE(ASkarvelProjectileActor::Paths(Event(TEXT(R"({"projectile": "yes"})"))).IsEmpty());
	// The event would launch otherwise; changing its kind is enough to stop it.
	TSharedPtr<FJsonObject> Cast = Event(Flying);
	Cast->SetStringField(TEXT("kind"), TEXT("cast"));
	EXPECT_TRUE(ASkarvelProjectileActor::Paths(Cast).IsEmpty());
	// An unreadable colour costs the colour and not the path; a missing one gives white.
	const TArray<FSkarvelProjectilePath> Unreadable
		= ASkarvelProjectileActor::Paths(Event(TEXT(R"({"projectile": true, "color": "#zz"})")));
	ASSERT_EQ(Unreadable.Num(), 1);
	EXPECT_EQ(Unreadable[0].Color, FLinearColor(FColor::FromHex(TEXT("#zz")))) << "the parser's fallback";
	EXPECT_EQ(ASkarvelProjectileActor::Paths(Event(Flying))[0].Color, FLinearColor::White);
}

TEST_F(ProjectileActorTest, AnArrowHasShaftHeadAndFletchingScaledBySize)
{
	FSkarvelProjectilePath Arrow = Path(1000, 0.65f);
	Arrow.bArrow = true;
	Arrow.Size = 1.5f;
	ASkarvelProjectileActor* Actor = Launch({Arrow});
	// The checks below go by index and so rely on the order shaft, head, fletching.
	TArray<UStaticMeshComponent*> Shapes;
	Actor->GetComponents(Shapes);
	ASSERT_EQ(Shapes.Num(), 3);
	EXPECT_EQ(Shapes[0]->GetRelativeLocation(), FVector(-17, 0, 0));
	// Size 1.5 is included here: 0.48 * 1.5 = 0.72 in length and 0.025 * 1.5 = 0.0375 in
	// thickness.
	EXPECT_TRUE(Shapes[0]->GetRelativeScale3D().Equals(FVector(0.72, 0.0375, 0.0375), 1e-6));
	EXPECT_EQ(Shapes[1]->GetRelativeLocation(), FVector(10, 0, 0));
	// The pitch of 90 degrees lays the upright shape along the X axis, the line of flight.
	EXPECT_TRUE(Shapes[1]->GetRelativeRotation().Equals(FRotator(90, 0, 0), 1e-6));
	EXPECT_EQ(Shapes[2]->GetRelativeLocation(), FVector(-34, 0, 0));
	for (const UStaticMeshComponent* Shape : Shapes)
	{
		EXPECT_FALSE(Shape->CastShadow);
		EXPECT_EQ(Shape->GetMaterial(0), Shapes[0]->GetMaterial(0)) << "one material per path";
	}
	EXPECT_NEAR(Actor->GetLifeSpan(), 0.65f, 1e-4);
}

TEST_F(ProjectileActorTest, AHeadVanishesOnArrivalAndTheActorEndsWithTheLongestPath)
{
	// Each path that is not an arrow has four shapes, so 0 to 3 belong to the first and 4 to 7 to
	// the second.
	ASkarvelProjectileActor* Actor = Launch({Path(350, 0.25f), Path(910, 0.65f)});
	// The world frees a destroyed actor at the end of its frame.
	const TWeakObjectPtr<ASkarvelProjectileActor> Alive = Actor;
	TArray<UStaticMeshComponent*> Shapes;
	Actor->GetComponents(Shapes);
	ASSERT_EQ(Shapes.Num(), 8);
	// Taken before the first tick, so the difference at the end covers the flight alone.
	const int32 Before = FSkarvelKlangPlayer::GespielteKlaenge();
	// Past the first path's 0.25 seconds but short of the second's 0.65. Without a stop at the end
	// the first head would be at 350 * 0.3 / 0.25 = 420.
	World->Tick(0.3f);
	EXPECT_FALSE(Shapes[0]->IsVisible());
	EXPECT_TRUE(Shapes[4]->IsVisible());
	EXPECT_TRUE(Shapes[0]->GetAttachParent()->GetComponentLocation().Equals(FVector(350, 0, 0), 1e-6)) << "not past its end";
	EXPECT_TRUE(Alive.IsValid());
	// 0.6 seconds in total, still below 0.65; the next tick makes it 0.7 and ends the actor. The
	// shapes must not be touched after that.
	World->Tick(0.3f);
	EXPECT_TRUE(Alive.IsValid());
	World->Tick(0.1f);
	EXPECT_FALSE(Alive.IsValid());
	// One sound for the whole actor, although two paths arrived.
	EXPECT_EQ(FSkarvelKlangPlayer::GespielteKlaenge() - Before, 1) << "the impact, once";
}

TEST_F(ProjectileActorTest, WithoutPathsTheActorEndsOnItsFirstFrameInSilence)
{
	const TWeakObjectPtr<ASkarvelProjectileActor> Actor = Launch({});
	World->Tick(0.01f);
	EXPECT_FALSE(Actor.IsValid());
	// Compared with 0 outright, so no count from an earlier test may carry over into this one.
	EXPECT_EQ(FSkarvelKlangPlayer::GespielteKlaenge(), 0);
}

TEST_F(ProjectileActorTest, TheProbeLineComesOnceAfterAFifthOfTheFlight)
{
	// Set before the launch, so the actor finds it whenever it looks.
	FPlatformMisc::SetEnvironmentVar(TEXT("SKARVEL_PROJECTILE_PROBE"), TEXT("1"));
	Launch({Path(1000, 0.65f)});
	// A fifth of 0.65 is 0.13 seconds: 0.12 is still too early, and the next tick brings the age
	// to 0.14, as the line then reports.
	World->Tick(0.12f);
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_PROJECTILE_FLIGHT_OBSERVED")), 0);
	World->Tick(0.02f);
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_PROJECTILE_FLIGHT_OBSERVED age=0.140 duration=0.650 paths=1")));
	// Well past the threshold, so a check without memory would log a second line here.
	World->Tick(0.2f);
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_PROJECTILE_FLIGHT_OBSERVED")), 1);
}
