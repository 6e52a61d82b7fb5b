/*
 * Loads the project's own art by object path and checks that the meshes, clips, weapon grips and
 * landscape material exist and fit together. The fixture points the asset loader at the project's
 * content before a test and back at the fixture art after it. Helpers build an object path, load
 * the mesh behind it and hand it back, so that the clips can then be compared with that mesh's
 * skeleton. The loading helpers print the path they asked for when they fail, because the tests
 * walk long lists of names.
 */
#include "AssetTestSupport.h"

#include "Core/Log.h"
#include "Engine/Assets/AnimSequence.h"
#include "Engine/Assets/AssetLoader.h"
#include "Engine/Assets/MaterialInterface.h"
#include "Engine/Assets/SkeletalMesh.h"
#include "Engine/Assets/StaticMesh.h"
#include "ExactText.h"

// The repository's art manifest holds the assets at the paths the world
// actors build, with the bones, sockets and clips they rely on.

namespace
{
class AssetManifestTest : public ::testing::Test
{
protected:
	void SetUp() override { UseProjectContent(); }
	// The content folder is set through a static call and outlasts the test object, so a later
	// test that sets no folder of its own would otherwise read the project's art.
	void TearDown() override { UseFixtureContent(); }
};

// Folder must end in a slash, as nothing is put between it and the name: "/Game/Art/Meshy/Goblin/"
// and "Goblin" give "/Game/Art/Meshy/Goblin/Goblin.Goblin".
FString ObjectPath(const FString& Folder, const FString& Name)
{
	return Folder + Name + TEXT(".") + Name;
}

// A mesh that does not load is recorded as a failure and returned as null while the test goes on,
// so callers must check before they dereference it.
USkeletalMesh* ExpectSkeletalMesh(const FString& Path)
{
	USkeletalMesh* Mesh = LoadObject<USkeletalMesh>(nullptr, *Path);
	EXPECT_NE(Mesh, nullptr) << Path.ToUtf8();
	if (Mesh)
	{
		// The box extent is half the size, so a value above 0 means the mesh has some height.
		EXPECT_GT(Mesh->GetBounds().BoxExtent.Z, 0) << Path.ToUtf8();
	}
	return Mesh;
}

// Each clip of the list, at Prefix + clip, plays on the mesh.
void ExpectClips(const USkeletalMesh* Mesh, const FString& Prefix, std::initializer_list<const TCHAR*> Clips)
{
	for (const TCHAR* Clip : Clips)
	{
		// As the clip player builds it: the name is what follows the last "/".
		const FString Path = Prefix + Clip + TEXT(".") + FPaths::GetCleanFilename(Prefix + Clip);
		const UAnimSequence* Sequence = LoadObject<UAnimSequence>(nullptr, *Path);
		// ASSERT returns from this helper alone: the clips after a missing one go unchecked, but
		// the calling test carries on.
		ASSERT_NE(Sequence, nullptr) << Path.ToUtf8();
		EXPECT_GT(Sequence->GetPlayLength(), 0) << Path.ToUtf8();
		// With a null mesh the clips are still checked for presence and length; there is just no
		// skeleton to compare.
		if (Mesh)
		{
			EXPECT_EQ(Sequence->GetSkeleton(), Mesh->GetSkeleton()) << Path.ToUtf8();
		}
	}
}

// Mesh must not be null. A bone of the name counts as much as a socket.
bool HasSocketOrBone(const USkeletalMesh* Mesh, const TCHAR* Name)
{
	return Mesh->FindSocket(Name) || Mesh->GetRefSkeleton().FindBoneIndex(Name) != INDEX_NONE;
}

// A clip that does not load counts as 0 long, so a minimum-length check fails instead of following
// a null pointer.
float ClipLength(const FString& Path)
{
	const UAnimSequence* Sequence = LoadObject<UAnimSequence>(nullptr, *Path);
	return Sequence ? Sequence->GetPlayLength() : 0.f;
}
} // namespace

