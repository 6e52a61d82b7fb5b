/*
 * Reserves room in a layout by reporting its size attribute as the desired size.
 */
#pragma once
// Stand-in for the engine's spacer: empty room of a (possibly bound) size.

#include "Slate/Widgets/LeafWidget.h"

class SSpacer : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SSpacer) : _Size(FVector2D::ZeroVector) {}
	SLATE_ATTRIBUTE(FVector2D, Size)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs) { Size = InArgs._Size; }
	void SetSize(TAttribute<FVector2D> InSize) { Size = std::move(InSize); }

protected:
	// Read afresh at each call, so a bound size can change without SetSize.
	FVector2D ComputeDesiredSize(float) const override { return Size.Get(); }
	int32 OnPaint(const FPaintArgs&, const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32 LayerId,
		const FWidgetStyle&, bool) const override
	{
		// Nothing is drawn, so the incoming layer is returned unused.
		return LayerId;
	}

private:
	TAttribute<FVector2D> Size;
};
