// UpdateState: the type bound once, the model rebuilt only when group or type
// change, placement and the movement rule, "used", and the summon tint.

#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "EntityActorFixture.h"

namespace
{
TEST_F(EntityActorTest, ForeignTypeIsRefusedWithItsLineAndChangesNothing)
{
	ASkarvelEntityActor* Actor = Spawn();
	Actor->UpdateState(TEXT("enemies"), Enemy(TEXT("goblin")), FVector(100, 0, 0));
	const USkeletalMeshComponent* Body = Actor->GetBody();
	ASSERT_NE(Body, nullptr);

	const TSharedPtr<FJsonObject> Foreign = Enemy(TEXT("hellhound"));
	// If the refusal came too late, used would hide the actor; together with the far location this
	// shows that no part of the entry is applied.
	Foreign->SetBoolField(TEXT("used"), true);
	Actor->UpdateState(TEXT("enemies"), Foreign, FVector(900, 0, 0));

	const TArray<FString> Refused = LinesOf(TEXT("SKARVEL_ENTITY_ID_UNGUELTIG"));
	ASSERT_EQ(Refused.Num(), 1);
	EXPECT_TEXT_EQ(Refused[0], TEXT("SKARVEL_ENTITY_ID_UNGUELTIG gruppe=enemies erwartet=goblin gemeldet=hellhound · #131"));
	EXPECT_TEXT_EQ(Actor->BoundType, TEXT("goblin"));
	// The same body, target and visibility as before: the refusal has to come before any of them
	// is changed.
	EXPECT_EQ(Actor->GetBody(), Body);
	EXPECT_EQ(Actor->TargetLocation, FVector(100, 0, 0));
	EXPECT_FALSE(Actor->IsHidden());
}

TEST_F(EntityActorTest, SameTypeInAnotherCaseKeepsTheModel)
{
	ASkarvelEntityActor* Actor = Spawn();
	Actor->UpdateState(TEXT("enemies"), Enemy(TEXT("goblin")), FVector::ZeroVector);
	const USkeletalMeshComponent* Body = Actor->GetBody();
	ASSERT_NE(Body, nullptr);
	// The type is compared without regard to case, so this is neither a foreign type nor a new
	// model.
	Actor->UpdateState(TEXT("enemies"), Enemy(TEXT("Goblin")), FVector(50, 0, 0));
	EXPECT_EQ(Actor->GetBody(), Body);
	EXPECT_EQ(LinesOf(TEXT("SKARVEL_CHARACTER_MODEL_READY")).Num(), 1);
	EXPECT_TRUE(LinesOf(TEXT("SKARVEL_ENTITY_ID_UNGUELTIG")).IsEmpty());
	// The spelling of the first update stays bound.
	EXPECT_TEXT_EQ(Actor->BoundType, TEXT("goblin"));
}

TEST_F(EntityActorTest, EmptyTypeBindsNothingAndGivesTheGroupsFallback)
{
	ASkarvelEntityActor* Actor = Spawn();
	// A null kind leaves the field out of the entry altogether.
	Actor->UpdateState(TEXT("enemies"), Enemy(nullptr), FVector::ZeroVector);
	EXPECT_FALSE(Actor->bTypeBound);
	// The key is the group, a colon and the type, so an empty type ends it at the colon.
	EXPECT_TEXT_EQ(Actor->ModelKey, TEXT("enemies:"));
	EXPECT_TEXT_EQ(MeshName(Actor), TEXT("Orc"));
	// As nothing was bound yet, a real type is still accepted and replaces the fallback model.
	Actor->UpdateState(TEXT("enemies"), Enemy(TEXT("wolf")), FVector::ZeroVector);
	EXPECT_TEXT_EQ(Actor->BoundType, TEXT("wolf"));
	EXPECT_TEXT_EQ(MeshName(Actor), TEXT("Mushnub"));
}

TEST_F(EntityActorTest, FirstUpdatePlacesLaterOnesOnlyMoveTheTarget)
{
	ASkarvelEntityActor* Actor = Spawn();
	Actor->UpdateState(TEXT("objects"), Enemy(TEXT("barrel")), FVector(300, 200, 0));
	EXPECT_EQ(Actor->GetActorLocation(), FVector(300, 200, 0));
	Actor->UpdateState(TEXT("objects"), Enemy(TEXT("barrel")), FVector(500, 200, 0));
	// No frame has run since the second update; the way to the new target is covered in Tick.
	EXPECT_EQ(Actor->GetActorLocation(), FVector(300, 200, 0));
	EXPECT_EQ(Actor->TargetLocation, FVector(500, 200, 0));
}

TEST_F(EntityActorTest, MovingNeedsMoreThanSixCentimetresOrTheServersWord)
{
	struct FCase
	{
		FVector Target;
		const TCHAR* Moving;
		bool bExpected;
	};
	// Distance counts on the ground only, so 500 cm straight up is no movement. The server's flag
	// can add movement, as with 1 cm and true, but cannot take it away: 7 cm with false still
	// moves.
	const FCase Cases[] = {
		{FVector(5, 0, 0), nullptr, false},
		{FVector(7, 0, 0), nullptr, true},
		{FVector(0, 0, 500), nullptr, false},
		{FVector(1, 0, 0), TEXT("true"), true},
		{FVector(7, 0, 0), TEXT("false"), true},
	};
	for (const FCase& Case : Cases)
	{
		// A fresh actor for each case, so that every distance is measured from the origin and no
		// earlier target carries over.
		ASkarvelEntityActor* Actor = Spawn();
		Actor->UpdateState(TEXT("enemies"), Enemy(TEXT("wolf")), FVector::ZeroVector);
		const TSharedPtr<FJsonObject> Next = Enemy(TEXT("wolf"));
		// A null Moving leaves the field out, which is a different case from sending false.
		if (Case.Moving) Next->SetBoolField(TEXT("moving"), FString(Case.Moving) == TEXT("true"));
		Actor->UpdateState(TEXT("enemies"), Next, Case.Target);
		EXPECT_EQ(Actor->bMoving, Case.bExpected) << Case.Target.X << " " << Case.Target.Z;
	}
}

TEST_F(EntityActorTest, UsedHidesObjectsButOpensChests)
{
	ASkarvelEntityActor* Barrel = Spawn();
	const TSharedPtr<FJsonObject> Used = Enemy(TEXT("barrel"));
	Used->SetBoolField(TEXT("used"), true);
	Barrel->UpdateState(TEXT("objects"), Used, FVector::ZeroVector);
	EXPECT_TRUE(Barrel->IsHidden());
	Barrel->UpdateState(TEXT("objects"), Enemy(TEXT("barrel")), FVector::ZeroVector);
	EXPECT_TRUE(Barrel->IsHidden()) << "without \"used\" the visibility stays";
	// Visibility returns only when used is sent as false.
	Used->SetBoolField(TEXT("used"), false);
	Barrel->UpdateState(TEXT("objects"), Used, FVector::ZeroVector);
	EXPECT_FALSE(Barrel->IsHidden());

	ASkarvelEntityActor* Chest = Spawn();
	Chest->UpdateState(TEXT("objects"), Enemy(TEXT("chest")), FVector::ZeroVector);
	// The capital shows that the chest is recognised in any case; otherwise it would be hidden
	// like the barrel.
	const TSharedPtr<FJsonObject> Opened = Enemy(TEXT("Chest"));
	Opened->SetBoolField(TEXT("used"), true);
	Chest->UpdateState(TEXT("objects"), Opened, FVector::ZeroVector);
	EXPECT_FALSE(Chest->IsHidden());
	EXPECT_TRUE(Chest->bChestOpen);
	// No frame has run yet, so the lid has not begun to move.
	EXPECT_FLOAT_EQ(Chest->LidOpen, 0.f) << "a chest seen closed plays its opening";
}

TEST_F(EntityActorTest, SummonIsTintedWithItsSpellColourOrTheDefault)
{
	ASkarvelEntityActor* Summon = Spawn();
	Summon->UpdateState(TEXT("summons"), Hero(TEXT("mage")), FVector::ZeroVector);
	UMaterialInstanceDynamic* Spirit = Summon->GetSpiritMaterial();
	ASSERT_NE(Spirit, nullptr);
	EXPECT_EQ(Summon->GetBody()->GetMaterial(0), Spirit);
	EXPECT_FALSE(Summon->GetBody()->CastShadow);
	FLinearColor Colour;
	ASSERT_TRUE(Spirit->GetVectorParameterValue(TEXT("Color"), Colour));
	// Building the linear colour from FColor converts red, green and blue from sRGB, so the
	// expected value is not simply each byte divided by 255.
	EXPECT_TRUE(Colour.Equals(FLinearColor(FColor(0x80, 0xd6, 0xef, 0xff))));

	const TSharedPtr<FJsonObject> Spell = MakeShared<FJsonObject>();
	Spell->SetStringField(TEXT("color"), TEXT("#ff000080"));
	const TSharedPtr<FJsonObject> Tinted = Hero(TEXT("mage"));
	Tinted->SetObjectField(TEXT("spell"), Spell);
	Summon->UpdateState(TEXT("summons"), Tinted, FVector::ZeroVector);
	// The tint is changed on the existing dynamic material, so the body's slot need not be set
	// again.
	EXPECT_EQ(Summon->GetSpiritMaterial(), Spirit);
	ASSERT_TRUE(Spirit->GetVectorParameterValue(TEXT("Color"), Colour));
	// The last two digits are the alpha: 0x80 is 128, giving 128 / 255. Red at 255 and the zeros
	// are the same in sRGB and linear.
	EXPECT_TRUE(Colour.Equals(FLinearColor(1.f, 0.f, 0.f, 128.f / 255.f)));
}
} // namespace
