#pragma once
// Stand-in for the engine's shared image brush: a brush over a texture that
// widgets may keep pointing at for as long as anyone holds the shared brush.

#include "Core/SharedPointer.h"
#include "Slate/Styling/SlateBrush.h"

class FDeferredCleanupSlateBrush
{
public:
	// The texture stays owned where it was made (a transient texture lives
	// with the transient package); the brush only shows it.
	static TSharedRef<FDeferredCleanupSlateBrush> CreateBrush(UObject* InTexture, const FVector2D& InImageSize,
		const FLinearColor& InTint = FLinearColor::White, ESlateBrushTileType InTiling = ESlateBrushTileType::NoTile,
		ESlateBrushImageType InImageType = ESlateBrushImageType::FullColor)
	{
		return MakeShared<FDeferredCleanupSlateBrush>(FSlateImageBrush(InTexture, InImageSize, InTint, InTiling, InImageType));
	}
	static TSharedRef<FDeferredCleanupSlateBrush> CreateBrush(const FSlateBrush& InBrush)
	{
		return MakeShared<FDeferredCleanupSlateBrush>(InBrush);
	}

	explicit FDeferredCleanupSlateBrush(const FSlateBrush& InBrush) : Brush(InBrush) {}
	FDeferredCleanupSlateBrush(const FDeferredCleanupSlateBrush&) = delete;
	FDeferredCleanupSlateBrush& operator=(const FDeferredCleanupSlateBrush&) = delete;

	const FSlateBrush* GetSlateBrush() const { return &Brush; }

private:
	FSlateBrush Brush;
};
