/*
 * Decides whether the mouse may act on the world. The button check reconciles the engine's state
 * with the physical one, the click gate swallows a press carried over from a menu, and the pointer
 * check turns the cursor into a ground point outside the HUD's own areas. The first two keep
 * latches in members, so their results depend on earlier calls. Refused pointer positions go
 * through LogPointerBlocked, which thins out repeats.
 */
#include "Core/HAL/PlatformTime.h"
#include "Core/Log.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/World.h"
#include "SkarvelPreviewGameMode.h"
#include "SkarvelServerConnection.h"
#include "Slate/Application/SlateApplication.h"

#include <cmath>

namespace
{
// A click held across a UI change waits at most this long for its release.
constexpr double ReleaseGateSeconds = 0.35;
constexpr double BlockedQuietSeconds = 2.0;
constexpr double TabRowHeight = 115.0;
constexpr double StatusLineHeight = 80.0;
} // namespace

// A negative Physical means the physical state is unknown; otherwise bit 0 is the left button. The
// button counts as down only if the engine says so and the mask, when known, agrees.
bool ASkarvelPreviewGameMode::UpdateMouseButton(bool bEngineDown, int32 Physical, bool& bOutNewPress)
{
	bOutNewPress = false;
	if (Physical < 0)
	{
		// Without a cross-check a held button is forgotten once, so the next
		// press is a clean one; clearing it every frame would turn a held
		// button into a new press per frame.
		if (!bPhysicalMaskLost)
		{
			bLeftButtonHeld = false;
		}
		bPhysicalMaskLost = true;
	}
	else
	{
		bPhysicalMaskLost = false;
	}
	if (!bEngineDown)
	{
		bLeftButtonHeld = false;
		return false;
	}
	if (Physical >= 0 && (Physical & 1) == 0)
	{
		// The engine missed a release: the button is physically up.
		if (bLeftButtonHeld)
		{
			++PointerRecoveries;
			if (bInputDiagnostics)
			{
				UE_LOG(
					LogTemp, Display, TEXT("SKARVEL_POINTER_RECOVERED recoveries=%d physical=%d"), PointerRecoveries, Physical);
			}
		}
		bLeftButtonHeld = false;
		return false;
	}
	bOutNewPress = !bLeftButtonHeld;
	bLeftButtonHeld = true;
	return true;
}

// Returns true when a click may reach the world. With the latch set and the button held at 0.1 s
// per call, the wait reads 0.1, 0.2, 0.3, 0.4: the fourth call passes 0.35 and frees the latch,
// and the fifth is the first to return true.
bool ASkarvelPreviewGameMode::UpdateClickGate(
	bool bApplicationActive, int64 Revision, bool bPanelIsOpen, bool bDown, double DeltaSeconds)
{
	// Losing the application drops the latch, but the checks below still run and can set it again
	// in the same call.
	if (!bApplicationActive)
	{
		bMenuReleaseGate = false;
		MenuReleaseGateSeconds = 0;
	}
	if (Revision != SeenUiRevision)
	{
		SeenUiRevision = Revision;
		bMenuReleaseGate = bDown;
		MenuReleaseGateSeconds = 0;
		return false;
	}
	if (bPanelIsOpen)
	{
		bMenuReleaseGate = bMenuReleaseGate || bDown;
		MenuReleaseGateSeconds = 0;
		return false;
	}
	if (!bMenuReleaseGate)
	{
		return true;
	}
	MenuReleaseGateSeconds += DeltaSeconds;
	// The negated form also frees the latch if the summed time ever becomes NaN, which would
	// otherwise block clicks for good.
	if (!(bDown && MenuReleaseGateSeconds < ReleaseGateSeconds))
	{
		// The frame that frees the latch does not act yet.
		bMenuReleaseGate = false;
		MenuReleaseGateSeconds = 0;
	}
	return false;
}

