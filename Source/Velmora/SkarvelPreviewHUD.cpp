/*
 * Holds the HUD's smaller services: handing input to the game, deciding when the login form is
 * needed, toggling panels and testing whether the cursor is over a map. The game mode's pointer
 * check uses the two map tests to keep clicks on a map out of the world.
 */
#include "SkarvelPreviewGameMode.h"

#include "Core/Log.h"
#include "Core/Misc/DateTime.h"
#include "Engine/Canvas.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameViewportClient.h"
#include "Engine/Input/InputMode.h"
#include "Engine/World.h"
#include "SkarvelGameUI.h"
#include "SkarvelServerConnection.h"
#include "Slate/Widgets/GameViewport.h"

IMPLEMENT_VELMORA_CLASS(ASkarvelPreviewHUD, "/Script/Velmora")
{
	VELMORA_PROPERTY(ExplorationTexture, Private);
}

// Without a widget the focus goes to the game viewport; if there is none either, the mode is set
// without a focus target.
void SetSkarvelInputMode(APlayerController* Controller, TSharedPtr<SWidget> Widget)
{
	if (!Controller)
	{
		return;
	}
	FInputModeGameAndUI Mode;
	Mode.SetLockMouseToViewportBehavior(EMouseLockMode::DoNotLock);
	Mode.SetHideCursorDuringCapture(false);
	const UWorld* World = Controller->GetWorld();
	const UGameViewportClient* Viewport = World ? World->GetGameViewport() : nullptr;
	if (!Widget && Viewport)
	{
		Widget = Viewport->GetGameViewportWidget();
	}
	if (Widget)
	{
		Mode.SetWidgetToFocus(Widget);
	}
	Controller->SetInputMode(Mode);
	Controller->SetShowMouseCursor(true);
}

// While a saved account is being checked or connected, the form stays away.
bool ASkarvelServerConnection::bLoginFormNeeded() const
{
	// An explicit login request shows the form until the join succeeds, even with a saved account.
	if (bJoined || bLoginRequested)
	{
		return !bJoined;
	}
	const bool bSavedAccount = !SavedToken().TrimStartAndEnd().IsEmpty();
	return !(bSavedAccount && (bBusy || bConnecting));
}

// The server's save time in UTC, without any zone conversion.
FString ASkarvelServerConnection::SpeicherstandText() const
{
	if (SavedAt <= 0)
	{
		return FString();
	}
	return FString::Printf(TEXT("Zuletzt gesichert: %s"), FDateTime::FromUnixTimestamp(SavedAt).ToString(TEXT("%d.%m. %H:%M")));
}

void ASkarvelPreviewHUD::TogglePanel(const FString& Panel)
{
	UWorld* World = GetWorld();
	const ASkarvelPreviewGameMode* GameMode = World ? Cast<ASkarvelPreviewGameMode>(World->GetAuthGameMode()) : nullptr;
	// A toggle may come before DrawHUD has created the UI, so it is made here on demand.
	if (!GameUI && GameMode && GameMode->Connection)
	{
		CreateGameUI(*GameMode->Connection.Get());
	}
	if (GameUI)
	{
		GameUI->Toggle(Panel);
	}
}

void ASkarvelPreviewHUD::ToggleLandkarte()
{
	bLandkarteOffen = !bLandkarteOffen;
	UE_LOG(LogTemp, Display, TEXT("SKARVEL_LANDKARTE_TOGGLE offen=%d"), bLandkarteOffen ? 1 : 0);
}

bool ASkarvelPreviewHUD::IsOverLandkarte(float X, float Y) const
{
	if (!Canvas || !bLandkarteOffen)
	{
		return false;
	}
	// At 1920x1080 the map is 620x520 at (650, 280), and with the 6 pixel border it catches X 644
	// to 1276 and Y 274 to 806.
	const float Width = FMath::Min(620.0f, 0.72f * float(Canvas->SizeX));
	const float Height = FMath::Min(520.0f, 0.78f * float(Canvas->SizeY));
	const float Left = (float(Canvas->SizeX) - Width) / 2;
	const float Top = (float(Canvas->SizeY) - Height) / 2;
	return Left - 6 <= X && X <= Left + Width + 6 && Top - 6 <= Y && Y <= Top + Height + 6;
}

// The minimap panel's rectangle, whether a map is shown in it or not.
bool ASkarvelPreviewHUD::IsOverExplorationMap(float X, float Y) const
{
	if (!Canvas)
	{
		return false;
	}
	const float Edge = GameUI ? GameUI->KartenKante() : 220.0f;
	// Never below 140, otherwise at most 30% of the canvas width. With edge 220, a 1920 canvas
	// keeps 220, while a 640 canvas shrinks it to 192.
	const float Side = FMath::Max(140.0f, FMath::Min(Edge, FMath::Max(140.0f, 0.3f * float(Canvas->SizeX))));
	const float Left = float(Canvas->SizeX) - Side - 20;
	return Left - 8 <= X && X <= Left + Side + 8 && 117 <= Y && Y <= Side + 151;
}
