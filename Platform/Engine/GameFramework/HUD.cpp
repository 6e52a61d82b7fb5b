/*
 * Lets a HUD draw through a borrowed canvas. PostRender holds the canvas for the length of one
 * DrawHUD call, and the helpers for drawing, measuring and projecting forward to that pointer
 * after testing it, so calling them outside a frame is harmless. The owning controller is looked
 * up once, when the components have been initialised.
 */
#include "Engine/GameFramework/HUD.h"

#include "Engine/GameFramework/PlayerController.h"

IMPLEMENT_VELMORA_CLASS(AHUD, "/Script/Engine")
{
	Class.SetConfigName(TEXT("Game"));
}

void AHUD::PostRender(UCanvas* InCanvas)
{
	if (!InCanvas || IsActorBeingDestroyed()) return;
	Canvas = InCanvas;
	DrawHUD();
	Canvas = nullptr;
}

void AHUD::DrawText(
	const FString& Text, FLinearColor TextColor, float ScreenX, float ScreenY, UFont* Font, float Scale, bool bScalePosition)
{
	if (!Canvas) return;
	// With Scale 2, a position of (100, 50) becomes (200, 100) if bScalePosition is set and stays
	// (100, 50) if not; the text itself is scaled either way.
	const float PositionScale = bScalePosition ? Scale : 1.f;
	Canvas->DrawText(Text, TextColor, ScreenX * PositionScale, ScreenY * PositionScale, Font, Scale);
}

void AHUD::DrawRect(FLinearColor RectColor, float ScreenX, float ScreenY, float ScreenW, float ScreenH)
{
	if (Canvas) Canvas->DrawTile(RectColor, ScreenX, ScreenY, ScreenW, ScreenH);
}

void AHUD::DrawLine(
	float StartScreenX, float StartScreenY, float EndScreenX, float EndScreenY, FLinearColor LineColor, float LineThickness)
{
	if (Canvas)
		Canvas->DrawLine(FVector2D(StartScreenX, StartScreenY), FVector2D(EndScreenX, EndScreenY), LineColor, LineThickness);
}

void AHUD::DrawTexture(UTexture* Texture, float ScreenX, float ScreenY, float ScreenW, float ScreenH, float TextureU,
	float TextureV, float TextureUWidth, float TextureVHeight, FLinearColor TintColor, EBlendMode BlendMode, float Scale,
	bool bScalePosition, float Rotation, FVector2D RotPivot)
{
	if (!Canvas) return;
	const double PositionScale = bScalePosition ? Scale : 1.0;
	// The size is scaled whatever the flag says: 64 x 32 at Scale 2 covers 128 x 64. The texture
	// part is in fractions of the texture, so it is passed on unscaled.
	Canvas->DrawTexture(Texture, FVector2D(ScreenX, ScreenY) * PositionScale, FVector2D(ScreenW, ScreenH) * double(Scale),
		FVector2D(TextureU, TextureV), FVector2D(TextureUWidth, TextureVHeight), TintColor, BlendMode, Rotation, RotPivot);
}

void AHUD::GetTextSize(const FString& Text, float& OutWidth, float& OutHeight, UFont* Font, float Scale) const
{
	OutWidth = 0;
	OutHeight = 0;
	if (Canvas) Canvas->TextSize(Font, Text, OutWidth, OutHeight, Scale);
}

FVector AHUD::Project(FVector Location, bool bClampToZeroPlane) const
{
	return Canvas ? Canvas->Project(Location, bClampToZeroPlane) : FVector::ZeroVector;
}

void AHUD::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	// The owner comes from the spawn parameters that ClientSetHUD fills in. An owner that is no
	// player controller leaves PlayerOwner null.
	PlayerOwner = Cast<APlayerController>(GetOwner());
}
