// The area-effect actor: what an entry builds, how the ring and colour age,
// and the colour-blind pattern, in a playing world with the engine's shapes.

#include "SkarvelAreaEffectActor.h"

#include "Core/Log.h"
#include "Core/Misc/Paths.h"
#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "Engine/Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"
#include "SkarvelSettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The result of Deserialize is dropped, so a malformed literal shows up only through the checks
// made on the built actor.
TSharedPtr<FJsonObject> Parse(const FString& Text)
{
	TSharedPtr<FJsonObject> Object;
	FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object);
	return Object;
}

// A helper that returns a value cannot use ASSERT, so a missing material or parameter is recorded
// as a failure and the default colour is returned. The null check comes first to keep the call
// from running on a null material.
FLinearColor ColorOf(const UMaterialInstanceDynamic* Material)
{
	FLinearColor Color;
	EXPECT_TRUE(Material && Material->GetVectorParameterValue(TEXT("Color"), Color));
	return Color;
}

class AreaEffectActorTest : public ::testing::Test
{
protected:
	FLogCapture Log;
	UWorld* World = nullptr;
	// Member initialisers run before the constructor body, so this copy holds the settings as they
	// were before SetPattern(false) changes them.
	const FSkarvelSettings Previous = FSkarvelSettings::Laufend();

	AreaEffectActorTest()
	{
		FPaths::SetProjectContentDir(FString(VELMORA_CONTENT_DIR));
		SetPattern(false);
		World = UWorld::CreateWorld();
		World->BeginPlay();
	}
	// The world goes first, while the settings and content path its actors were built with are
	// still in place. Both are process-wide, so they are put back for the tests that follow.
	~AreaEffectActorTest() override
	{
		World->DestroyWorld();
		FSkarvelSettings::SetzeLaufend(Previous);
		FPaths::SetProjectContentDir(FString());
	}

	// Changes one switch on a copy of the current settings and installs the copy, which leaves the
	// other settings alone.
	static void SetPattern(bool bOn)
	{
		FSkarvelSettings Settings = FSkarvelSettings::Laufend();
		Settings.bMusterOhneRotGruen = bOn;
		FSkarvelSettings::SetzeLaufend(Settings);
	}

	ASkarvelAreaEffectActor* Build(const FString& Entry)
	{
		ASkarvelAreaEffectActor* Actor = World->SpawnActor<ASkarvelAreaEffectActor>();
		Actor->Initialize(Parse(Entry), 0.f);
		return Actor;
	}
};
} // namespace

TEST_F(AreaEffectActorTest, LifeRemainingAndTotalFallBackInTurn)
{
	struct FCase
	{
		const TCHAR* Entry;
		float Remaining;
		float Total;
		float Share;
	};
	// Share is 1 - Remaining / Total, so 3 of 10 gives 0.7. A life of zero or less falls back to
	// "remaining" and then to a default for the kind: 1.2 for frost, 6 without a kind. A missing
	// or zero total takes the remaining life, a total below the life caps it (8 becomes 5), and
	// 0.001 is raised to 0.05.
	const FCase Cases[] = {
		{TEXT(R"({"pos": [0, 0], "kind": "fire", "life": 3, "total": 10})"), 3, 10, 0.7f},
		{TEXT(R"({"pos": [0, 0], "life": 0, "remaining": 2})"), 2, 2, 0},
		{TEXT(R"({"pos": [0, 0], "kind": "fire", "life": 8, "total": 5})"), 5, 5, 0},
		{TEXT(R"({"pos": [0, 0]})"), 6, 6, 0},
		{TEXT(R"({"pos": [0, 0], "kind": "frost"})"), 1.2f, 1.2f, 0},
		{TEXT(R"({"pos": [0, 0], "life": -1})"), 6, 6, 0},
		{TEXT(R"({"pos": [0, 0], "life": 0.001, "total": 0})"), 0.05f, 0.05f, 0},
	};
	for (const FCase& Case : Cases)
	{
		ASkarvelAreaEffectActor* Actor = Build(Case.Entry);
		ASSERT_EQ(Actor->Effects.Num(), 1) << FString(Case.Entry).ToUtf8();
		EXPECT_FLOAT_EQ(Actor->Effects[0].Remaining, Case.Remaining) << FString(Case.Entry).ToUtf8();
		EXPECT_FLOAT_EQ(Actor->Effects[0].Total, Case.Total) << FString(Case.Entry).ToUtf8();
		EXPECT_NEAR(Actor->AltersAnteil(), Case.Share, 1e-6) << FString(Case.Entry).ToUtf8();
		// The actor's own life span follows the remaining life, which is what lets it disappear
		// without outside help.
		EXPECT_NEAR(Actor->GetLifeSpan(), Case.Remaining, 1e-4);
	}
}

