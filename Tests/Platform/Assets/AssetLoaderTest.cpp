/*
 * Checks how asset paths become loaded objects, using a small fixture content folder whose
 * manifest holds good and deliberately broken entries. The tests ask for objects by path and
 * class, then compare pointers, described values and captured log lines. The content folder and
 * the verbose switch are shared by all tests here, so the fixture sets them around each one. The
 * manifest is reported on when it is first read, which is why the log tests take care when their
 * capture begins.
 */
#include "AssetTestSupport.h"

#include "Core/Log.h"
#include "Engine/Assets/AnimSequence.h"
#include "Engine/Assets/AssetLoader.h"
#include "Engine/Assets/Material.h"
#include "Engine/Assets/SkeletalMesh.h"
#include "Engine/Assets/StaticMesh.h"
#include "ExactText.h"

namespace
{
class AssetLoaderTest : public ::testing::Test
{
protected:
	// Selects the fixture folder before each test, whatever folder an earlier test used last.
	void SetUp() override { UseFixtureContent(); }
	// The switch is static, so verbose output turned on by one test would otherwise carry over
	// into the next.
	void TearDown() override { FLog::SetVerboseEnabled(false); }
};

// Lower verbosity values are graver, so "at or above" is a less-or-equal comparison: asking for
// Display counts Display lines and everything more serious.
int32 CountAtOrAbove(const FLogCapture& Capture, ELogVerbosity Verbosity)
{
	int32 Count = 0;
	for (const FLogRecord& Record : Capture.Records()) Count += Record.Verbosity <= Verbosity ? 1 : 0;
	return Count;
}
} // namespace

