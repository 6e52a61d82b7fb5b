/*
 * Spawns a sun, a torch and a sky light in the test world and checks the component each one
 * brings. Colours, radius and capture count are set through that component and read back, while
 * its place and rotation must match those given at spawning.
 */
#include "AssetTestSupport.h"

#include "Engine/Components/DirectionalLight.h"
#include "Engine/Components/PointLight.h"
#include "Engine/Components/SkyLight.h"

namespace
{
class LightTest : public FAssetWorldTest
{
};

void ExpectColorNear(const FLinearColor& Expected, const FLinearColor& Actual, float Tolerance)
{
	EXPECT_NEAR(Expected.R, Actual.R, Tolerance);
	EXPECT_NEAR(Expected.G, Actual.G, Tolerance);
	EXPECT_NEAR(Expected.B, Actual.B, Tolerance);
	EXPECT_NEAR(Expected.A, Actual.A, Tolerance);
}
} // namespace

TEST_F(LightTest, SpawnedLightsCarryTheirComponentWhereTheyStand)
{
	ADirectionalLight* Sun = World->SpawnActor<ADirectionalLight>(FVector(0, 0, 800), FRotator(-48, -25, 0));
	ASSERT_NE(Sun, nullptr);
	UDirectionalLightComponent* Light = Sun->GetLightComponent();
	ASSERT_NE(Light, nullptr);
	EXPECT_EQ(Sun->GetRootComponent(), Light);
	EXPECT_TRUE(Light->GetComponentRotation().Equals(FRotator(-48, -25, 0), 1e-6));
	// The colour is kept in 8 bits: it reads back within a step of them.
	Light->SetLightColor(FLinearColor(1.0f, 0.82f, 0.63f), true);
	// The true asks for the sRGB curve, which makes an 8-bit step near 1 about 0.009 wide in
	// linear terms.
	ExpectColorNear(FLinearColor(1.0f, 0.82f, 0.63f), Light->GetLightColor(), 0.01f);
	// Without the curve 0.5 * 255 = 127.5, which must round up to 128.
	Light->SetLightColor(FLinearColor(0.5f, 0.5f, 0.5f), false);
	EXPECT_EQ(Light->LightColor, FColor(128, 128, 128));

	APointLight* Torch = World->SpawnActor<APointLight>(FVector(0, 0, 180), FRotator::ZeroRotator);
	ASSERT_NE(Torch, nullptr);
	Torch->GetLightComponent()->SetAttenuationRadius(700);
	EXPECT_FLOAT_EQ(Torch->GetLightComponent()->AttenuationRadius, 700);
	ExpectNear(FVector(0, 0, 180), Torch->GetLightComponent()->GetComponentLocation());

	ASkyLight* Sky = World->SpawnActor<ASkyLight>();
	ASSERT_NE(Sky, nullptr);
	Sky->GetLightComponent()->RecaptureSky();
	// Exactly 1 also means that spawning alone does not count as a capture.
	EXPECT_EQ(Sky->GetLightComponent()->GetCaptureCount(), 1);
}
