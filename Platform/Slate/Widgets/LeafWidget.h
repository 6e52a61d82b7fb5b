#pragma once
// Stand-in for the engine's leaf widget: a widget without children that
// computes its own desired size and paints itself.

#include "Slate/Widgets/DeclarativeSyntaxSupport.h"
#include "Slate/Widgets/Widget.h"

class SLeafWidget : public SWidget
{
protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override = 0;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
		bool bParentEnabled) const override = 0;
};
