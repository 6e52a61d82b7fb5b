/*
 * Turns paint calls into plain draw elements and prints such elements as text. Each Make function
 * first drops input that would show nothing, then asks AddElement for an entry that already
 * carries type, layer, geometry and clip, and last fills in the fields its own kind needs. The
 * clip stack is the shared state: whatever clip is on top when a Make function runs decides
 * whether the element is culled, and it is stored with the element. Reset must therefore come
 * before a new frame's painting, not during it.
 */
#include "Slate/Rendering/DrawElements.h"

#include "Core/Log.h"

// The pointer returned points into the Elements array, so it holds only until the next element is
// added, which may move the array. The Make functions fill it in at once and do not keep it.
FSlateDrawElement* FSlateWindowElementList::AddElement(ESlateDrawElementType Type, int32 Layer, const FPaintGeometry& Geometry)
{
	const FSlateRect& Clip = GetClipRect();
	// Lines may reach outside their widget's rectangle; the renderer clips them.
	const bool bCulled = Type == ESlateDrawElementType::Lines ? Clip.IsEmpty() : !Geometry.GetRect().Overlaps(Clip);
	if (bCulled) return nullptr;
	FSlateDrawElement& Element = Elements.AddDefaulted_GetRef();
	Element.Type = Type;
	Element.Layer = Layer;
	Element.Position = Geometry.AbsolutePosition;
	Element.Size = Geometry.AbsoluteSize;
	Element.Scale = Geometry.Scale;
	Element.ClipRect = Clip;
	return &Element;
}

// Bounds becomes the bottom entry of the clip stack, which PopClip does not remove, so GetClipRect
// has an entry to return. Clips still pushed from the last frame are dropped.
void FSlateWindowElementList::Reset(const FSlateRect& Bounds)
{
	Elements.Reset();
	ClipStack.Reset();
	ClipStack.Add(Bounds);
}

void FSlateDrawElement::MakeBox(FSlateWindowElementList& ElementList, int32 InLayer, const FPaintGeometry& PaintGeometry,
	const FSlateBrush* InBrush, ESlateDrawEffect InDrawEffects, const FLinearColor& InTint)
{
	if (!InBrush || InBrush->DrawAs == ESlateBrushDrawType::NoDrawType) return;
	// The picture decides the type, not DrawAs: an image brush with a null texture is recorded as
	// a box.
	const ESlateDrawElementType Type = InBrush->HasPicture() ? ESlateDrawElementType::Image : ESlateDrawElementType::Box;
	FSlateDrawElement* Element = ElementList.AddElement(Type, InLayer, PaintGeometry);
	if (!Element) return;
	// The brush is copied, so the caller's brush may change or go away after painting; the texture
	// it points to is still owned elsewhere.
	Element->Brush = *InBrush;
	Element->Tint = InBrush->GetTint().GetSpecifiedColor() * InTint;
	Element->Effect = InDrawEffects;
}

void FSlateDrawElement::MakeLines(FSlateWindowElementList& ElementList, int32 InLayer, const FPaintGeometry& PaintGeometry,
	const TArray<FVector2D>& LocalPoints, ESlateDrawEffect InDrawEffects, const FLinearColor& InTint, bool bInAntialias,
	float InThickness)
{
	// A single point makes no segment.
	if (LocalPoints.Num() < 2) return;
	FSlateDrawElement* Element = ElementList.AddElement(ESlateDrawElementType::Lines, InLayer, PaintGeometry);
	if (!Element) return;
	Element->Points.Reserve(LocalPoints.Num());
	for (const FVector2D& Point : LocalPoints)
	{
		// Points come in local units and are stored in desktop pixels: at position (100,50) and
		// scale 2, the local point (10,5) becomes (120,60).
		Element->Points.Add(PaintGeometry.AbsolutePosition + Point * double(PaintGeometry.Scale));
	}
	Element->Tint = InTint;
	Element->Effect = InDrawEffects;
	Element->bAntialias = bInAntialias;
	Element->Thickness = InThickness;
}

void FSlateDrawElement::MakeText(FSlateWindowElementList& ElementList, int32 InLayer, const FPaintGeometry& PaintGeometry,
	const FString& InText, const FSlateFontInfo& InFont, ESlateDrawEffect InDrawEffects, const FLinearColor& InTint)
{
	if (InText.IsEmpty()) return;
	FSlateDrawElement* Element = ElementList.AddElement(ESlateDrawElementType::Text, InLayer, PaintGeometry);
	if (!Element) return;
	Element->Text = InText;
	Element->Font = InFont;
	Element->Tint = InTint;
	Element->Effect = InDrawEffects;
}

FString DescribeRect(const FVector2D& Position, const FVector2D& Size)
{
	return FString::Printf(TEXT("(%g,%g %gx%g)"), Position.X, Position.Y, Size.X, Size.Y);
}

FString DescribeColor(const FLinearColor& Color)
{
	return FString::Printf(TEXT("(%.3f,%.3f,%.3f,%.3f)"), Color.R, Color.G, Color.B, Color.A);
}

FString DescribeDrawElement(const FSlateDrawElement& Element)
{
	// Indexed by the enum's value, so the order here must follow ESlateDrawElementType, and a new
	// type needs a name here.
	static const TCHAR* const Kinds[] = {TEXT("box"), TEXT("image"), TEXT("lines"), TEXT("text")};
	FString Line = FString::Printf(TEXT("%s layer=%d rect=%s color=%s"), Kinds[int32(Element.Type)], Element.Layer,
		*DescribeRect(Element.Position, Element.Size), *DescribeColor(Element.Tint));
	if (Element.Effect == ESlateDrawEffect::DisabledEffect) Line += TEXT(" disabled");
	switch (Element.Type)
	{
	case ESlateDrawElementType::Box:
	case ESlateDrawElementType::Image:
		if (!Element.Brush.ResourceName.IsNone()) Line += TEXT(" brush=") + Element.Brush.ResourceName.ToString();
		if (Element.Brush.DrawAs == ESlateBrushDrawType::RoundedBox)
			Line += FString::Printf(TEXT(" radius=%g"), Element.Brush.CornerRadius);
		if (Element.Type == ESlateDrawElementType::Image)
			Line += FString::Printf(TEXT(" image=%gx%g"), Element.Brush.ImageSize.X, Element.Brush.ImageSize.Y);
		break;
	case ESlateDrawElementType::Lines:
		Line += FString::Printf(TEXT(" thickness=%g antialias=%d points="), Element.Thickness, Element.bAntialias ? 1 : 0);
		for (int32 Index = 0; Index < Element.Points.Num(); ++Index)
		{
			// A space goes before each point but the first, as in "0,0 10,5".
			Line += FString::Printf(
				TEXT("%s%g,%g"), Index ? TEXT(" ") : TEXT(""), Element.Points[Index].X, Element.Points[Index].Y);
		}
		break;
	case ESlateDrawElementType::Text:
		Line += FString::Printf(TEXT(" font=%s %g clip=%s text=\"%s\""), *Element.Font.TypefaceFontName.ToString(),
			Element.Font.Size, *DescribeRect(Element.ClipRect.GetTopLeft(), Element.ClipRect.GetSize()),
			*SafeLogText(Element.Text));
		break;
	}
	return Line;
}
