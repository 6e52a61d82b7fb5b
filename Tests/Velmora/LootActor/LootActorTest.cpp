// The loot actor: its entry, its flight, its model chosen by kind and its
// ring, in a playing world with the project's content.

#include "SkarvelLootActor.h"

#include "Core/Misc/Paths.h"
#include "Engine/Assets/AssetLoader.h"
#include "Engine/Assets/SkeletalMesh.h"
#include "Engine/Assets/StaticMesh.h"
#include "Engine/Components/ProceduralMeshComponent.h"
#include "Engine/Components/SkeletalMeshComponent.h"
#include "Engine/Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Entries must be well-formed JSON, as the result of the read is not checked here.
TSharedPtr<FJsonObject> Parse(const FString& Text)
{
	TSharedPtr<FJsonObject> Object;
	FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object);
	return Object;
}

// Collects the actor's components of one type. The tests use the count to tell which kind of model
// was built and that it was built once.
template <typename T>
TArray<T*> Parts(AActor* Actor)
{
	TArray<T*> Found;
	Actor->GetComponents(Found);
	return Found;
}

class LootActorTest : public ::testing::Test
{
protected:
	UWorld* World = nullptr;

	// The content folder is set before the world starts, so that meshes named by their /Game path
	// can be loaded. GoogleTest builds a new fixture for each test, so no drop carries over into
	// the next one.
	LootActorTest()
	{
		FPaths::SetProjectContentDir(FString(VELMORA_CONTENT_DIR));
		World = UWorld::CreateWorld();
		World->BeginPlay();
	}
	// The world goes first, while its content folder is still valid; the folder is process-wide
	// and would otherwise stay set for later tests.
	~LootActorTest() override
	{
		World->DestroyWorld();
		FPaths::SetProjectContentDir(FString());
	}

	// Spawns a drop and gives it its first entry. Later entries go to the same actor through
	// UpdateDrop, which is how the tests tell first-time defaults from kept values.
	ASkarvelLootActor* Drop(const FString& Entry)
	{
		ASkarvelLootActor* Actor = World->SpawnActor<ASkarvelLootActor>();
		Actor->UpdateDrop(Parse(Entry));
		return Actor;
	}
};
} // namespace

TEST(LootRarity, EveryRarityHasItsColourAndAnyOtherNameIsLightGrey)
{
	struct FCase
	{
		const TCHAR* Rarity;
		FLinearColor Color;
	};
	const FCase Cases[] = {
		{TEXT("magic"), FLinearColor(0.15f, 0.45f, 1.0f, 1.0f)},
		{TEXT("RARE"), FLinearColor(1.0f, 0.82f, 0.08f, 1.0f)},
		{TEXT("legendary"), FLinearColor(1.0f, 0.3f, 0.025f, 1.0f)},
		{TEXT("Epic"), FLinearColor(0.75f, 0.12f, 1.0f, 1.0f)},
		{TEXT("common"), FLinearColor(0.85f, 0.85f, 0.85f, 1.0f)},
		{TEXT(""), FLinearColor(0.85f, 0.85f, 0.85f, 1.0f)},
	};
	// "RARE" and "Epic" show that case does not matter; "common" and the empty name both take the
	// fallback grey.
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(ASkarvelLootActor::RarityColor(Case.Rarity), Case.Color) << FString(Case.Rarity).ToUtf8();
	}
}

TEST(LootFlight, TheArcPeaksAtHalfTheFlight)
{
	const FVector Start(0, 0, 65);
	const FVector End(100, 0, 18);
	// With 1.25 remaining and a flight of 0.5 the drop is halfway, which fits a flight from 1.5
	// down to 1.0 remaining. Halfway between heights 65 and 18 is 41.5, so the expected 181.5
	// means a lift of 140 at the peak.
	const FVector Peak = ASkarvelLootActor::FlightPosition(Start, End, 1.25f, 0.5f);
	EXPECT_NEAR(Peak.X, 50, 1e-4);
	EXPECT_NEAR(Peak.Z, 181.5, 1e-4);
	EXPECT_TRUE(ASkarvelLootActor::FlightPosition(Start, End, 9.f, 0.5f).Equals(Start, 1e-4)) << "waits before the flight";
	EXPECT_TRUE(ASkarvelLootActor::FlightPosition(Start, End, 0.5f, 0.f).Equals(End, 1e-4))
		<< "no flight time, no division by zero";
}

