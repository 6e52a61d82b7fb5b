#pragma once
// Draws the flat layers over the world with OpenGL: first the HUD canvas's
// items in order, then the widget draw list by layer (in painting order
// within a layer) inside each element's clip. Everything becomes textured
// quads in pixels from the top-left; texts come from the glyph atlas and
// pictures from textures kept per texture revision. Needs a current GL 3.3
// context.

#include "Core/Map.h"
#include "Core/Math/Color.h"
#include "Core/Math/Vector2D.h"
#include "Render/GlProgram.h"
#include "Render/GlyphAtlas.h"
#include "Slate/Layout/SlateRect.h"

class UCanvas;
class UTexture;
class FSlateWindowElementList;
struct FCanvasDrawItem;
struct FSlateDrawElement;

class FOverlayRenderer
{
public:
	FOverlayRenderer();
	~FOverlayRenderer();
	FOverlayRenderer(const FOverlayRenderer&) = delete;
	FOverlayRenderer& operator=(const FOverlayRenderer&) = delete;

	bool IsValid() const { return Program.IsValid(); }
	// Returns the number of draw calls made.
	int32 Draw(const UCanvas& Canvas, const FSlateWindowElementList& Elements, const FVector2D& ViewportSize);

private:
	enum class EFill : int32
	{
		Color = 0,
		Texture = 1,
		Coverage = 2,
	};
	struct FKeptTexture
	{
		GLuint Name = 0;
		uint32 Revision = 0;
		bool bSeen = false;
	};

	FGlProgram Program;
	FGlyphAtlas Atlas;
	GLuint Array = 0;
	GLuint Buffer = 0;
	// x, y, u, v, r, g, b, a per vertex, six vertices per quad.
	TArray<float> Vertices;
	EFill Fill = EFill::Color;
	GLuint BoundTexture = 0;
	FSlateRect Clip;
	FVector2D Viewport;
	int32 Calls = 0;
	TMap<const UTexture*, FKeptTexture> Textures;

	void Flush();
	void Use(EFill NewFill, GLuint Texture, const FSlateRect& NewClip);
	// Corners in order top-left, top-right, bottom-right, bottom-left.
	void AddQuad(const FVector2D (&Corners)[4], const FVector2D& UV0, const FVector2D& UV1, const FLinearColor& Color);
	void AddRect(const FVector2D& Position, const FVector2D& Size, const FLinearColor& Color);
	void AddLine(const FVector2D& Start, const FVector2D& End, float Thickness, const FLinearColor& Color);
	void AddText(const FString& Text, const FSlateFontInfo& Font, const FVector2D& Position, const FLinearColor& Color,
		const FSlateRect& TextClip);
	// Zero for a texture without pixels.
	GLuint TextureOf(const UTexture* Texture);

	void DrawCanvasItem(const FCanvasDrawItem& Item);
	void DrawElement(const FSlateDrawElement& Element);
	void DropUnseenTextures();
};
