#pragma once
// Stand-in for the engine's draw elements: what widgets paint, as plain data.
// A frame's element list is what the renderer draws, in order of layer and,
// within a layer, in the order painted; tests and the draw log read the same
// list. Positions and sizes are desktop pixels.

#include "Core/Array.h"
#include "Core/Math/Color.h"
#include "Core/String.h"
#include "Slate/Fonts/SlateFontInfo.h"
#include "Slate/Layout/Geometry.h"
#include "Slate/Layout/SlateRect.h"
#include "Slate/Styling/SlateBrush.h"
#include "Slate/Types/SlateEnums.h"

enum class ESlateDrawElementType : uint8
{
	// A brush without a picture: a plain, bordered or rounded box.
	Box,
	// A brush with a picture (a texture).
	Image,
	// A line list or polyline.
	Lines,
	// One line of text, top-left at the position.
	Text,
};

struct FSlateDrawElement
{
	ESlateDrawElementType Type = ESlateDrawElementType::Box;
	int32 Layer = 0;
	FVector2D Position;
	FVector2D Size;
	float Scale = 1.0f;
	// Elements outside it are not drawn; the clip in force when painted.
	FSlateRect ClipRect;
	ESlateDrawEffect Effect = ESlateDrawEffect::None;
	// The final colour: the brush tint, text or line colour, times the widget tint.
	FLinearColor Tint = FLinearColor::White;

	// Boxes and images.
	FSlateBrush Brush;
	// Lines: points in desktop pixels, joined in order.
	TArray<FVector2D> Points;
	float Thickness = 1.0f;
	bool bAntialias = false;
	// Texts.
	FString Text;
	FSlateFontInfo Font;

	static void MakeBox(class FSlateWindowElementList& ElementList, int32 InLayer, const FPaintGeometry& PaintGeometry,
		const FSlateBrush* InBrush, ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None,
		const FLinearColor& InTint = FLinearColor::White);
	static void MakeLines(FSlateWindowElementList& ElementList, int32 InLayer, const FPaintGeometry& PaintGeometry,
		const TArray<FVector2D>& LocalPoints, ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None,
		const FLinearColor& InTint = FLinearColor::White, bool bInAntialias = true, float InThickness = 1.0f);
	static void MakeText(FSlateWindowElementList& ElementList, int32 InLayer, const FPaintGeometry& PaintGeometry,
		const FString& InText, const FSlateFontInfo& InFont, ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None,
		const FLinearColor& InTint = FLinearColor::White);
};

// The elements of one frame, with the clip stack that painting pushes and pops.
class FSlateWindowElementList
{
public:
	// Everything is drawn inside Bounds.
	explicit FSlateWindowElementList(const FSlateRect& Bounds = FSlateRect(0, 0, 1e9, 1e9)) { ClipStack.Add(Bounds); }

	// Clips to the intersection with the clip in force.
	void PushClip(const FSlateRect& Rect) { ClipStack.Add(ClipStack.Last().IntersectionWith(Rect)); }
	void PopClip()
	{
		if (ClipStack.Num() > 1) ClipStack.Pop();
	}
	const FSlateRect& GetClipRect() const { return ClipStack.Last(); }

	// Null when the rectangle is clipped away whole.
	FSlateDrawElement* AddElement(ESlateDrawElementType Type, int32 Layer, const FPaintGeometry& Geometry);
	const TArray<FSlateDrawElement>& GetElements() const { return Elements; }
	void Reset(const FSlateRect& Bounds);

private:
	TArray<FSlateDrawElement> Elements;
	TArray<FSlateRect> ClipStack;
};

// One readable line per element for the draw log and for tests:
//   box layer=2 rect=(10,20 300x40) color=(0.025,0.040,0.035,0.980) brush=WhiteBrush
//   text layer=3 rect=(...) color=(...) font=Bold 14 clip=(...) text="Heiltrank [Q]"
// Texts are escaped so that they cannot start a line of their own.
FString DescribeDrawElement(const FSlateDrawElement& Element);
FString DescribeRect(const FVector2D& Position, const FVector2D& Size);
FString DescribeColor(const FLinearColor& Color);