TEST_F(LootActorTest, EntryWithoutPosLandsBelowFromAndFlightTimeIsClamped)
{
	// The server's [2, 3] becomes X = -3 * 100 and Y = 2 * 100. With no "pos" the drop falls
	// straight down at that place, from height 65 to 18, and with 0.5 remaining it already lies at
	// the end.
	ASkarvelLootActor* Loot = Drop(TEXT(R"({"item": {"kind": "ring"}, "from": [2, 3], "remaining": 0.5})"));
	EXPECT_EQ(Loot->FlightEnd, FVector(-300, 200, 18));
	EXPECT_EQ(Loot->FlightStart, FVector(-300, 200, 65));
	EXPECT_FLOAT_EQ(Loot->FlightTime, 0.5f) << "a new drop without flight";
	EXPECT_EQ(Loot->GetActorLocation(), FVector(-300, 200, 18));

	// The flight time is cut to its upper bound of 2. The remaining time only ever goes down: of
	// the old 0.5 and the new 9 the smaller one stays.
	Loot->UpdateDrop(Parse(TEXT(R"({"item": {}, "from": [2, 3], "flight": 5, "remaining": 9})")));
	EXPECT_FLOAT_EQ(Loot->FlightTime, 2.f);
	EXPECT_FLOAT_EQ(Loot->Remaining, 0.5f) << "a larger remaining never raises it";
	// The lower bound of the flight time is 0.1, while a smaller remaining time is taken over as
	// it is.
	Loot->UpdateDrop(Parse(TEXT(R"({"item": {}, "from": [2, 3], "flight": 0.01, "remaining": 0.2})")));
	EXPECT_FLOAT_EQ(Loot->FlightTime, 0.1f);
	EXPECT_FLOAT_EQ(Loot->Remaining, 0.2f);
	// The default of 0.5 belongs to a new drop only; here the 0.1 from the entry before has to
	// survive.
	Loot->UpdateDrop(Parse(TEXT(R"({"item": {}, "from": [2, 3], "remaining": 0.1})")));
	EXPECT_FLOAT_EQ(Loot->FlightTime, 0.1f) << "without flight the last one stays";
}

TEST_F(LootActorTest, InvalidEntriesLeaveTheDropUnbuilt)
{
	ASkarvelLootActor* Loot = World->SpawnActor<ASkarvelLootActor>();
	// In turn: no item, a "from" with one number, no remaining time, a "pos" with one number, and
	// coordinates that are valid JSON but overflow to infinity once multiplied by 100. A broken
	// "pos" rejects the entry instead of falling back to "from".
	for (const TCHAR* Entry : {TEXT(R"({"from": [0, 0], "remaining": 1})"), TEXT(R"({"item": {}, "from": [0], "remaining": 1})"),
			 TEXT(R"({"item": {}, "from": [0, 0]})"), TEXT(R"({"item": {}, "from": [0, 0], "pos": [1], "remaining": 1})"),
			 TEXT(R"({"item": {}, "from": [1e308, 1e308], "remaining": 1})")})
	{
		Loot->UpdateDrop(Parse(Entry));
		EXPECT_FALSE(Loot->bBuilt) << FString(Entry).ToUtf8();
	}
	// A null entry must be tolerated too. The component check covers all six calls, since they
	// share this actor: a rejected entry may not leave half a model behind.
	Loot->UpdateDrop(nullptr);
	EXPECT_TRUE(Loot->GetInstanceComponents().IsEmpty());
}

