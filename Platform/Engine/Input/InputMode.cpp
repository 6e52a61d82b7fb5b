/*
 * Turns an input mode object into settings on the widget application and the viewport. Applying a
 * mode sets the input routing first, then the focus where the mode calls for it, and last the
 * mouse lock and cursor hiding. The setters return the mode itself, so calls can be chained before
 * it goes to APlayerController::SetInputMode.
 */
#include "Engine/Input/InputMode.h"

#include "Engine/GameViewportClient.h"
#include "Slate/Application/SlateApplication.h"
#include "Slate/Widgets/Widget.h"

namespace
{
void SetMouseHold(UGameViewportClient* Viewport, EMouseLockMode LockMode, bool bHideCursorDuringCapture)
{
	// Without a viewport there is nowhere to keep the mouse settings, and the mode's routing and
	// focus stand alone.
	if (!Viewport) return;
	Viewport->SetMouseLockMode(LockMode);
	Viewport->SetHideCursorDuringCapture(bHideCursorDuringCapture);
}
} // namespace

void FInputModeGameOnly::ApplyInputMode(FSlateApplication& Application, UGameViewportClient* Viewport) const
{
	Application.SetInputRoutingMode(EInputRoutingMode::GameOnly);
	Application.SetAllUserFocusToGameViewport();
	// These are the values a new viewport starts with, so this mode also undoes what another mode
	// stored there.
	SetMouseHold(Viewport, EMouseLockMode::LockOnCapture, true);
}

FInputModeUIOnly& FInputModeUIOnly::SetWidgetToFocus(TSharedPtr<SWidget> InWidgetToFocus)
{
	// The mode shares ownership of the widget from here on, until it is given another or is itself
	// destroyed.
	WidgetToFocus = std::move(InWidgetToFocus);
	return *this;
}

FInputModeUIOnly& FInputModeUIOnly::SetLockMouseToViewportBehavior(EMouseLockMode InMouseLockMode)
{
	MouseLockMode = InMouseLockMode;
	return *this;
}

void FInputModeUIOnly::ApplyInputMode(FSlateApplication& Application, UGameViewportClient* Viewport) const
{
	Application.SetInputRoutingMode(EInputRoutingMode::UIOnly);
	// With no widget set, the focus is not touched; FInputModeGameAndUI instead moves it to the
	// game viewport.
	if (WidgetToFocus) Application.SetKeyboardFocus(WidgetToFocus);
	// Widgets never capture the mouse for the game, so the cursor stays.
	SetMouseHold(Viewport, MouseLockMode, false);
}

FInputModeGameAndUI& FInputModeGameAndUI::SetWidgetToFocus(TSharedPtr<SWidget> InWidgetToFocus)
{
	WidgetToFocus = std::move(InWidgetToFocus);
	return *this;
}

FInputModeGameAndUI& FInputModeGameAndUI::SetLockMouseToViewportBehavior(EMouseLockMode InMouseLockMode)
{
	MouseLockMode = InMouseLockMode;
	return *this;
}

FInputModeGameAndUI& FInputModeGameAndUI::SetHideCursorDuringCapture(bool bInHideCursorDuringCapture)
{
	bHideCursorDuringCapture = bInHideCursorDuringCapture;
	return *this;
}

void FInputModeGameAndUI::ApplyInputMode(FSlateApplication& Application, UGameViewportClient* Viewport) const
{
	Application.SetInputRoutingMode(EInputRoutingMode::GameAndUI);
	if (WidgetToFocus)
		Application.SetKeyboardFocus(WidgetToFocus);
	else
		Application.SetAllUserFocusToGameViewport();
	// Here both mouse settings come from the mode's own fields, while UI-only fixes the hiding and
	// game-only fixes both.
	SetMouseHold(Viewport, MouseLockMode, bHideCursorDuringCapture);
}
