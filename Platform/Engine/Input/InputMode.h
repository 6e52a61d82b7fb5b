#pragma once
// Stand-in for the engine's input modes, applied with
// APlayerController::SetInputMode: who gets the input (the game, the
// widgets, or both, as the widget layer routes it), which widget takes the
// keyboard focus, and how the viewport holds the mouse.

#include "Core/SharedPointer.h"

class FSlateApplication;
class SWidget;
class UGameViewportClient;

// How the viewport keeps the pointer inside itself. The viewport keeps the
// mode for the window; a headless run has no pointer to lock.
enum class EMouseLockMode : uint8
{
	DoNotLock,
	LockOnCapture,
	LockAlways,
	LockInFullscreen,
};

struct FInputModeDataBase
{
	virtual ~FInputModeDataBase() = default;
	// Viewport is null in a world without one: routing and focus still change.
	virtual void ApplyInputMode(FSlateApplication& Application, UGameViewportClient* Viewport) const = 0;
};

// Only the game: widgets get no input, the game viewport takes the focus,
// and the viewport captures the mouse and hides the cursor while it does.
struct FInputModeGameOnly : FInputModeDataBase
{
	void ApplyInputMode(FSlateApplication& Application, UGameViewportClient* Viewport) const override;
};

// Only the widgets: nothing reaches the game. The widget to focus takes the
// keyboard focus; without one (or when it cannot take it) the focus stays.
struct FInputModeUIOnly : FInputModeDataBase
{
	FInputModeUIOnly& SetWidgetToFocus(TSharedPtr<SWidget> InWidgetToFocus);
	FInputModeUIOnly& SetLockMouseToViewportBehavior(EMouseLockMode InMouseLockMode);
	void ApplyInputMode(FSlateApplication& Application, UGameViewportClient* Viewport) const override;

private:
	TSharedPtr<SWidget> WidgetToFocus;
	EMouseLockMode MouseLockMode = EMouseLockMode::LockInFullscreen;
};

// Widgets first, and what they leave unhandled reaches the game. The widget
// to focus takes the keyboard focus, the game viewport when none is given.
struct FInputModeGameAndUI : FInputModeDataBase
{
	FInputModeGameAndUI& SetWidgetToFocus(TSharedPtr<SWidget> InWidgetToFocus);
	FInputModeGameAndUI& SetLockMouseToViewportBehavior(EMouseLockMode InMouseLockMode);
	FInputModeGameAndUI& SetHideCursorDuringCapture(bool bInHideCursorDuringCapture);
	void ApplyInputMode(FSlateApplication& Application, UGameViewportClient* Viewport) const override;

private:
	TSharedPtr<SWidget> WidgetToFocus;
	EMouseLockMode MouseLockMode = EMouseLockMode::LockInFullscreen;
	bool bHideCursorDuringCapture = true;
};
