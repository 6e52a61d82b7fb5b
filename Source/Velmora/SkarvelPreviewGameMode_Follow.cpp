#include "Core/HAL/PlatformMisc.h"
#include "Core/HAL/PlatformTime.h"
#include "Core/Log.h"
#include "Engine/Camera/CameraActor.h"
#include "Engine/GameFramework/PlayerController.h"
#include "SkarvelLandscape.h"
#include "SkarvelPreviewGameMode.h"
#include "SkarvelServerConnection.h"

#include <cmath>

namespace
{
// Close to the horizontal length of the start offset, so the view keeps its distance.
constexpr float FollowBack = 1237.94f;
constexpr double FollowUp = 1450.0;
// The hero's figure glides at the same speed, so both move in lockstep.
constexpr double FollowSpeed = 14.0;
constexpr double JumpCentimetres = 2500.0;
constexpr double OcclusionPeriodSeconds = 0.1;
// Looking north while following: map north is up on the screen.
const FRotator FollowRotation(-48.0, 0.0, 0.0);
} // namespace

FVector ASkarvelPreviewGameMode::FollowTarget(const FVector& Self, float Zoom, float Shift)
{
	const double Z = FSkarvelCameraSetting::Clamp(Zoom);
	return Self + FVector(-double(FollowBack) * Z, Shift, FollowUp * Z);
}

FVector ASkarvelPreviewGameMode::FollowStep(const FVector& Current, const FVector& Target, float DeltaSeconds)
{
	if (!std::isfinite(DeltaSeconds) || DeltaSeconds <= 0)
	{
		return Current;
	}
	const FVector Delta = Target - Current;
	const float Distance = float(Delta.Size());
	if (!std::isfinite(Distance) || Distance > JumpCentimetres)
	{
		return Target;
	}
	if (Delta.SizeSquared() < 0.0001)
	{
		return Target;
	}
	return Current + Delta * FMath::Min(1.0, double(DeltaSeconds) * FollowSpeed);
}

void ASkarvelPreviewGameMode::FollowHero(APlayerController* Controller, float DeltaSeconds)
{
	float Shift = 0;
	if (Connection->bPanelOpen)
	{
		const APlayerCameraManager* Manager = Controller->PlayerCameraManager;
		Shift = FSkarvelCameraSetting::HalfShift(CameraZoom, Manager ? Manager->GetFOVAngle() : 90.0f);
	}
	const FVector Target = FollowTarget(Connection->SelfPosition, CameraZoom, Shift);
	const FVector Current = FollowCamera->GetRootComponent() ? FollowCamera->GetActorLocation() : FVector::ZeroVector;
	FollowCamera->SetActorLocation(FollowStep(Current, Target, DeltaSeconds));
	if (!bCameraTurnedNorth)
	{
		// The start view looks at the origin obliquely; following looks north.
		FollowCamera->SetActorRotation(FollowRotation);
		bCameraTurnedNorth = true;
	}
}

void ASkarvelPreviewGameMode::UpdateOcclusion()
{
	const double Now = FPlatformTime::Seconds();
	if (Now < NextOcclusionAt)
	{
		return;
	}
	NextOcclusionAt = Now + OcclusionPeriodSeconds;
	const int32 Hidden
		= UpdateSkarvelLandscapeOcclusion(LandscapeActor, FollowCamera->GetActorLocation(), Connection->SelfPosition);
	if (Hidden != LastOcclusionHidden
		&& FPlatformMisc::GetEnvironmentVariable(TEXT("SKARVEL_OCCLUSION_PROBE")).Equals(TEXT("1"), ESearchCase::IgnoreCase))
	{
		UE_LOG(LogTemp, Display, TEXT("SKARVEL_OCCLUSION hidden=%d"), Hidden);
	}
	LastOcclusionHidden = Hidden;
}
