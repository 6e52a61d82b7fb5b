#pragma once
// Stand-in for the engine's game viewport client: the player's view of the
// world, with a size in pixels (1280 x 720 unless told otherwise). Drawing it
// is step (4) of the frame: the first player controller's HUD draws on the
// viewport's canvas. The presenter shows the result.

#include "Core/Math/IntPoint.h"
#include "Core/Math/Vector2D.h"
#include "CoreUObject/Object.h"
#include "Engine/Canvas.h"

class UGameViewportClient : public UObject
{
	DECLARE_VELMORA_CLASS(UGameViewportClient, UObject)
public:
	UGameViewportClient();

	void GetViewportSize(FVector2D& OutSize) const { OutSize = FVector2D(Size.X, Size.Y); }
	const FIntPoint& GetViewportSizeXY() const { return Size; }
	// Sizes below one pixel are raised to one.
	void SetViewportSize(const FIntPoint& NewSize);

	UCanvas* GetCanvas() const { return Canvas; }
	void Draw();

private:
	FIntPoint Size{1280, 720};
	TObjectPtr<UCanvas> Canvas;
};
