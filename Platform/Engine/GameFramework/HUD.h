#pragma once
// Stand-in for the engine's HUD: an actor of its player controller that
// draws on a canvas once per frame, after the actors have ticked. Canvas is
// set only while DrawHUD runs; without it the draw helpers draw nothing,
// GetTextSize measures 0 and Project gives zero (nothing in front).

#include "Engine/Canvas.h"
#include "Engine/GameFramework/Actor.h"

class APlayerController;
class UFont;
class UTexture;

class AHUD : public AActor
{
	DECLARE_VELMORA_CLASS(AHUD, AActor)
public:
	AHUD() = default;
	explicit AHUD(const FObjectInitializer& Initializer) : AActor(Initializer) {}

	TObjectPtr<APlayerController> PlayerOwner;
	TObjectPtr<UCanvas> Canvas;

	APlayerController* GetOwningPlayerController() const { return PlayerOwner; }
	virtual void DrawHUD() {}
	// The viewport's frame: DrawHUD on InCanvas.
	void PostRender(UCanvas* InCanvas);

	// Canvas pixels; a null font is the engine's medium font. With
	// bScalePosition the position is scaled too, else only the text.
	void DrawText(const FString& Text, FLinearColor TextColor, float ScreenX, float ScreenY, UFont* Font = nullptr,
		float Scale = 1.f, bool bScalePosition = false);
	// A translucent filled rectangle.
	void DrawRect(FLinearColor RectColor, float ScreenX, float ScreenY, float ScreenW, float ScreenH);
	void DrawLine(float StartScreenX, float StartScreenY, float EndScreenX, float EndScreenY, FLinearColor LineColor,
		float LineThickness = 0.f);
	// The texture part (U, V, width, height as fractions) into the rectangle;
	// Scale scales the size (and with bScalePosition the position).
	void DrawTexture(UTexture* Texture, float ScreenX, float ScreenY, float ScreenW, float ScreenH, float TextureU,
		float TextureV, float TextureUWidth, float TextureVHeight, FLinearColor TintColor = FLinearColor::White,
		EBlendMode BlendMode = BLEND_Translucent, float Scale = 1.f, bool bScalePosition = false, float Rotation = 0.f,
		FVector2D RotPivot = FVector2D::ZeroVector);
	void GetTextSize(const FString& Text, float& OutWidth, float& OutHeight, UFont* Font = nullptr, float Scale = 1.f) const;
	// UCanvas::Project: pixels and the depth in front of the camera.
	FVector Project(FVector Location, bool bClampToZeroPlane = true) const;

	void PostInitializeComponents() override;
};