TEST_F(LootActorTest, WeaponsUseTheirMeshScaledToFortyEightCentimetres)
{
	struct FCase
	{
		const TCHAR* Kind;
		const TCHAR* Mesh;
	};
	const FCase Cases[] = {
		{TEXT("greatsword"),
			TEXT("/Game/Art/Equipment/Variants/greatsword/GreatswordWeapon/SkeletalMeshes/GreatswordWeapon.GreatswordWeapon")},
		{TEXT("bow"), TEXT("/Game/Art/Equipment/Ranger/RangerWeapon/SkeletalMeshes/RangerWeapon.RangerWeapon")},
	};
	for (const FCase& Case : Cases)
	{
		ASkarvelLootActor* Loot
			= Drop(FString::Printf(TEXT(R"({"item": {"kind": "%s"}, "from": [0, 0], "remaining": 1})"), Case.Kind));
		const TArray<USkeletalMeshComponent*> Weapons = Parts<USkeletalMeshComponent>(Loot);
		ASSERT_EQ(Weapons.Num(), 1) << FString(Case.Kind).ToUtf8();
		EXPECT_TRUE(Parts<UStaticMeshComponent>(Loot).IsEmpty());
		ASSERT_NE(Weapons[0]->GetSkeletalMeshAsset(), nullptr);
		// Comparing pointers relies on a second load of the same path returning the same asset
		// object.
		EXPECT_EQ(Weapons[0]->GetSkeletalMeshAsset(), LoadObject<USkeletalMesh>(nullptr, Case.Mesh));
		const FBoxSphereBounds Bounds = Weapons[0]->GetSkeletalMeshAsset()->GetBounds();
		const FVector& E = Bounds.BoxExtent;
		// BoxExtent is half the size, hence the factor 2. A mesh with a largest extent of 60 is
		// 120 long and needs a scale of 0.4 to measure 48.
		const double Longest = 2 * FMath::Max(E.X, FMath::Max(E.Y, E.Z)) * Weapons[0]->GetRelativeScale3D().X;
		EXPECT_NEAR(Longest, 48, 1e-3) << FString(Case.Kind).ToUtf8();
		// The offset must cancel the scaled centre of the mesh, so that the weapon is centred
		// whatever its own origin is. A centre at Z 50 with a scale of 0.4 needs an offset of -20.
		EXPECT_TRUE((Weapons[0]->GetRelativeLocation() + Bounds.Origin * Weapons[0]->GetRelativeScale3D().X).IsNearlyZero(1e-3));
		EXPECT_EQ(Weapons[0]->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
	}
}

TEST_F(LootActorTest, OtherKindsShowACubeOrASkillConeInTheRarityColour)
{
	// An amulet has no weapon mesh, so it falls to the cube.
	ASkarvelLootActor* Ring = Drop(TEXT(R"({"item": {"kind": "amulet", "rarity": "epic"}, "from": [0, 0], "remaining": 1})"));
	const TArray<UStaticMeshComponent*> Shapes = Parts<UStaticMeshComponent>(Ring);
	ASSERT_EQ(Shapes.Num(), 1);
	EXPECT_EQ(Shapes[0]->GetStaticMesh(), LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
	EXPECT_EQ(Shapes[0]->GetRelativeScale3D(), FVector(0.32, 0.25, 0.12));
	EXPECT_FALSE(Shapes[0]->CastShadow);

	// The upper-case kind must still select the cone, so kinds are matched without regard to case.
	ASkarvelLootActor* Skill = Drop(TEXT(R"({"item": {"kind": "SKILL"}, "from": [0, 0], "remaining": 1})"));
	const TArray<UStaticMeshComponent*> Cones = Parts<UStaticMeshComponent>(Skill);
	ASSERT_EQ(Cones.Num(), 1);
	EXPECT_EQ(Cones[0]->GetStaticMesh(), LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cone.Cone")));
	EXPECT_EQ(Cones[0]->GetRelativeScale3D(), FVector(0.24, 0.24, 0.35));
}

TEST_F(LootActorTest, TheRarityRingIsThirtyTwoDoubleSidedQuads)
{
	ASkarvelLootActor* Loot = Drop(TEXT(R"({"item": {"kind": "amulet"}, "from": [0, 0], "remaining": 1})"));
	const TArray<UProceduralMeshComponent*> Rings = Parts<UProceduralMeshComponent>(Loot);
	ASSERT_EQ(Rings.Num(), 1);
	const FProcMeshSection* Section = Rings[0]->GetProcMeshSection(0);
	ASSERT_NE(Section, nullptr);
	// Four corners for each of 32 quads give 128. Each quad has four triangles, two for either
	// side, which makes 12 indices.
	ASSERT_EQ(Section->ProcVertexBuffer.Num(), 128);
	ASSERT_EQ(Section->ProcIndexBuffer.Num(), 32 * 12);
	EXPECT_FALSE(Section->bEnableCollision);
	for (int32 Corner = 0; Corner < 128; ++Corner)
	{
		const FVector& P = Section->ProcVertexBuffer[Corner].Position;
		// In each group of four, corners 0 and 1 lie on the inner radius and 2 and 3 on the outer
		// one, giving a flat band 4 wide.
		EXPECT_NEAR(P.Size(), Corner % 4 < 2 ? 30.0 : 34.0, 1e-9);
		EXPECT_EQ(P.Z, 0);
	}
	// The last six indices repeat the first two triangles with the opposite winding, (0, 2, 1)
	// against (0, 1, 2), so that the ring is visible from above and below despite back-face
	// culling.
	const uint32 First[] = {0, 2, 1, 0, 3, 2, 0, 1, 2, 0, 2, 3};
	for (int32 Index = 0; Index < 12; ++Index)
	{
		// Each index of the second quad is that of the first plus 4: entry 13 is 2 + 4 = 6.
		EXPECT_EQ(Section->ProcIndexBuffer[12 + Index], First[Index] + 4) << "the second quad starts at corner 4";
	}
	// The ring and the shape must share one material object, not merely two of the same colour.
	EXPECT_EQ(Rings[0]->GetMaterial(0), Parts<UStaticMeshComponent>(Loot)[0]->GetMaterial(0)) << "one rarity material";
}
