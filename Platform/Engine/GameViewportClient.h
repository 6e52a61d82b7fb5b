#pragma once
// Stand-in for the engine's game viewport client: the player's view of the
// world, with a size in pixels (1280 x 720 unless told otherwise) and the
// game viewport widget, the root of the widget layer, which it hands to the
// widget application when it is made. Drawing it is step (4) of the frame:
// the platform cursor shows as the first player controller says, and that
// controller's HUD draws on the viewport's canvas, seen through the
// controller's view. The presenter shows the result.

#include "Core/Math/IntPoint.h"
#include "Core/Math/Vector2D.h"
#include "Core/SharedPointer.h"
#include "CoreUObject/Object.h"
#include "Engine/Canvas.h"
#include "Engine/Input/InputMode.h"

class SGameViewport;
class SWidget;

class UGameViewportClient : public UObject
{
	DECLARE_VELMORA_CLASS(UGameViewportClient, UObject)
public:
	UGameViewportClient();
	// Takes its widget out of the widget application, if it is still the root there.
	~UGameViewportClient() override;

	void GetViewportSize(FVector2D& OutSize) const { OutSize = FVector2D(Size.X, Size.Y); }
	const FIntPoint& GetViewportSizeXY() const { return Size; }
	// Sizes below one pixel are raised to one; the widget takes the size too.
	void SetViewportSize(const FIntPoint& NewSize);

	TSharedPtr<SGameViewport> GetGameViewportWidget() const { return ViewportWidget; }
	// Over the world by Z order (SGameViewport::AddOverlayWidget).
	void AddViewportWidgetContent(TSharedRef<SWidget> ViewportContent, const int32 ZOrder = 0);
	void RemoveViewportWidgetContent(TSharedRef<SWidget> ViewportContent);
	void RemoveAllViewportWidgets();

	// Set by the input modes, kept for the window.
	void SetMouseLockMode(EMouseLockMode InMouseLockMode) { MouseLockMode = InMouseLockMode; }
	EMouseLockMode GetMouseLockMode() const { return MouseLockMode; }
	void SetHideCursorDuringCapture(bool bInHideCursorDuringCapture) { bHideCursorDuringCapture = bInHideCursorDuringCapture; }
	bool HideCursorDuringCapture() const { return bHideCursorDuringCapture; }

	UCanvas* GetCanvas() const { return Canvas; }
	// The canvas starts afresh also in a frame without a HUD.
	void Draw();

private:
	FIntPoint Size{1280, 720};
	TObjectPtr<UCanvas> Canvas;
	TSharedPtr<SGameViewport> ViewportWidget;
	EMouseLockMode MouseLockMode = EMouseLockMode::LockOnCapture;
	bool bHideCursorDuringCapture = true;
};
