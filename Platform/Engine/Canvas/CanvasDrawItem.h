#pragma once
// One draw call as a canvas recorded it. The renderer draws a frame's items
// in order, later ones on top; tests read them to see what a frame drew.

#include "Core/Math/Color.h"
#include "Core/Math/Vector2D.h"
#include "Core/String.h"
#include "Engine/Canvas/BlendMode.h"
#include "Slate/Fonts/SlateFontInfo.h"

class UTexture;

enum class ECanvasDrawItemKind : uint8
{
	// A filled, translucent rectangle.
	Tile,
	Text,
	Line,
	Texture,
};

// Canvas pixels from the top-left corner, y downwards; colours are linear and
// kept as the caller gave them.
struct FCanvasDrawItem
{
	ECanvasDrawItemKind Kind = ECanvasDrawItemKind::Tile;
	// The top-left corner; a line's start.
	FVector2D Position;
	// Width and height; for a text its measured size at its scale.
	FVector2D Size;
	// A line's end.
	FVector2D End;
	// The fill, the text's or the line's colour, or the texture's tint.
	FLinearColor Color;
	// Lines: pixels, 0 for the thinnest line the renderer draws.
	float Thickness = 0;

	FString Text;
	FSlateFontInfo Font;
	float Scale = 1;

	// The texture as drawn; the renderer reads it in the same frame.
	const UTexture* Texture = nullptr;
	// The part of the texture, as fractions of its size.
	FVector2D UV;
	FVector2D UVSize;
	EBlendMode BlendMode = BLEND_Translucent;
	// Degrees clockwise about the pivot, given as a fraction of the size.
	float Rotation = 0;
	FVector2D RotationPivot;
};