// The tab row and status line take 115 + 80 = 195, so 196 is the smallest whole height that leaves
// a strip between them.
bool ASkarvelPreviewGameMode::IsInWorldArea(double X, double Y, int32 Width, int32 Height)
{
	return std::isfinite(X) && std::isfinite(Y) && Width > 0 && Height >= 196 && X >= 0 && X < Width && Y >= TabRowHeight
		&& Y <= Height - StatusLineHeight;
}

void ASkarvelPreviewGameMode::LogPointerBlocked(const TCHAR* Reason)
{
	const double Now = FPlatformTime::Seconds();
	const APlayerController* Controller = GetWorld()->GetFirstPlayerController();
	const bool bPressed = Controller && Controller->WasInputKeyJustPressed(EKeys::LeftMouseButton);
	double& ReasonQuietUntil = BlockedLogAtByReason.FindOrAdd(FString(Reason));
	if (bPressed)
	{
		// A press quiets other lines without a press for the whole window, whatever their reason.
		NextBlockedLogAt = Now + BlockedQuietSeconds;
	}
	else if (Now < NextBlockedLogAt || Now < ReasonQuietUntil)
	{
		return;
	}
	// Repeats of one reason are kept to one line per quiet window; a press always shows.
	ReasonQuietUntil = Now + BlockedQuietSeconds;
	const bool bActive = FSlateApplication::IsInitialized() && FSlateApplication::Get().IsActive();
	const bool bEngineDown = Controller && Controller->IsInputKeyDown(EKeys::LeftMouseButton);
	UE_LOG(LogTemp, Display, TEXT("SKARVEL_POINTER_BLOCKED reason=%s active=%d revision=%llu down=%d wait=%.2f mouse=%.0f,%.0f"),
		Reason, bActive ? 1 : 0, (unsigned long long)(Connection ? Connection->UiRevision : 0), bEngineDown ? 1 : 0,
		MenuReleaseGateSeconds, PointerPosition.X, PointerPosition.Y);
}

bool ASkarvelPreviewGameMode::PointerIntoWorld(APlayerController* Controller, FVector& OutGround)
{
	OutGround = FVector::ZeroVector;
	float MouseX = 0;
	float MouseY = 0;
	if (!Controller->GetMousePosition(MouseX, MouseY))
	{
		LogPointerBlocked(TEXT("mouse_position_unavailable"));
		return bAimPointValid;
	}
	// Stored before the checks, so a blocked line logs the position that was refused.
	PointerPosition = FVector2D(MouseX, MouseY);
	int32 Width = 0;
	int32 Height = 0;
	Controller->GetViewportSize(Width, Height);
	if (!IsInWorldArea(MouseX, MouseY, Width, Height))
	{
		LogPointerBlocked(TEXT("outside_world_area"));
		return false;
	}
	if (const ASkarvelPreviewHUD* HUD = Controller->GetHUD<ASkarvelPreviewHUD>())
	{
		if (HUD->IsOverExplorationMap(MouseX, MouseY))
		{
			LogPointerBlocked(TEXT("exploration_map"));
			return false;
		}
		if (HUD->IsOverLandkarte(MouseX, MouseY))
		{
			LogPointerBlocked(TEXT("landkarte"));
			return false;
		}
	}
	FVector Origin;
	FVector Direction;
	// A ray almost parallel to the ground would make the division below explode.
	if (!Controller->DeprojectScreenPositionToWorld(MouseX, MouseY, Origin, Direction) || std::fabs(Direction.Z) < 0.001)
	{
		LogPointerBlocked(TEXT("invalid_world_ray"));
		return false;
	}
	// Solves for height 0. From Z 500 with Direction.Z -0.5, T is 1000; with +0.5 it is -1000, so
	// the ground lies behind the camera.
	const double T = -Origin.Z / Direction.Z;
	if (T < 0)
	{
		LogPointerBlocked(TEXT("ground_behind_camera"));
		return false;
	}
	OutGround = Origin + T * Direction;
	return true;
}