TEST_F(AreaEffectActorTest, UnusablePositionsBuildNothing)
{
	// The four entries fail for different reasons: a coordinate beyond 10000, three coordinates
	// instead of two, text in place of a number, and no position at all. The actor still exists
	// but stays empty.
	for (const TCHAR* Entry :
		{TEXT(R"({"pos": [10001, 0]})"), TEXT(R"({"pos": [1, 2, 3]})"), TEXT(R"({"pos": ["1", 2]})"), TEXT(R"({})")})
	{
		ASkarvelAreaEffectActor* Actor = Build(Entry);
		EXPECT_TRUE(Actor->Effects.IsEmpty()) << FString(Entry).ToUtf8();
		EXPECT_TRUE(Actor->GetInstanceComponents().IsEmpty());
		EXPECT_EQ(Actor->KoerperAnzahl(), 0);
		EXPECT_EQ(Actor->RingGroesse(), 0.f);
	}
	EXPECT_EQ(Build(TEXT(R"({"pos": [10000, -10000], "kind": ""})"))->Effects.Num(), 1) << "10000 m is still a place";
}

TEST_F(AreaEffectActorTest, AHazardIsADiscWithAnUprightRingAtItsPlace)
{
	ASkarvelAreaEffectActor* Actor = Build(TEXT(R"({"pos": [3, -2], "radius": 2.5, "life": 6})"));
	ASSERT_EQ(Actor->Effects.Num(), 1);
	const ASkarvelAreaEffectActor::FEffect& Effect = Actor->Effects[0];
	// The axes are swapped and one is negated: world X is -pos[1] * 100 and world Y is pos[0] *
	// 100, so [3, -2] lands at 200, 300. The anchor sits 6 units above the ground plane.
	EXPECT_EQ(Effect.Anchor->GetComponentLocation(), FVector(200, 300, 6));
	EXPECT_TRUE(Effect.Disc->GetRelativeScale3D().Equals(FVector(1.25, 1.25, 0.012), 1e-6));
	// One disc plus 18 ring segments.
	EXPECT_EQ(Actor->KoerperAnzahl(), 19);
	ASSERT_EQ(Effect.OuterRing.Num(), 18);
	// A segment covers three quarters of its share of the circumference, leaving gaps: 2 * pi *
	// 2.5 is about 15.71, a share of 18 is 0.873, and three quarters of that is 0.654.
	const double Length = 2 * UE_DOUBLE_PI * 2.5 / 18 * 0.75;
	EXPECT_TRUE(Effect.OuterRing[0]->GetRelativeLocation().Equals(FVector(2.5, 0, 0), 1e-6));
	EXPECT_TRUE(Effect.OuterRing[0]->GetRelativeRotation().Equals(FRotator(0, 90, 0), 1e-6));
	EXPECT_TRUE(Effect.OuterRing[0]->GetRelativeScale3D().Equals(FVector(Length, 14, 14), 1e-5));
	// Segments are 20 degrees apart, so index 3 sits at 60 degrees: 2.5 * cos 60 = 1.25 along X
	// and 2.5 * sin 60 along Z. Using Z instead of Y is what makes this ring stand upright.
	EXPECT_TRUE(Effect.OuterRing[3]->GetRelativeLocation().Equals(FVector(1.25, 0, 2.5 * std::sin(UE_DOUBLE_PI / 3)), 1e-6));
	EXPECT_TRUE(Effect.OuterRing[3]->GetRelativeRotation().Equals(FRotator(60, 90, 0), 1e-6));
	TArray<UStaticMeshComponent*> Meshes;
	Actor->GetComponents(Meshes);
	ASSERT_EQ(Meshes.Num(), 19);
	for (const UStaticMeshComponent* Mesh : Meshes)
	{
		// The parts share one material instance, so a single colour change reaches the disc and
		// the whole ring.
		EXPECT_EQ(Mesh->GetMaterial(0), Effect.Material);
		EXPECT_EQ(Mesh->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
		EXPECT_FALSE(Mesh->CastShadow);
	}
	EXPECT_EQ(ColorOf(Effect.Material), FLinearColor(1.0f, 0.28f, 0.03f, 0.55f));
}

TEST_F(AreaEffectActorTest, TheRingAndTheColourAgeWithTheLife)
{
	ASkarvelAreaEffectActor* Hazard = Build(TEXT(R"({"pos": [3, -2], "radius": 2.5, "life": 6})"));
	ASkarvelAreaEffectActor* Trace = Build(TEXT(R"({"pos": [0, 0], "kind": "poison", "radius": 2, "life": 2, "total": 2})"));
	// Until the first Tick the ring has the plain radius; the growth with age applies from then
	// on.
	EXPECT_FLOAT_EQ(Hazard->RingGroesse(), 2.5f);
	Hazard->Tick(1.f);
	Trace->Tick(1.f);
	// Both hazard sizes fit radius * (0.35 + 0.9 * share): after 1 of 6 seconds that is 2.5 * 0.5
	// = 1.25, after 5 of 6 it is 2.5 * 1.1 = 2.75.
	EXPECT_NEAR(Hazard->RingGroesse(), 1.25f, 1e-5);
	// A trace grows less than a hazard, from 0.75 to 1.25 times its radius; halfway through its
	// life the factor is exactly 1.
	EXPECT_NEAR(Trace->RingGroesse(), 2 * (0.75 + 0.5 * 0.5), 1e-5);
	Hazard->Tick(4.f);
	EXPECT_NEAR(Hazard->RingGroesse(), 2.75f, 1e-5);
	// Opacity rises from 0.55 towards 1 with the share: 0.55 + 0.45 * 5 / 6 = 0.925.
	EXPECT_NEAR(Hazard->Opacity, 0.925f, 1e-5);
	EXPECT_NEAR(Hazard->AltersAnteil(), 5.0 / 6, 1e-5);
	// This runs far past the end of the life, so the remaining time must stop at 0 and the opacity
	// at 1.
	Hazard->Tick(10.f);
	EXPECT_FLOAT_EQ(Hazard->Effects[0].Remaining, 0.f);
	EXPECT_FLOAT_EQ(Hazard->Opacity, 1.f);
	EXPECT_EQ(ColorOf(Hazard->Effects[0].Material).A, 1.f);
	EXPECT_EQ(Hazard->Effects[0].Anchor->GetComponentLocation(), FVector(200, 300, 6)) << "nothing else moves";
}

TEST_F(AreaEffectActorTest, ThePatternAddsAFlatRingAndForHazardsFiveSpheres)
{
	SetPattern(true);
	ASkarvelAreaEffectActor* Hazard = Build(TEXT(R"({"pos": [0, 0], "radius": 2, "life": 6})"));
	ASkarvelAreaEffectActor* Trace = Build(TEXT(R"({"pos": [0, 0], "kind": "fire", "radius": 2, "life": 6})"));
	// 42 is the disc, 18 upright segments, 18 flat ones and 5 spheres. The trace has no spheres
	// and comes to 37.
	EXPECT_EQ(Hazard->KoerperAnzahl(), 42);
	EXPECT_EQ(Trace->KoerperAnzahl(), 37);
	ASSERT_EQ(Hazard->Effects[0].Bodies.Num(), 5);
	// Five spheres stand 72 degrees apart, so index 1 is at 0.4 * pi. Their distance of 1.72 is
	// 0.86 of the radius 2.
	EXPECT_TRUE(Hazard->Effects[0].Bodies[1]->GetRelativeLocation().Equals(
		FVector(1.72 * std::cos(UE_DOUBLE_PI * 0.4), 1.72 * std::sin(UE_DOUBLE_PI * 0.4), 6), 1e-6));
	EXPECT_TRUE(Hazard->Effects[0].Bodies[1]->GetRelativeScale3D().Equals(FVector(0.16), 1e-6));
	// Index 9 of 18 lies at 180 degrees, hence X = -2. The flat ring runs in X and Y at a constant
	// height of 4.
	const USceneComponent* Flat = Hazard->Effects[0].InnerRing[9];
	EXPECT_TRUE(Flat->GetRelativeLocation().Equals(FVector(-2, 0, 4), 1e-6));
	EXPECT_TRUE(Flat->GetRelativeRotation().Equals(FRotator(0, 0, 180), 1e-6));
	EXPECT_TRUE(Flat->GetRelativeScale3D().Equals(FVector(2 * UE_DOUBLE_PI * 2 / 18 * 0.75, 10, 10), 1e-5));
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_AREA_MUSTER an=1 art= punkte=5 umriss=1 · #92")));
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_AREA_MUSTER an=1 art=fire punkte=0 umriss=1 · #92")));
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_AREA_MUSTER")), 2);

	// The same five seconds without the pattern bring the opacity to 0.925.
	Hazard->Tick(5.f);
	EXPECT_FLOAT_EQ(Hazard->Opacity, 0.55f) << "with the pattern the colour does not thicken";
	EXPECT_TRUE(Hazard->Effects[0].InnerRing[9]->GetRelativeLocation().Equals(FVector(-2, 0, 4), 1e-6))
		<< "the flat ring keeps its size";
}