TEST_F(AssetManifestTest, TheManifestReadsWithoutComplaint)
{
	// Reading another folder first makes the next load read this one again.
	UseFixtureContent();
	LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Art/Props/X.X"));
	// The capture starts after the fixture load, so log lines from that folder do not count
	// against the project's manifest.
	FLogCapture Capture;
	UseProjectContent();
	ASSERT_NE(LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Art/Props/Barrel/Barrel.Barrel")), nullptr);
	for (const FString& Line : Capture.Lines()) ADD_FAILURE() << Line.ToUtf8();
}

TEST_F(AssetManifestTest, HeroBodiesAndTheirClips)
{
	const struct
	{
		const TCHAR* Model;
		const TCHAR* Mesh;
		const TCHAR* Attack;
	} Classic[] = {{TEXT("Wizard"), TEXT("Wizard_001"), TEXT("Spell1")},
		{TEXT("Warrior"), TEXT("Warrior_Body"), TEXT("Sword_Attack")}, {TEXT("Ranger"), TEXT("Ranger"), TEXT("Bow_Shoot")}};
	for (const auto& Hero : Classic)
	{
		const FString Folder
			= FString(TEXT("/Game/Art/Heroes/")) + Hero.Model + TEXT("/") + Hero.Model + TEXT("/SkeletalMeshes/");
		const USkeletalMesh* Body = ExpectSkeletalMesh(ObjectPath(Folder, Hero.Mesh));
		// The model's name is part of the clip's name here: the wizard has "WizardIdle.WizardIdle"
		// beside the mesh "Wizard_001.Wizard_001".
		ExpectClips(Body, Folder + Hero.Model, {TEXT("Idle"), TEXT("Run"), Hero.Attack});
	}
	for (const TCHAR* Rig : {TEXT("WarriorPlayer"), TEXT("ElfRanger"), TEXT("HumanMage"), TEXT("Goblin")})
	{
		const FString Folder = FString(TEXT("/Game/Art/Meshy/")) + Rig + TEXT("/");
		const USkeletalMesh* Body = ExpectSkeletalMesh(ObjectPath(Folder, Rig));
		// The lines below dereference the body, so a missing rig ends the whole test, unlike in
		// the loop above.
		ASSERT_NE(Body, nullptr);
		EXPECT_TEXT_EQ(Body->GetName(), FString(Rig));
		EXPECT_TRUE(HasSocketOrBone(Body, TEXT("RightHand"))) << FString(Rig).ToUtf8();
		EXPECT_TRUE(HasSocketOrBone(Body, TEXT("LeftHand"))) << FString(Rig).ToUtf8();
		// The prefix is the folder alone, slash included, so these clips carry no model name:
		// "Idle.Idle".
		ExpectClips(Body, Folder, {TEXT("Idle"), TEXT("Run"), TEXT("Attack")});
	}
	const FString Warrior = TEXT("/Game/Art/Meshy/WarriorPlayer/");
	ExpectClips(LoadObject<USkeletalMesh>(nullptr, *ObjectPath(Warrior, TEXT("WarriorPlayer"))), Warrior,
		{TEXT("Idle"), TEXT("Walk"), TEXT("Run"), TEXT("Attack"), TEXT("HeavyAttack"), TEXT("Dodge"), TEXT("Jump"),
			TEXT("Skill")});
	// The attack windows start this far into the clips and show this much of them.
	EXPECT_GE(ClipLength(ObjectPath(Warrior, TEXT("Attack"))), 0.75f + 0.8f);
	// The sums are 1.55 seconds for the warrior and 4.4 for the ranger.
	EXPECT_GE(ClipLength(ObjectPath(TEXT("/Game/Art/Meshy/ElfRanger/"), TEXT("Attack"))), 2.4f + 2.0f);
}

TEST_F(AssetManifestTest, EnemiesWithTheirClipsAndWeapons)
{
	const struct
	{
		const TCHAR* Model;
		const TCHAR* Mesh;
		// The list does not own its elements: their array lives as long as this table, so a copy
		// must not outlast the test.
		std::initializer_list<const TCHAR*> Clips;
		const TCHAR* Weapon;
	} Enemies[] = {
		{TEXT("Orc"), TEXT("Orc"), {TEXT("Idle"), TEXT("Run"), TEXT("Punch")}, TEXT("Orc_Weapon")},
		{TEXT("Orc_Skull"), TEXT("Orc_Skull"), {TEXT("Idle"), TEXT("Run"), TEXT("Punch")}, TEXT("Orc_Weapon")},
		{TEXT("Demon"), TEXT("Demon"), {TEXT("Idle"), TEXT("Run"), TEXT("Punch")}, TEXT("Trident")},
		{TEXT("GreenBlob"), TEXT("Green_Blob"), {TEXT("Idle"), TEXT("Walk"), TEXT("Bite_Front")}, TEXT("Green_Blob_001")},
		{TEXT("Mushnub"), TEXT("Mushnub"), {TEXT("Idle"), TEXT("Walk"), TEXT("Bite_Front")}, nullptr},
	};
	for (const auto& Enemy : Enemies)
	{
		const FString Folder
			= FString(TEXT("/Game/Art/Enemies/")) + Enemy.Model + TEXT("/") + Enemy.Model + TEXT("/SkeletalMeshes/");
		const USkeletalMesh* Body = ExpectSkeletalMesh(ObjectPath(Folder, Enemy.Mesh));
		// The clip prefix uses the model's name, not the mesh's: the blob's mesh is "Green_Blob"
		// but its clip is "GreenBlobWalk".
		ExpectClips(Body, Folder + Enemy.Model, Enemy.Clips);
		// A weapon mesh lies in its owner's folder, so both orcs need their own "Orc_Weapon"; null
		// means there is none to look for.
		if (Enemy.Weapon) ExpectSkeletalMesh(ObjectPath(Folder, Enemy.Weapon));
	}
	for (const TCHAR* Flyer : {TEXT("Goleling"), TEXT("Goleling_Evolved"), TEXT("Ghost"), TEXT("Ghost_Skull"), TEXT("Armabee"),
			 TEXT("Dragon_Evolved"), TEXT("Tribal"), TEXT("Glub_Evolved")})
	{
		const FString Folder = FString(TEXT("/Game/Art/Enemies/")) + Flyer + TEXT("/") + Flyer + TEXT("/SkeletalMeshes/");
		const USkeletalMesh* Body = ExpectSkeletalMesh(ObjectPath(Folder, Flyer));
		ExpectClips(Body, Folder + Flyer, {TEXT("Flying_Idle"), TEXT("Fast_Flying"), TEXT("Headbutt")});
	}
}

TEST_F(AssetManifestTest, WeaponsHaveGripsForBothHands)
{
	TArray<FString> Paths;
	for (const TCHAR* Class : {TEXT("Warrior"), TEXT("Wizard"), TEXT("Ranger")})
	{
		const FString Name = FString(Class) + TEXT("Weapon");
		Paths.Add(ObjectPath(FString(TEXT("/Game/Art/Equipment/")) + Class + TEXT("/") + Name + TEXT("/SkeletalMeshes/"), Name));
	}
	// The folder keeps the kind's letter case as received; the name starts in upper case.
	for (const TCHAR* Kind :
		{TEXT("mace"), TEXT("Mace"), TEXT("spear"), TEXT("greatsword"), TEXT("axe"), TEXT("wand"), TEXT("focus"), TEXT("shield")})
	{
		const FString Received(Kind);
		// "mace" becomes "M" + "ace" + "Weapon", so "mace" and "Mace" share the name "MaceWeapon"
		// but look in two different folders.
		const FString Name = Received.Left(1).ToUpper() + Received.RightChop(1) + TEXT("Weapon");
		Paths.Add(ObjectPath(
			FString(TEXT("/Game/Art/Equipment/Variants/")) + Received + TEXT("/") + Name + TEXT("/SkeletalMeshes/"), Name));
	}
	for (const FString& Path : Paths)
	{
		const USkeletalMesh* Weapon = ExpectSkeletalMesh(Path);
		if (!Weapon) continue;
		// Either name will do for a hand, but both hands need one.
		EXPECT_TRUE(HasSocketOrBone(Weapon, TEXT("Weapon_R")) || HasSocketOrBone(Weapon, TEXT("Fist_R"))) << Path.ToUtf8();
		EXPECT_TRUE(HasSocketOrBone(Weapon, TEXT("Weapon_L")) || HasSocketOrBone(Weapon, TEXT("Fist_L"))) << Path.ToUtf8();
	}
}

TEST_F(AssetManifestTest, PropsAndTheLandscapeMaterial)
{
	for (const TCHAR* Path : {TEXT("/Game/Art/Props/Barrel/Barrel.Barrel"), TEXT("/Game/Art/Props/Chest/Chest_Base.Chest_Base"),
			 TEXT("/Game/Art/Props/Chest/Chest_Top.Chest_Top"), TEXT("/Game/Art/Props/Arch/Arch_Gothic.Arch_Gothic")})
	{
		const UStaticMesh* Prop = LoadObject<UStaticMesh>(nullptr, Path);
		// Ending the test here also guards the chest lines below, which dereference both meshes
		// without a check.
		ASSERT_NE(Prop, nullptr) << FString(Path).ToUtf8();
		EXPECT_GT(Prop->GetBounds().BoxExtent.Z, 0);
	}
	// The lid is modelled in place, on top of the base.
	const FBox Base = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Art/Props/Chest/Chest_Base.Chest_Base"))->GetBoundingBox();
	const FBox Lid = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Art/Props/Chest/Chest_Top.Chest_Top"))->GetBoundingBox();
	EXPECT_GE(Lid.Min.Z, Base.Max.Z);
	EXPECT_NE(LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/Art/M_Landscape.M_Landscape")), nullptr);
}
