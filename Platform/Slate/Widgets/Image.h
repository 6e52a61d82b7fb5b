#pragma once
// Stand-in for the engine's image: a brush at its image size, tinted by a
// colour; both may be bound. A null brush takes no room and draws nothing.

#include "Slate/Styling/SlateBrush.h"
#include "Slate/Widgets/LeafWidget.h"

class SImage : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SImage) : _Image(nullptr), _ColorAndOpacity(FLinearColor::White) {}
	SLATE_ATTRIBUTE(const FSlateBrush*, Image)
	SLATE_ATTRIBUTE(FSlateColor, ColorAndOpacity)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs)
	{
		Image = InArgs._Image;
		ColorAndOpacity = InArgs._ColorAndOpacity;
	}
	void SetImage(TAttribute<const FSlateBrush*> InImage) { Image = std::move(InImage); }
	void SetColorAndOpacity(TAttribute<FSlateColor> InColor) { ColorAndOpacity = std::move(InColor); }

protected:
	FVector2D ComputeDesiredSize(float) const override
	{
		const FSlateBrush* Brush = Image.Get();
		return Brush ? Brush->ImageSize : FVector2D::ZeroVector;
	}
	int32 OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
		bool bParentEnabled) const override
	{
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), Image.Get(),
			DrawEffectFor(bParentEnabled), ColorAndOpacity.Get().GetSpecifiedColor() * InWidgetStyle.GetColorAndOpacityTint());
		return LayerId;
	}

private:
	TAttribute<const FSlateBrush*> Image;
	TAttribute<FSlateColor> ColorAndOpacity;
};
