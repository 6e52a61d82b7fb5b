// BuildModel: which mesh, folder, clips and height each group and type get,
// the enemy data and its fallbacks, the object meshes and the chest's lid.

#include "Core/Misc/CommandLine.h"
#include "Engine/Components/StaticMeshComponent.h"
#include "EntityActorFixture.h"
#include "TempFolder.h"

#include <filesystem>
#include <fstream>

namespace
{
TArray<UStaticMeshComponent*> StaticMeshes(const ASkarvelEntityActor* Actor)
{
	TArray<UStaticMeshComponent*> Meshes;
	Actor->GetComponents(Meshes);
	return Meshes;
}

// Tests read index 1 as the part added after the body, so they depend on the components coming in
// the order they were created.
TArray<USkeletalMeshComponent*> SkeletalMeshes(const ASkarvelEntityActor* Actor)
{
	TArray<USkeletalMeshComponent*> Meshes;
	Actor->GetComponents(Meshes);
	return Meshes;
}

// Height of a static mesh component's world bounds.
double ShownHeight(const UStaticMeshComponent* Mesh)
{
	// BoxExtent is half the size. The component's transform is included, so the result is the
	// height after scaling.
	return 2.0 * Mesh->CalcBounds(Mesh->GetComponentTransform()).BoxExtent.Z;
}

// An empty Move stands for a model without a movement clip.
void ExpectClips(const ASkarvelEntityActor* Actor, const TCHAR* Idle, const TCHAR* Move, const TCHAR* Attack)
{
	EXPECT_TEXT_EQ(Actor->IdleClip, Idle);
	EXPECT_TEXT_EQ(Actor->MoveClip, Move);
	EXPECT_TEXT_EQ(Actor->AttackClip, Attack);
}

TEST_F(EntityActorTest, EnemyWithoutDataIsTheClassicOrcWithItsWeapon)
{
	ASkarvelEntityActor* Actor = Spawn();
	Actor->UpdateState(TEXT("enemies"), Enemy(TEXT("hellhound")), FVector::ZeroVector);
	EXPECT_TEXT_EQ(MeshName(Actor), TEXT("Orc"));
	// The height is 0.68 x 230 cm; the ghoul with a scale of 0.5 further down gets 0.5 x 230 = 115
	// cm.
	EXPECT_NEAR(BodyHeight(Actor), 156.4, 1e-3);
	ExpectClips(Actor, TEXT("Idle"), TEXT("Run"), TEXT("Punch"));
	// For a classic body the prefix ends in the mesh's name, for a generated one in the folder's
	// slash.
	EXPECT_TEXT_EQ(Actor->AnimationPrefix, TEXT("/Game/Art/Enemies/Orc/Orc/SkeletalMeshes/Orc"));
	EXPECT_TEXT_EQ(Actor->CurrentClip, TEXT("Idle"));
	const USkeletalMeshComponent* Body = Actor->GetBody();
	// The lowest point of the body stands 3 cm above the actor's origin.
	EXPECT_NEAR(Body->CalcBounds(Body->GetComponentTransform()).GetBox().Min.Z, 3.0, 1e-6);
	EXPECT_EQ(Body->GetRelativeRotation(), FRotator(0, -90, 0));

	const TArray<USkeletalMeshComponent*> Meshes = SkeletalMeshes(Actor);
	ASSERT_EQ(Meshes.Num(), 2);
	EXPECT_TEXT_EQ(Meshes[1]->GetSkeletalMeshAsset()->GetName(), TEXT("Orc_Weapon"));
	// The weapon shares the body's pose and is attached to it, so it needs no clip of its own.
	EXPECT_EQ(Meshes[1]->GetLeaderPoseComponent(), Body);
	EXPECT_EQ(Meshes[1]->GetAttachParent(), Body);
}

TEST_F(EntityActorTest, GoblinTakesItsGeneratedModelFromTheCatalogue)
{
	ASkarvelEntityActor* Actor = Spawn();
	Actor->UpdateState(TEXT("enemies"), Enemy(TEXT("goblin")), FVector::ZeroVector);
	EXPECT_TEXT_EQ(MeshName(Actor), TEXT("Goblin"));
	EXPECT_NEAR(BodyHeight(Actor), 120.0, 1e-3);
	EXPECT_TEXT_EQ(Actor->AnimationPrefix, TEXT("/Game/Art/Meshy/Goblin/"));
	ExpectClips(Actor, TEXT("Idle"), TEXT("Run"), TEXT("Attack"));
	EXPECT_EQ(SkeletalMeshes(Actor).Num(), 1) << "a generated model carries no enemy weapon";
	ExpectLines(TEXT("SKARVEL_MODEL_FROM_CATALOG"), {TEXT("SKARVEL_MODEL_FROM_CATALOG kind=goblin model=Goblin")});
	const TArray<FString> Ready = LinesOf(TEXT("SKARVEL_MESHY_ENEMY_READY"));
	ASSERT_EQ(Ready.Num(), 1);
	// The height is logged as a whole number, without decimals.
	EXPECT_TEXT_EQ(Ready[0], TEXT("SKARVEL_MESHY_ENEMY_READY kind=goblin model=Goblin height=120"));
}

TEST_F(EntityActorTest, HeroesSummonsAndTheMerchantPickTheirBodies)
{
	ASkarvelEntityActor* Mage = Spawn();
	Mage->UpdateState(TEXT("players"), Hero(TEXT("mage")), FVector::ZeroVector);
	EXPECT_TEXT_EQ(MeshName(Mage), TEXT("HumanMage"));
	EXPECT_TEXT_EQ(Mage->AnimationPrefix, TEXT("/Game/Art/Meshy/HumanMage/"));
	ExpectClips(Mage, TEXT("Idle"), TEXT("Run"), TEXT("Attack"));
	EXPECT_NEAR(BodyHeight(Mage), 165.0, 1e-3);

	ASkarvelEntityActor* Summon = Spawn();
	// The same type as above in another group: a summoned mage takes the classic wizard, at 125
	// instead of 165 cm, and attacks with Spell1.
	Summon->UpdateState(TEXT("summons"), Hero(TEXT("mage")), FVector::ZeroVector);
	EXPECT_TEXT_EQ(MeshName(Summon), TEXT("Wizard_001"));
	EXPECT_TEXT_EQ(Summon->AnimationPrefix, TEXT("/Game/Art/Heroes/Wizard/Wizard/SkeletalMeshes/Wizard"));
	ExpectClips(Summon, TEXT("Idle"), TEXT("Run"), TEXT("Spell1"));
	EXPECT_NEAR(BodyHeight(Summon), 125.0, 1e-3);

	ASkarvelEntityActor* Warrior = Spawn();
	Warrior->UpdateState(TEXT("players"), Hero(TEXT("warrior")), FVector::ZeroVector);
	EXPECT_TEXT_EQ(MeshName(Warrior), TEXT("Warrior_Body"));
	ExpectClips(Warrior, TEXT("Idle"), TEXT("Run"), TEXT("Sword_Attack"));

	ASkarvelEntityActor* Merchant = Spawn();
	// The merchant comes in the objects group but gets a character's body. Enemy serves here
	// because objects also carry their type under kind.
	Merchant->UpdateState(TEXT("objects"), Enemy(TEXT("merchant")), FVector::ZeroVector);
	EXPECT_TEXT_EQ(MeshName(Merchant), TEXT("Wizard_001"));
	EXPECT_NEAR(BodyHeight(Merchant), 165.0, 1e-3);
}

TEST_F(EntityActorTest, WarriorPreviewForcesItsLevelOfDetail)
{
	struct FCase
	{
		const TCHAR* CommandLine;
		int32 Forced;
		const TCHAR* Line;
	};
	// The engine counts forced levels from 1 and keeps 0 for automatic choice, so LOD=0 becomes 1.
	// LOD=7 is limited to 3, while the line still reports the 7 that was asked for. Without the
	// option the level stays automatic, yet the line also reads forced=0.
	const FCase Cases[] = {
		{TEXT("-SkarvelPreview -SkarvelWarriorPreview -SkarvelWarriorLOD=0"), 1, TEXT("SKARVEL_WARRIOR_LOD_PREVIEW forced=0")},
		{TEXT("-SkarvelPreview -SkarvelWarriorPreview -SkarvelWarriorLOD=7"), 3, TEXT("SKARVEL_WARRIOR_LOD_PREVIEW forced=7")},
		{TEXT("-SkarvelPreview -SkarvelWarriorPreview"), 0, TEXT("SKARVEL_WARRIOR_LOD_PREVIEW forced=0")},
	};
	for (const FCase& Case : Cases)
	{
		// ExpectLines counts all records since the last clear, so lines of the previous case would
		// make this one fail.
		Log.Clear();
		// The switches have to be in place before UpdateState builds the model.
		FCommandLine::Set(Case.CommandLine);
		ASkarvelEntityActor* Actor = Spawn();
		Actor->UpdateState(TEXT("players"), Hero(TEXT("warrior")), FVector::ZeroVector);
		EXPECT_TEXT_EQ(MeshName(Actor), TEXT("WarriorPlayer"));
		EXPECT_EQ(Actor->GetBody()->GetForcedLOD(), Case.Forced) << FString(Case.CommandLine).ToUtf8();
		ExpectLines(TEXT("SKARVEL_WARRIOR_LOD_PREVIEW"), {Case.Line});
	}
}

TEST_F(EntityActorTest, ObjectsGetTheirPropsAtTheirHeights)
{
	ASkarvelEntityActor* Unknown = Spawn();
	Unknown->UpdateState(TEXT("objects"), Enemy(TEXT("totem")), FVector::ZeroVector);
	TArray<UStaticMeshComponent*> Meshes = StaticMeshes(Unknown);
	ASSERT_EQ(Meshes.Num(), 1);
	EXPECT_TEXT_EQ(Meshes[0]->GetStaticMesh()->GetName(), TEXT("Sphere"));
	EXPECT_NEAR(ShownHeight(Meshes[0]), 65.0, 1e-3);
	// The sphere's mesh is centred on its origin, so it has to be lifted by half its height to
	// rest on the ground.
	EXPECT_NEAR(Meshes[0]->CalcBounds(Meshes[0]->GetComponentTransform()).GetBox().Min.Z, 0.0, 1e-6);
	EXPECT_EQ(Unknown->GetBody(), nullptr);

	ASkarvelEntityActor* Portal = Spawn();
	Portal->UpdateState(TEXT("objects"), Enemy(TEXT("portal")), FVector::ZeroVector);
	Meshes = StaticMeshes(Portal);
	ASSERT_EQ(Meshes.Num(), 1);
	EXPECT_TEXT_EQ(Meshes[0]->GetStaticMesh()->GetName(), TEXT("Arch_Gothic"));
	EXPECT_NEAR(ShownHeight(Meshes[0]), 270.0, 1e-3);
	ExpectLines(TEXT("SKARVEL_OBJECT_FROM_CATALOG"),
		{TEXT("SKARVEL_OBJECT_FROM_CATALOG kind=portal mesh=/Game/Art/Props/Arch/Arch_Gothic")});

	ASkarvelEntityActor* Stash = Spawn();
	Stash->UpdateState(TEXT("objects"), Enemy(TEXT("stash")), FVector::ZeroVector);
	Meshes = StaticMeshes(Stash);
	ASSERT_EQ(Meshes.Num(), 2);
	EXPECT_EQ(Stash->GetChestHinge(), nullptr);
	EXPECT_EQ(Meshes[1]->GetAttachParent(), Meshes[0]) << "the stash's lid sits on its base, without a hinge";
}

TEST_F(EntityActorTest, ChestLidTurnsAboutTheEdgeOfItsBounds)
{
	ASkarvelEntityActor* Chest = Spawn();
	Chest->UpdateState(TEXT("objects"), Enemy(TEXT("chest")), FVector::ZeroVector);
	USceneComponent* Hinge = Chest->GetChestHinge();
	ASSERT_NE(Hinge, nullptr);
	const UStaticMeshComponent* Lid = Cast<UStaticMeshComponent>(Hinge->GetChildComponent(0));
	ASSERT_NE(Lid, nullptr);
	const FVector Min = Lid->GetStaticMesh()->GetBoundingBox().Min;
	// The hinge stands on the low X and low Z edge of the lid's bounds and the lid is shifted back
	// by the same amount, so a closed lid sits where it would without a hinge. With Min.X = -30
	// and Min.Z = 20 the hinge is at (-30, 0, 20) and the lid at (30, 0, -20), which add up to
	// zero.
	EXPECT_EQ(Hinge->GetRelativeLocation(), FVector(Min.X, 0, Min.Z));
	EXPECT_EQ(Lid->GetRelativeLocation(), FVector(-Min.X, 0, -Min.Z));
}

TEST_F(EntityActorTest, RebuildRemovesEveryPartOfTheOldModel)
{
	ASkarvelEntityActor* Actor = Spawn();
	Actor->UpdateState(TEXT("players"), Armed(TEXT("warrior"), TEXT("sword"), TEXT("shield")), FVector::ZeroVector);
	ASSERT_NE(Actor->GetWeapon(), nullptr);
	ASSERT_NE(Actor->GetOffhand(), nullptr);
	// Same type, another group: a new model key.
	Actor->UpdateState(TEXT("summons"), Hero(TEXT("warrior")), FVector::ZeroVector);
	EXPECT_EQ(Actor->GetWeapon(), nullptr);
	EXPECT_EQ(Actor->GetOffhand(), nullptr);
	// The remembered kind must go with the component; if it stayed, a later sword would look
	// unchanged and not be built.
	EXPECT_TRUE(Actor->RightHandKind.IsEmpty());
	EXPECT_EQ(SkeletalMeshes(Actor).Num(), 1);
	// Destroyed parts must also leave the actor's own component list, where only the new body
	// remains.
	EXPECT_EQ(Actor->GetInstanceComponents().Num(), 1);
}

// A content folder of its own: the project's art, and game data as the test writes it.
class EntityDataTest : public EntityActorTest
{
protected:
	FTempFolder Temp;

