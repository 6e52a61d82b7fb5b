/*
 * Answers questions about the mouse from the shared FNativeState without changing it.
 */
#include "Native/NativeInput.h"

#include "Native/NativeState_Local.h"

int32 FNativeInput::GetPressedMouseButtons()
{
	const FNativeState& State = FNativeState::Get();
	// -1 keeps "unknown" apart from 0, which means no button is pressed.
	if (!State.bApplicationActive || State.WindowOrigins.IsEmpty()) return -1;
	return State.PressedButtons;
}

bool FNativeInput::IsApplicationActive()
{
	return FNativeState::Get().bApplicationActive;
}

FVector2D FNativeInput::GetMouseLocation()
{
	return FNativeState::Get().MouseLocation;
}

bool FNativeInput::ConvertWindowToScreen(int64 WindowNumber, const FVector2D& InWindow, FVector2D& OutScreen)
{
	const FVector2D* Origin = FNativeState::Get().WindowOrigins.Find(WindowNumber);
	if (!Origin) return false;
	// Both systems have y up, so adding is enough: origin (100, 50) and point (10, 20) give (110,
	// 70).
	OutScreen = *Origin + InWindow;
	return true;
}

FVector2D FNativeInput::ScreenToDesktop(const FVector2D& Screen)
{
	// At height 720, y 700 becomes 20.
	return FVector2D(Screen.X, FNativeState::Get().MainDisplayHeight - Screen.Y);
}

FVector2D FNativeInput::DesktopToScreen(const FVector2D& Desktop)
{
	// The flip is its own inverse.
	return ScreenToDesktop(Desktop);
}
