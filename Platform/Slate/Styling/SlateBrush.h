#pragma once
// Stand-in for the engine's brushes: how a widget fills a rectangle. A brush
// is plain data (its kind, colour, size, corner radius and the picture it
// shows, if any), so the renderer draws exactly what the draw list says.

#include "Core/Math/Vector2D.h"
#include "Core/Name.h"
#include "Slate/Layout/Margin.h"
#include "Slate/Styling/SlateColor.h"

class UObject;

namespace ESlateBrushDrawType
{
enum Type : uint8
{
	// Draws nothing.
	NoDrawType,
	// The brush's colour (or picture) over the whole rectangle.
	Box,
	// Only the frame, Margin wide.
	Border,
	// The picture (or colour) over the whole rectangle.
	Image,
	// A box with rounded corners of CornerRadius.
	RoundedBox,
};
}

enum class ESlateBrushTileType : uint8
{
	NoTile,
	Horizontal,
	Vertical,
	Both,
};

enum class ESlateBrushImageType : uint8
{
	NoImage,
	FullColor,
	Linear,
};

struct FSlateBrush
{
	ESlateBrushDrawType::Type DrawAs = ESlateBrushDrawType::Image;
	// The size an image widget asks for.
	FVector2D ImageSize{32, 32};
	FMargin Margin;
	FSlateColor TintColor = FLinearColor::White;
	ESlateBrushTileType Tiling = ESlateBrushTileType::NoTile;
	ESlateBrushImageType ImageType = ESlateBrushImageType::NoImage;
	float CornerRadius = 0;
	// The style's name of the brush ("WhiteBrush"), for logs; empty for made brushes.
	FName ResourceName;
	// The texture shown, owned elsewhere; null for a plain colour.
	UObject* ResourceObject = nullptr;

	const FSlateColor& GetTint() const { return TintColor; }
	UObject* GetResourceObject() const { return ResourceObject; }
	bool HasPicture() const { return ResourceObject != nullptr; }
};

// A plain colour.
struct FSlateColorBrush : FSlateBrush
{
	explicit FSlateColorBrush(const FLinearColor& InColor)
	{
		DrawAs = ESlateBrushDrawType::Image;
		TintColor = InColor;
	}
};

// A texture at a size, tinted.
struct FSlateImageBrush : FSlateBrush
{
	FSlateImageBrush(UObject* InResourceObject, const FVector2D& InImageSize, const FLinearColor& InTint = FLinearColor::White,
		ESlateBrushTileType InTiling = ESlateBrushTileType::NoTile,
		ESlateBrushImageType InImageType = ESlateBrushImageType::FullColor)
	{
		DrawAs = ESlateBrushDrawType::Image;
		ResourceObject = InResourceObject;
		ImageSize = InImageSize;
		TintColor = InTint;
		Tiling = InTiling;
		ImageType = InImageType;
	}
};

struct FSlateRoundedBoxBrush : FSlateBrush
{
	FSlateRoundedBoxBrush(const FLinearColor& InColor, float InCornerRadius)
	{
		DrawAs = ESlateBrushDrawType::RoundedBox;
		TintColor = InColor;
		CornerRadius = InCornerRadius;
	}
};

// Draws nothing.
struct FSlateNoResource : FSlateBrush
{
	FSlateNoResource() { DrawAs = ESlateBrushDrawType::NoDrawType; }
};
