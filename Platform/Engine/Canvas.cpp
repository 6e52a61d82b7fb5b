/*
 * Records a frame's drawing as a list of items and answers measuring and projection queries.
 * BeginFrame comes first in a frame: it sets the view that Project and Deproject work with and
 * drops the old items. Each draw call then appends one item, so the order of calls becomes the
 * order of drawing. DrawText and TextSize measure in the same way, so a layout computed beforehand
 * fits the text as recorded.
 */
#include "Engine/Canvas.h"

#include "Engine/Canvas/Font.h"
#include "Slate/Fonts/SlateFontService.h"

IMPLEMENT_VELMORA_CLASS(UCanvas, "/Script/Engine") {}

void UCanvas::BeginFrame(int32 InSizeX, int32 InSizeY, const FSceneView& InView)
{
	SizeX = InSizeX;
	SizeY = InSizeY;
	View = InView;
	Items.Reset();
}

void UCanvas::DrawTile(const FLinearColor& Color, float X, float Y, float Width, float Height)
{
	// The reference points into the array and holds only until the next item is added, so each
	// draw call fills its item completely before returning.
	FCanvasDrawItem& Item = Items.AddDefaulted_GetRef();
	Item.Kind = ECanvasDrawItemKind::Tile;
	Item.Position = FVector2D(X, Y);
	Item.Size = FVector2D(Width, Height);
	Item.Color = Color;
}

FVector2D UCanvas::DrawText(const FString& Text, const FLinearColor& Color, float X, float Y, const UFont* Font, float Scale)
{
	FCanvasDrawItem& Item = Items.AddDefaulted_GetRef();
	Item.Kind = ECanvasDrawItemKind::Text;
	Item.Position = FVector2D(X, Y);
	Item.Color = Color;
	Item.Text = Text;
	// The font info is copied into the item, so changing the font object later does not alter text
	// already recorded.
	Item.Font = UFont::InfoOf(Font);
	Item.Scale = Scale;
	// Measures with the font resolved above, so a null Font is already the medium font here. A
	// measure of 80 by 16 at Scale 1.5 is stored as 120 by 24.
	Item.Size = FSlateFontService::Get().Measure(Text, Item.Font) * double(Scale);
	return Item.Size;
}

void UCanvas::DrawLine(const FVector2D& Start, const FVector2D& End, const FLinearColor& Color, float Thickness)
{
	FCanvasDrawItem& Item = Items.AddDefaulted_GetRef();
	Item.Kind = ECanvasDrawItemKind::Line;
	Item.Position = Start;
	Item.End = End;
	Item.Color = Color;
	Item.Thickness = Thickness;
}

void UCanvas::DrawTexture(const UTexture* Texture, const FVector2D& Position, const FVector2D& Size, const FVector2D& UV,
	const FVector2D& UVSize, const FLinearColor& Tint, EBlendMode BlendMode, float Rotation, const FVector2D& RotationPivot)
{
	FCanvasDrawItem& Item = Items.AddDefaulted_GetRef();
	Item.Kind = ECanvasDrawItemKind::Texture;
	// Only the pointer is kept, so the texture has to stay alive until the items have been read.
	Item.Texture = Texture;
	Item.Position = Position;
	Item.Size = Size;
	Item.UV = UV;
	Item.UVSize = UVSize;
	Item.Color = Tint;
	Item.BlendMode = BlendMode;
	Item.Rotation = Rotation;
	Item.RotationPivot = RotationPivot;
}

void UCanvas::TextSize(const UFont* Font, const FString& Text, float& OutWidth, float& OutHeight, float Scale) const
{
	const FVector2D Size = FSlateFontService::Get().Measure(Text, UFont::InfoOf(Font)) * double(Scale);
	OutWidth = float(Size.X);
	OutHeight = float(Size.Y);
}

FVector UCanvas::Project(const FVector& WorldLocation, bool bClampToZeroPlane) const
{
	FVector Projected = View.Project(WorldLocation);
	// The negated test also turns a NaN depth into 0, which a plain "Z <= 0" would let through.
	if (bClampToZeroPlane && !(Projected.Z > 0)) Projected.Z = 0;
	return Projected;
}

void UCanvas::Deproject(const FVector2D& ScreenPosition, FVector& OutWorldOrigin, FVector& OutWorldDirection) const
{
	// The success flag is dropped here; a caller recognises an invalid view by the zero direction.
	View.DeprojectScreenToWorld(ScreenPosition, OutWorldOrigin, OutWorldDirection);
}