TEST_F(AssetLoaderTest, PathsResolveIgnoringCase)
{
	UStaticMesh* Mesh = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Art/Props/X.X"));
	ASSERT_NE(Mesh, nullptr);
	EXPECT_TEXT_EQ(Mesh->GetName(), FString(TEXT("X")));
	// Comparing pointers shows that the other spelling yields the very same object, not a second
	// copy with equal contents.
	EXPECT_EQ(LoadObject<UStaticMesh>(nullptr, TEXT("/game/art/props/x.X")), Mesh);
	// Here the object name after the dot differs in case too, not just the folders.
	EXPECT_EQ(LoadObject<UStaticMesh>(nullptr, TEXT("/GAME/ART/PROPS/X.x")), Mesh);
	// Another letter case of a listed path is the same path: the first entry wins.
	ExpectNear(FVector(10, 20, 30), Mesh->GetBounds().BoxExtent);
	EXPECT_EQ(LoadObject<UStaticMesh>(nullptr, TEXT("/engine/basicshapes/cube.cube")),
		LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
}

TEST_F(AssetLoaderTest, PathsThatLeaveTheContentOrAreNoObjectPathsLoadNothing)
{
	// Several of these would lead to the existing X mesh if the path were tidied up first, so a
	// null result shows that the form itself is refused. The list covers dot segments, doubled and
	// reversed slashes, paths outside the known roots, and missing, empty or nested object names.
	const TCHAR* const Refused[] = {
		TEXT("/Game/Art/../Art/Props/X.X"),
		TEXT("../Game/Art/Props/X.X"),
		TEXT("/Game/Art/Props/../../../etc/passwd.passwd"),
		TEXT("/Game/Art/./Props/X.X"),
		TEXT("/Game//Art/Props/X.X"),
		TEXT("/Game\\Art\\Props\\X.X"),
		TEXT("C:/Game/Art/Props/X.X"),
		TEXT("/home/velmora/Content/Art/Props/X.X"),
		TEXT("/etc/passwd.passwd"),
		TEXT("Game/Art/Props/X.X"),
		TEXT("/Game/Art/Props/X"),
		TEXT("/Game/Art/Props/X."),
		TEXT("/Game/Art/Props/X.X:Inner"),
		TEXT("/Game/Art/Props/X.X\n"),
		TEXT(""),
	};
	for (const TCHAR* Path : Refused)
	{
		EXPECT_EQ(StaticLoadObject(UStaticMesh::StaticClass(), nullptr, Path), nullptr) << FString(Path).ToUtf8();
	}
	EXPECT_EQ(StaticLoadObject(UStaticMesh::StaticClass(), nullptr, nullptr), nullptr);
}

TEST_F(AssetLoaderTest, AMissingAssetIsNullWithAtMostAVerboseLine)
{
	// The fixture's own reports come with its first reading.
	LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Art/Props/X.X"));
	// Verbose lines are switched on and the capture opened only after the load above, so the
	// fixture's own reports stay out of the counts.
	FLog::SetVerboseEnabled(true);
	FLogCapture Capture;
	EXPECT_EQ(LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Art/Props/Missing.Missing")), nullptr);
	EXPECT_EQ(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Pyramid.Pyramid")), nullptr);
	// Of another class than asked for.
	EXPECT_EQ(LoadObject<USkeletalMesh>(nullptr, TEXT("/Game/Art/Props/X.X")), nullptr);
	// Nothing as serious as Display may appear for any of the three failed loads, the wrong class
	// included.
	EXPECT_EQ(CountAtOrAbove(Capture, ELogVerbosity::Display), 0);
	// Exactly one line for the one request; the class is named without its U prefix.
	EXPECT_EQ(Capture.Count(TEXT("VELMORA_ASSET_MISSING path=/Game/Art/Props/Missing.Missing class=StaticMesh")), 1);
}

TEST_F(AssetLoaderTest, BrokenManifestEntriesAreLeftOutAndTheRestLoads)
{
	// The capture must be open before the folders are switched, since the reports checked below
	// are written during the second reading of the fixture.
	FLogCapture Capture;
	// Reading another folder and coming back reads the fixture again, with its reports.
	UseProjectContent();
	// Only makes the loader read the project folder; whether the barrel loads is not checked.
	LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Art/Props/Barrel/Barrel.Barrel"));
	UseFixtureContent();
	// Triggers the new reading and shows that a sound entry loads beside the broken ones.
	EXPECT_NE(LoadObject<USkeletalMesh>(nullptr, TEXT("/Game/Art/Test/Arm.Arm")), nullptr);

	// The checks match parts of log lines: the file that could not be read, then each rejected
	// entry with its reason.
	EXPECT_TRUE(Capture.Contains(TEXT("VELMORA_ART_MANIFEST_UNREADABLE file=Unreadable.json")));
	EXPECT_TRUE(Capture.Contains(TEXT("entry=/Game/Art/Rigs/TwoRoots.TwoRoots reason=bone_parent")));
	EXPECT_TRUE(Capture.Contains(TEXT("entry=/Game/Art/Test/Inverted.Inverted reason=bounds")));
	EXPECT_TRUE(Capture.Contains(TEXT("entry=/Engine/BasicShapes/Cube.Cube reason=path")));
	// The lower-case spelling counts as a repeat of the X mesh, which fits the rule that letter
	// case does not tell paths apart.
	EXPECT_TRUE(Capture.Contains(TEXT("entry=/game/art/props/x.x reason=duplicate")));
	EXPECT_TRUE(Capture.Contains(TEXT("entry=/Game/Art/Test/ArmForever reason=clip")));
	// Being reported is not enough: the rejected entries must not be loadable either.
	EXPECT_EQ(LoadObject<USkeleton>(nullptr, TEXT("/Game/Art/Rigs/TwoRoots.TwoRoots")), nullptr);
	EXPECT_EQ(LoadObject<UAnimSequence>(nullptr, TEXT("/Game/Art/Test/ArmForever.ArmForever")), nullptr);
	// The manifest cannot replace an engine asset.
	ExpectNear(FVector(50), LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube"))->GetBounds().BoxExtent);

	// A mesh without its skeleton, or one that names itself as skeleton, does not load, and is reported once.
	EXPECT_EQ(LoadObject<USkeletalMesh>(nullptr, TEXT("/Game/Art/Test/Orphan.Orphan")), nullptr);
	// Asked a second time to show that the failure repeats while its report does not.
	EXPECT_EQ(LoadObject<USkeletalMesh>(nullptr, TEXT("/Game/Art/Test/Orphan.Orphan")), nullptr);
	EXPECT_EQ(Capture.Count(TEXT("path=/Game/Art/Test/Orphan.Orphan reason=skeleton")), 1);
	EXPECT_EQ(LoadObject<USkeletalMesh>(nullptr, TEXT("/Game/Art/Test/Itself.Itself")), nullptr);
}

TEST_F(AssetLoaderTest, ManifestAssetsCarryTheirDescription)
{
	UStaticMesh* Prop = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Art/Props/X.X"));
	ASSERT_NE(Prop, nullptr);
	ExpectNear(FVector(0, 0, 10), Prop->GetBounds().Origin);
	// Origin minus extent: (0, 0, 10) less (10, 20, 30) gives (-10, -20, -20).
	ExpectNear(FVector(-10, -20, -20), Prop->GetBoundingBox().Min);
	EXPECT_EQ(Prop->GetMaterials().Num(), 2);

	USkeletalMesh* Arm = LoadObject<USkeletalMesh>(nullptr, TEXT("/Game/Art/Test/Arm.Arm"));
	ASSERT_NE(Arm, nullptr);
	// The mesh and a direct load must share one skeleton object, since the clip below is matched
	// to the mesh by the same pointer.
	EXPECT_EQ(Arm->GetSkeleton(), LoadObject<USkeleton>(nullptr, TEXT("/Game/Art/Rigs/Arm.Arm")));
	const FReferenceSkeleton& Bones = Arm->GetRefSkeleton();
	ASSERT_EQ(Bones.GetNum(), 3);
	// Bones are looked up by name, so the test does not depend on their order in the skeleton.
	EXPECT_EQ(Bones.GetParentIndex(Bones.FindBoneIndex(TEXT("Tip"))), Bones.FindBoneIndex(TEXT("Hand")));
	// The tip sits 10 cm along the hand, which is turned by 90 degrees of yaw.
	ExpectNear(FVector(0, 10, 100), Bones.GetComponentSpaceTransform(Bones.FindBoneIndex(TEXT("Tip"))).GetLocation());
	// The socket is found as "grip" here and as "Grip" below, so its name ignores case as well.
	ASSERT_NE(Arm->FindSocket(TEXT("grip")), nullptr);
	EXPECT_TEXT_EQ(Arm->FindSocket(TEXT("Grip"))->BoneName, FName(TEXT("Hand")));
	// A socket on a bone the skeleton lacks is left out.
	EXPECT_EQ(Arm->FindSocket(TEXT("Nowhere")), nullptr);

	UAnimSequence* Wave = LoadObject<UAnimSequence>(nullptr, TEXT("/Game/Art/Test/ArmWave.ArmWave"));
	ASSERT_NE(Wave, nullptr);
	EXPECT_FLOAT_EQ(Wave->GetPlayLength(), 2.0f);
	EXPECT_EQ(Wave->GetSkeleton(), Arm->GetSkeleton());
	// Asking by the base class returns the object already loaded as a sequence.
	EXPECT_EQ(LoadObject<UAnimationAsset>(nullptr, TEXT("/Game/Art/Test/ArmWave.ArmWave")), Wave);
}

TEST_F(AssetLoaderTest, TheEngineShapesAndTheirMaterialAreBuiltIn)
{
	UMaterialInterface* Material
		= LoadObject<UMaterialInterface>(nullptr, TEXT("/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial"));
	ASSERT_NE(Material, nullptr);
	EXPECT_TRUE(Material->IsA<UMaterial>());
	FLinearColor Color;
	// Only the presence of the parameter is checked, not its value.
	EXPECT_TRUE(Material->GetVectorParameterValue(TEXT("Color"), Color));

	// Extents are half sizes: 50 means 100 cm across, and the torus with 15 is 30 cm high.
	const struct
	{
		const TCHAR* Path;
		FVector Extent;
	} Shapes[] = {
		{TEXT("/Engine/BasicShapes/Cube.Cube"), FVector(50)},
		{TEXT("/Engine/BasicShapes/Sphere.Sphere"), FVector(50)},
		{TEXT("/Engine/BasicShapes/Cylinder.Cylinder"), FVector(50)},
		{TEXT("/Engine/BasicShapes/Cone.Cone"), FVector(50)},
		{TEXT("/Engine/BasicShapes/Torus.Torus"), FVector(50, 50, 15)},
	};
	for (const auto& Shape : Shapes)
	{
		const UStaticMesh* Mesh = LoadObject<UStaticMesh>(nullptr, Shape.Path);
		ASSERT_NE(Mesh, nullptr) << FString(Shape.Path).ToUtf8();
		// Centred on the origin, 100 cm across.
		ExpectNear(FVector::ZeroVector, Mesh->GetBounds().Origin);
		ExpectNear(Shape.Extent, Mesh->GetBounds().BoxExtent);
		ASSERT_EQ(Mesh->GetMaterials().Num(), 1);
		// All the shapes share the one material object loaded above.
		EXPECT_EQ(Mesh->GetMaterial(0), Material);
	}
	// The radius is the sphere's own 50, not the half diagonal of its box, which would be about
	// 86.6.
	EXPECT_DOUBLE_EQ(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Sphere.Sphere"))->GetBounds().SphereRadius, 50);
}
