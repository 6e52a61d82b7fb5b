/*
 * Settles on each HUD draw whether the login form or the game owns keyboard and mouse.
 * UpdateInputOwner gathers the situation, EingabeRegel decides and keeps the latches, and
 * UpdateInputOwner carries out the answer. EndPlay takes the widgets out of the viewport again.
 */
#include "Core/HAL/PlatformTime.h"
#include "Core/Log.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameViewportClient.h"
#include "Engine/Input/InputMode.h"
#include "Engine/World.h"
#include "SkarvelGameUI.h"
#include "SkarvelPreviewGameMode.h"
#include "SkarvelServerConnection.h"
#include "Slate/Application/SlateApplication.h"
#include "Slate/Widgets/EditableTextBox.h"
#include "Slate/Widgets/GameViewport.h"

namespace
{
constexpr double RepairPauseSeconds = 0.5;
constexpr double NoticeSeconds = 2.5;

// The pointer is reset even without a viewport, so a second call does nothing.
template <typename WidgetType>
void RemoveFromViewport(UWorld* World, TSharedPtr<WidgetType>& Widget)
{
	if (!Widget)
	{
		return;
	}
	if (UGameViewportClient* Viewport = World ? World->GetGameViewport() : nullptr)
	{
		Viewport->RemoveViewportWidgetContent(Widget.ToSharedRef());
	}
	Widget.Reset();
}
} // namespace

// The login form's callbacks hold a plain pointer to this HUD, so the form must leave the viewport
// before the HUD goes.
void ASkarvelPreviewHUD::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	RemoveFromViewport(GetWorld(), GameUI);
	RemoveFromViewport(GetWorld(), LoginWidget);
	AHUD::EndPlay(EndPlayReason);
}

ASkarvelPreviewHUD::EEingabeSchritt ASkarvelPreviewHUD::EingabeRegel(const FEingabeLage& Lage)
{
	if (Lage.bFormNeeded)
	{
		// Makes sure input is restored once after the next join.
		bInputRestored = false;
		// Acts once per showing of the form. Repeating it on every draw would pull the focus back
		// to the name field while the password is being typed.
		if (!Lage.bFormShown || bFormInputActive || !Lage.bHasController)
		{
			return EEingabeSchritt::Bleibt;
		}
		bFormInputActive = true;
		UE_LOG(LogTemp, Display, TEXT("SKARVEL_LOGIN_INPUT_READY ui_only=1"));
		return EEingabeSchritt::FormularNimmt;
	}
	// Must be read before the next line clears the flag.
	const bool bBack = !Lage.bFormShown && bFormInputActive;
	bFormInputActive = false;
	// An open panel may hold the focus, so nothing is repaired then. After a repair at 10.0 s,
	// focus lost at 10.2 is restored at 10.5 at the earliest, which prevents a struggle over it on
	// every draw.
	const bool bRepair = Lage.bJoined && !Lage.bPanelOpen
		&& (!bInputRestored || (Lage.bFocusLost && Lage.Now - RestoredAt >= RepairPauseSeconds));
	if (!(bBack || bRepair) || !Lage.bHasController)
	{
		return EEingabeSchritt::Bleibt;
	}
	bInputRestored = true;
	RestoredAt = Lage.Now;
	InputMessage = bBack  ? TEXT("Anmeldung abgeschickt - Maus zurück im Spiel")
		: Lage.bFocusLost ? TEXT("Fenster hatte den Fokus verloren - Eingabe wiederhergestellt")
						  : TEXT("Eingabe war blockiert - wiederhergestellt");
	MessageUntil = Lage.Now + NoticeSeconds;
	UE_LOG(LogTemp, Display, TEXT("SKARVEL_LOGIN_INPUT_READY ui_only=0 repair=%d form_back=%d"), Lage.bFocusLost ? 1 : 0,
		bBack ? 1 : 0);
	return EEingabeSchritt::SpielNimmt;
}

void ASkarvelPreviewHUD::UpdateInputOwner(ASkarvelServerConnection& Connection)
{
	APlayerController* Controller = GetOwningPlayerController();
	const UWorld* World = GetWorld();
	const UGameViewportClient* Viewport = World ? World->GetGameViewport() : nullptr;
	const TSharedPtr<SGameViewport> ViewportWidget = Viewport ? Viewport->GetGameViewportWidget() : nullptr;

	FEingabeLage Lage;
	Lage.bFormNeeded = Connection.bLoginFormNeeded();
	Lage.bFormShown = LoginWidget && LoginWidget->GetVisibility() != EVisibility::Collapsed;
	Lage.bJoined = Connection.bJoined;
	Lage.bPanelOpen = IsPanelOpen();
	// A missing viewport widget counts as lost focus.
	Lage.bFocusLost = !ViewportWidget || !ViewportWidget->HasKeyboardFocus();
	Lage.bHasController = Controller != nullptr;
	Lage.Now = FPlatformTime::Seconds();

	switch (EingabeRegel(Lage))
	{
	// Controller is not null here, because EingabeRegel hands over input only if there is one.
	case EEingabeSchritt::FormularNimmt:
		Controller->SetInputMode(
			FInputModeUIOnly().SetLockMouseToViewportBehavior(EMouseLockMode::DoNotLock).SetWidgetToFocus(NameField));
		Controller->SetShowMouseCursor(true);
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Get().SetKeyboardFocus(NameField, EFocusCause::SetDirectly);
		}
		break;
	case EEingabeSchritt::SpielNimmt: SetSkarvelInputMode(Controller, nullptr); break;
	case EEingabeSchritt::Bleibt: break;
	}
}
