#pragma once
// Stand-in for the engine's top-level window widget: a native window, its
// mode, place and size, and its geometry in desktop pixels.

#include "Core/Math/MathUtility.h"
#include "Core/Math/Vector2D.h"
#include "Slate/Application/GenericWindow.h"
#include "Slate/Widgets/CompoundWidget.h"

// The widget tree of the game lives in the game viewport; the window only
// stands for the operating-system window around it.
class SWindow : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SWindow) {}
	SLATE_END_ARGS()

	void Construct(const FArguments&, const TSharedRef<FGenericWindow>& InNativeWindow)
	{
		NativeWindow = InNativeWindow;
		UpdateGeometry();
	}

	TSharedPtr<FGenericWindow> GetNativeWindow() const { return NativeWindow; }
	EWindowMode::Type GetWindowMode() const { return NativeWindow->GetWindowMode(); }
	// The cached geometry follows each change: position and size in desktop pixels.
	void SetWindowMode(EWindowMode::Type Mode)
	{
		NativeWindow->SetWindowMode(Mode);
		UpdateGeometry();
	}
	void MoveWindowTo(const FVector2D& Position)
	{
		NativeWindow->MoveWindowTo(FMath::SaturateToInt32(Position.X), FMath::SaturateToInt32(Position.Y));
		UpdateGeometry();
	}
	void Resize(const FVector2D& Size)
	{
		NativeWindow->Resize(FMath::SaturateToInt32(Size.X), FMath::SaturateToInt32(Size.Y));
		UpdateGeometry();
	}
	FVector2D GetPositionInScreen() const { return NativeWindow->GetRect().GetTopLeft(); }
	FVector2D GetSizeInScreen() const { return NativeWindow->GetRect().GetSize(); }
	// Also after the native window changed by itself (the user moved or resized it).
	void UpdateGeometry()
	{
		const FSlateRect Rect = NativeWindow->GetRect();
		SetCachedGeometry(FGeometry(Rect.GetTopLeft(), Rect.GetSize()));
	}

private:
	TSharedPtr<FGenericWindow> NativeWindow;
};
