// The frame: lid, gliding and turning, the attack window, clips by distance
// to the player's pawn, and the hit reaction's push and return.

#include "Engine/GameFramework/Pawn.h"
#include "Engine/GameFramework/PlayerController.h"
#include "EntityActorFixture.h"

namespace
{
class EntityFrameTest : public EntityActorTest
{
protected:
	// Hides the fixture's Enemy, which builds an entry and not an actor; that one has to be called
	// as EntityActorTest::Enemy in this class. The first update places the actor at At straight
	// away.
	ASkarvelEntityActor* Enemy(const TCHAR* Kind, const FVector& At = FVector::ZeroVector)
	{
		ASkarvelEntityActor* Actor = Spawn();
		Actor->UpdateState(TEXT("enemies"), EntityActorTest::Enemy(Kind), At);
		return Actor;
	}

	APawn* PlayerPawnAt(const FVector& Location)
	{
		APlayerController* Controller = World->SpawnActor<APlayerController>();
		APawn* Pawn = World->SpawnActor<APawn>();
		// A plain pawn has no root component, and without one SetActorLocation has nothing to
		// move. The root therefore comes before the location, and possession last.
		USceneComponent* Root = NewObject<USceneComponent>(Pawn);
		Pawn->SetRootComponent(Root);
		Root->RegisterComponent();
		Pawn->SetActorLocation(Location);
		Controller->Possess(Pawn);
		return Pawn;
	}

