#pragma once
// Stand-in for what the native layer tells about the mouse: the physically
// pressed buttons, the pointer's place and the coordinate conversions.

#include "Core/Math/Vector2D.h"

// Native screen coordinates have their origin at the bottom left of the main
// display and y up; desktop coordinates (the widgets') have it at the top left
// and y down.
class FNativeInput
{
public:
	// Bit 0 left, bit 1 right, bit n further buttons; -1 while the program is
	// inactive or has no window.
	static int32 GetPressedMouseButtons();
	static bool IsApplicationActive();
	// Native screen coordinates.
	static FVector2D GetMouseLocation();
	// False for a window that does not exist.
	static bool ConvertWindowToScreen(int64 WindowNumber, const FVector2D& InWindow, FVector2D& OutScreen);
	static FVector2D ScreenToDesktop(const FVector2D& Screen);
	static FVector2D DesktopToScreen(const FVector2D& Desktop);
};
