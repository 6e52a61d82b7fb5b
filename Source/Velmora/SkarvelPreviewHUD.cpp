#include "SkarvelPreviewGameMode.h"

#include "Core/Misc/DateTime.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameViewportClient.h"
#include "Engine/Input/InputMode.h"
#include "Engine/World.h"
#include "SkarvelServerConnection.h"
#include "Slate/Widgets/GameViewport.h"

IMPLEMENT_VELMORA_CLASS(ASkarvelPreviewHUD, "/Script/Velmora")
{
	VELMORA_PROPERTY(ExplorationTexture, Private);
}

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