	static double Yaw(const ASkarvelEntityActor* Actor) { return Actor->GetActorRotation().Yaw; }
};

TEST_F(EntityFrameTest, ChestLidIsHalfOpenAfterAQuarterSecond)
{
	ASkarvelEntityActor* Chest = Spawn();
	const TSharedPtr<FJsonObject> Entry = EntityActorTest::Enemy(TEXT("chest"));
	// The chest is first seen closed, so that the later change of used plays the opening. Entry is
	// shared and changed in place between the updates.
	Chest->UpdateState(TEXT("objects"), Entry, FVector::ZeroVector);
	Entry->SetBoolField(TEXT("used"), true);
	Chest->UpdateState(TEXT("objects"), Entry, FVector::ZeroVector);
	Step(0.25f);
	// The lid covers 2 units a second: 0.25 s gives 0.5, and half of the 105 degrees is 52.5.
	EXPECT_FLOAT_EQ(Chest->LidOpen, 0.5f);
	EXPECT_NEAR(Chest->GetChestHinge()->GetRelativeRotation().Pitch, 52.5, 1e-4);
	Step(0.25f);
	EXPECT_NEAR(Chest->GetChestHinge()->GetRelativeRotation().Pitch, 105.0, 1e-4);
	Entry->SetBoolField(TEXT("used"), false);
	Chest->UpdateState(TEXT("objects"), Entry, FVector::ZeroVector);
	Step(0.5f);
	EXPECT_FLOAT_EQ(Chest->LidOpen, 0.f);
	EXPECT_NEAR(Chest->GetChestHinge()->GetRelativeRotation().Pitch, 0.0, 1e-4);
}

TEST_F(EntityFrameTest, ActorGlidesTowardItsTarget)
{
	ASkarvelEntityActor* Actor = Enemy(TEXT("wolf"));
	Actor->UpdateState(TEXT("enemies"), EntityActorTest::Enemy(TEXT("wolf")), FVector(100, 0, 0));
	Step(0.05f);
	// One frame of 0.05 s covers 70 of the 100 cm, a share of 14 per second times 0.05.
	EXPECT_NEAR(Actor->GetActorLocation().X, 70.0, 1e-4);
	for (int32 Frame = 0; Frame < 30; ++Frame) Step(0.05f);
	// Compared exactly: the actor has to arrive, not just come close.
	EXPECT_EQ(Actor->GetActorLocation(), FVector(100, 0, 0));
	EXPECT_NEAR(Yaw(Actor), 0.0, 1e-6);
}

TEST_F(EntityFrameTest, HitAtWorldTimeZeroPlaysAndEndsAtRest)
{
	// The hit must start at time 0, so that a start time of zero is not taken for no hit at all.
	ASSERT_EQ(World->GetTimeSeconds(), 0.0);
	ASkarvelEntityActor* Actor = Enemy(TEXT("hellhound"));
	const FVector Rest = Actor->GetBody()->GetRelativeLocation();
	// From due south: pushed north (+X), 0.02 cm per point of damage.
	Actor->PlayHitReaction(FVector(-300, 0, 0), 100);
	EXPECT_TRUE(Actor->IsPlayingHitReaction());
	Step(0.11f);
	// 100 damage gives a strength of 2 cm. At 0.11 s the offset is a quarter of that, 0.5 cm.
	EXPECT_NEAR(Actor->GetBody()->GetRelativeLocation().X - Rest.X, 2.0 * 0.25, 1e-6);
	EXPECT_NEAR(Actor->GetBody()->GetRelativeLocation().Y, Rest.Y, 1e-9);
	// At 0.23 s the reaction is over, and the body must be back exactly, without a remainder from
	// rounding.
	Step(0.12f);
	EXPECT_EQ(Actor->GetBody()->GetRelativeLocation(), Rest);
	EXPECT_FALSE(Actor->IsPlayingHitReaction());
}

TEST_F(EntityFrameTest, SecondHitRestartsButReturnsToTheFirstRest)
{
	ASkarvelEntityActor* Actor = Enemy(TEXT("hellhound"));
	const FVector Rest = Actor->GetBody()->GetRelativeLocation();
	Actor->PlayHitReaction(FVector(-300, 0, 0), 100);
	Step(0.1f);
	// The body is still pushed aside here. If this hit saved that position as the rest, the body
	// would end up displaced and drift further with every overlapping hit.
	Actor->PlayHitReaction(FVector(0, -300, 0), 500);
	// 500 damage times 0.02 gives 10 cm; the direction runs from the source at -Y to the actor, so
	// +Y.
	EXPECT_EQ(Actor->HitStrength, 10.0);
	EXPECT_TRUE(Actor->HitDirection.Equals(FVector(0, 1, 0)));
	Step(0.11f);
	EXPECT_NEAR(Actor->GetBody()->GetRelativeLocation().Y - Rest.Y, 10.0 * 0.25, 1e-6);
	// The first push along X is dropped, not added to the second.
	EXPECT_NEAR(Actor->GetBody()->GetRelativeLocation().X, Rest.X, 1e-9);
	Step(0.12f);
	EXPECT_EQ(Actor->GetBody()->GetRelativeLocation(), Rest);
}

TEST_F(EntityFrameTest, HitsWithoutDamageOrDirectionDoNothing)
{
	ASkarvelEntityActor* Actor = Enemy(TEXT("hellhound"), FVector(50, 50, 0));
	Actor->PlayHitReaction(FVector(-300, 0, 0), 0);
	Actor->PlayHitReaction(FVector(-300, 0, 0), -5);
	// The source is straight above the actor, so the horizontal direction has no length and cannot
	// be normalised.
	Actor->PlayHitReaction(FVector(50, 50, 400), 100);
	EXPECT_FALSE(Actor->IsPlayingHitReaction());
	// The refusal comes before any state is touched, so no rest position is left behind.
	EXPECT_FALSE(Actor->bRestSaved);
}

TEST_F(EntityFrameTest, FarFromThePlayersPawnOnlyTheIdleClipPlaysSlowly)
{
	ASkarvelEntityActor* Actor = Enemy(TEXT("hellhound"));
	// A target 10 cm away is over the 6 cm limit, which makes the actor move and choose Run.
	Actor->UpdateState(TEXT("enemies"), EntityActorTest::Enemy(TEXT("hellhound")), FVector(10, 0, 0));
	ASSERT_TRUE(Actor->bMoving);
	// Without a player's pawn there is no distance to judge by, and the clip plays at full rate.
	Step(0.016f);
	EXPECT_TEXT_EQ(Actor->CurrentClip, TEXT("Run"));
	EXPECT_FLOAT_EQ(Actor->GetBody()->GetPlayRate(), 1.f);

	// The pawn is about 2700 cm away; the limit lies between this and the 1000 cm used below. The
	// actor still counts as moving, so distance alone changes the clip.
	APawn* Pawn = PlayerPawnAt(FVector(2700, 0, 0));
	Step(0.016f);
	EXPECT_TEXT_EQ(Actor->CurrentClip, TEXT("Idle"));
	EXPECT_FLOAT_EQ(Actor->GetBody()->GetPlayRate(), 0.35f);

	Pawn->SetActorLocation(FVector(1000, 0, 0));
	Step(0.016f);
	EXPECT_TEXT_EQ(Actor->CurrentClip, TEXT("Run"));
	EXPECT_FLOAT_EQ(Actor->GetBody()->GetPlayRate(), 1.f);
}

TEST_F(EntityFrameTest, AttackFacesItsTargetAndHoldsForTheWindow)
{
	ASkarvelEntityActor* Actor = Enemy(TEXT("hellhound"));
	Actor->PlayAttackAt(FVector::ZeroVector, FVector(0, 100, 0));
	EXPECT_NEAR(Yaw(Actor), 90.0, 1e-6);
	EXPECT_TEXT_EQ(Actor->CurrentClip, TEXT("Punch"));
	EXPECT_TRUE(Actor->IsPlayingAttack());

	// The new target lies along -X, which would turn the actor if the attack window did not hold
	// its facing.
	Actor->UpdateState(TEXT("enemies"), EntityActorTest::Enemy(TEXT("hellhound")), FVector(-500, 0, 0));
	Step(0.3f);
	EXPECT_NEAR(Yaw(Actor), 90.0, 1e-6) << "no turning inside the window";
	EXPECT_TEXT_EQ(Actor->CurrentClip, TEXT("Punch"));

	// A second attack restarts the clip and the window.
	Actor->PlayAttack();
	// The clock stands at 0.3 s, so the window now ends at 0.85 s. The next check at 0.8 s is past
	// the first window's end at 0.55 s, and the one at 0.9 s is past both.
	EXPECT_NEAR(Actor->AttackEndTime, World->GetTimeSeconds() + 0.55, 1e-9);
	Step(0.5f);
	EXPECT_TEXT_EQ(Actor->CurrentClip, TEXT("Punch"));
	Step(0.1f);
	EXPECT_TEXT_EQ(Actor->CurrentClip, TEXT("Run"));
	Actor->UpdateState(TEXT("enemies"), EntityActorTest::Enemy(TEXT("hellhound")), FVector(-1000, 0, 0));
	Step(0.02f);
	EXPECT_GT(Yaw(Actor), 90.0) << "after the window it turns toward its travel";

	// A nova around the caster keeps the facing.
	const double Before = Yaw(Actor);
	// Source and target are the same point, so there is no direction to face.
	Actor->PlayAttackAt(FVector(5, 5, 0), FVector(5, 5, 0));
	EXPECT_EQ(Yaw(Actor), Before);
}

TEST_F(EntityFrameTest, GeneratedHeroesStartTheirAttackInsideTheClip)
{
	FCommandLine::Set(TEXT("-SkarvelPreview -SkarvelWarriorPreview"));
	ASkarvelEntityActor* Warrior = Spawn();
	Warrior->UpdateState(TEXT("players"), Hero(TEXT("warrior")), FVector::ZeroVector);
	ASSERT_TEXT_EQ(MeshName(Warrior), TEXT("WarriorPlayer"));
	Warrior->PlayAttack();
	EXPECT_FLOAT_EQ(Warrior->GetBody()->GetPosition(), 0.75f);
	// The rate fits a stretch of the clip into the 0.55 s window: 0.8 / 0.55 = 1.4545455, so the
	// attack runs from 0.75 to 1.55 s of the clip.
	EXPECT_FLOAT_EQ(Warrior->GetBody()->GetPlayRate(), 1.4545455f);
	Step(0.56f);
	EXPECT_TEXT_EQ(Warrior->CurrentClip, TEXT("Idle"));
	EXPECT_FLOAT_EQ(Warrior->GetBody()->GetPlayRate(), 1.f);
	EXPECT_EQ(Warrior->GetBody()->GetRelativeRotation(), FRotator(0, -90, 0));

	ASkarvelEntityActor* Ranger = Spawn();
	Ranger->UpdateState(TEXT("players"), Armed(TEXT("ranger"), TEXT("bow"), TEXT("")), FVector::ZeroVector);
	Ranger->PlayAttack();
	EXPECT_FLOAT_EQ(Ranger->GetBody()->GetPosition(), 2.4f);
	// Here 2 s of the clip fill the window: 2 / 0.55 = 3.636, from 2.4 to 4.4 s.
	EXPECT_FLOAT_EQ(Ranger->GetBody()->GetPlayRate(), 3.6363635f);
	Step(0.3f);
	// The ranger's body loses its usual -90 degree yaw while the attack lasts and must get it back
	// once the window is over, at 0.6 s.
	EXPECT_EQ(Ranger->GetBody()->GetRelativeRotation(), FRotator::ZeroRotator);
	Step(0.3f);
	EXPECT_EQ(Ranger->GetBody()->GetRelativeRotation(), FRotator(0, -90, 0));
}
} // namespace
