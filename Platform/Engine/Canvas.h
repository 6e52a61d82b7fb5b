#pragma once
// Stand-in for the engine's canvas: the surface a HUD draws on in one frame,
// as large as the viewport and seen through the player's view. It draws
// nothing itself: every call is recorded as an item (Canvas/CanvasDrawItem.h)
// for the renderer and for tests. The viewport begins each frame with its
// size and view, which forgets the last frame's items.

#include "Core/Array.h"
#include "Core/Math/Vector.h"
#include "CoreUObject/Object.h"
#include "Engine/Camera/SceneView.h"
#include "Engine/Canvas/CanvasDrawItem.h"

class UFont;
class UTexture;

class UCanvas : public UObject
{
	DECLARE_VELMORA_CLASS(UCanvas, UObject)
public:
	int32 SizeX = 0;
	int32 SizeY = 0;

	void BeginFrame(int32 InSizeX, int32 InSizeY, const FSceneView& InView = FSceneView());
	const FSceneView& GetView() const { return View; }
	const TArray<FCanvasDrawItem>& GetDrawItems() const { return Items; }

	void DrawTile(const FLinearColor& Color, float X, float Y, float Width, float Height);
	// Top-left at (X, Y), measured by the font service; a null font is the
	// engine's medium font. Returns the measured size.
	FVector2D DrawText(
		const FString& Text, const FLinearColor& Color, float X, float Y, const UFont* Font = nullptr, float Scale = 1.f);
	void DrawLine(const FVector2D& Start, const FVector2D& End, const FLinearColor& Color, float Thickness = 0.f);
	void DrawTexture(const UTexture* Texture, const FVector2D& Position, const FVector2D& Size, const FVector2D& UV,
		const FVector2D& UVSize, const FLinearColor& Tint, EBlendMode BlendMode, float Rotation = 0.f,
		const FVector2D& RotationPivot = FVector2D::ZeroVector);

	// The width of the longest line and the height of all lines, times Scale.
	void TextSize(const UFont* Font, const FString& Text, float& OutWidth, float& OutHeight, float Scale = 1.f) const;

	// X and Y in pixels, Z the depth in front of the camera (FSceneView::Project).
	// Clamped to the zero plane, a point at or behind the camera has depth 0,
	// so "depth > 0" is the test for a point in front of it.
	FVector Project(const FVector& WorldLocation, bool bClampToZeroPlane = true) const;
	// The world ray through a canvas pixel; zero vectors without a view.
	void Deproject(const FVector2D& ScreenPosition, FVector& OutWorldOrigin, FVector& OutWorldDirection) const;

private:
	FSceneView View;
	TArray<FCanvasDrawItem> Items;
};