	// Runs after the fixture's constructor, so this content folder replaces the project's before a
	// test builds anything. Raw is created empty: until WriteGameData is called there is no game
	// data.
	EntityDataTest()
	{
		std::filesystem::copy(VELMORA_SOURCE_DIR "/Content/Art", Temp.Path() + "/Art", std::filesystem::copy_options::recursive);
		std::filesystem::create_directories(Temp.Path() + "/Raw");
		FPaths::SetProjectContentDir(FString(Temp.Path().c_str()));
	}

	// The stream is a temporary and closes at the end of the statement, so the file is complete
	// before the next line of the test.
	void WriteGameData(const char* Json) { std::ofstream(Temp.Path() + "/Raw/game.json", std::ios::binary) << Json; }
};

TEST_F(EntityDataTest, MissingGameDataIsTriedAgainOnlyInALaterFrame)
{
	ASkarvelEntityActor* First = Spawn();
	First->UpdateState(TEXT("enemies"), Enemy(TEXT("ghoul")), FVector::ZeroVector);
	EXPECT_TEXT_EQ(MeshName(First), TEXT("Orc"));
	EXPECT_NEAR(BodyHeight(First), 156.4, 1e-3);

	// The data now exists, but the failed attempt was made in this same frame, so SameFrame still
	// gets the fallback.
	WriteGameData(R"({"enemies": {"ghoul": {"model": "GreenBlob", "scale": 0.5}}})");
	ASkarvelEntityActor* SameFrame = Spawn();
	SameFrame->UpdateState(TEXT("enemies"), Enemy(TEXT("ghoul")), FVector::ZeroVector);
	EXPECT_TEXT_EQ(MeshName(SameFrame), TEXT("Orc"));

	// Advancing the world begins a new frame, which allows the file to be read again.
	Step(0.016f);
	ASkarvelEntityActor* NextFrame = Spawn();
	NextFrame->UpdateState(TEXT("enemies"), Enemy(TEXT("ghoul")), FVector::ZeroVector);
	EXPECT_TEXT_EQ(MeshName(NextFrame), TEXT("Green_Blob"));
	EXPECT_NEAR(BodyHeight(NextFrame), 115.0, 1e-3);
	ExpectClips(NextFrame, TEXT("Idle"), TEXT("Walk"), TEXT("Bite_Front"));
	const TArray<USkeletalMeshComponent*> Meshes = SkeletalMeshes(NextFrame);
	ASSERT_EQ(Meshes.Num(), 2);
	EXPECT_TEXT_EQ(Meshes[1]->GetSkeletalMeshAsset()->GetName(), TEXT("Green_Blob_001"));
}

TEST_F(EntityDataTest, MissingCharacterMeshShowsASphereOnce)
{
	WriteGameData(R"({"enemies": {"ghoul": {"model": "Nowhere"}}})");
	ASkarvelEntityActor* Actor = Spawn();
	Actor->UpdateState(TEXT("enemies"), Enemy(TEXT("ghoul")), FVector::ZeroVector);
	// Group and type are unchanged, so the missing mesh must be neither searched for nor reported
	// a second time.
	Actor->UpdateState(TEXT("enemies"), Enemy(TEXT("ghoul")), FVector(10, 0, 0));
	ExpectLines(TEXT("SKARVEL_CHARACTER_MODEL_MISSING"), {TEXT("SKARVEL_CHARACTER_MODEL_MISSING kind=ghoul")});
	EXPECT_EQ(Actor->GetBody(), nullptr);
	const TArray<UStaticMeshComponent*> Meshes = StaticMeshes(Actor);
	ASSERT_EQ(Meshes.Num(), 1);
	EXPECT_TEXT_EQ(Meshes[0]->GetStaticMesh()->GetName(), TEXT("Sphere"));
	EXPECT_NEAR(ShownHeight(Meshes[0]), 65.0, 1e-3);
}

TEST_F(EntityDataTest, GeneratedModelFromTheFixedFolderTakesTheDataClips)
{
	// No catalogue here: the fixed folder under /Game/Art/Meshy/ serves.
	WriteGameData(R"({"enemies": {"imp": {"meshy_model": "Goblin", "meshy_idle": "Idle", "meshy_attack": "Attack",
		"meshy_height": 90}}})");
	// The data names no movement clip, so MoveClip stays empty and is not filled with Run. The
	// height of 90 is taken directly as centimetres, unlike scale, which is a factor.
	ASkarvelEntityActor* Actor = Spawn();
	Actor->UpdateState(TEXT("enemies"), Enemy(TEXT("imp")), FVector::ZeroVector);
	EXPECT_TEXT_EQ(MeshName(Actor), TEXT("Goblin"));
	EXPECT_NEAR(BodyHeight(Actor), 90.0, 1e-3);
	EXPECT_TEXT_EQ(Actor->AnimationPrefix, TEXT("/Game/Art/Meshy/Goblin/"));
	ExpectClips(Actor, TEXT("Idle"), TEXT(""), TEXT("Attack"));
}
} // namespace
