/*
 * Declares a single-child box whose wanted size can be fixed or bounded on each axis separately.
 * Each limit is an attribute holding an optional size, so a bound function can switch a limit on
 * and off as well as change it. ComputeDesiredSize applies the limits, and ArrangeChildren places
 * the child in the space allotted.
 */
#pragma once
// Stand-in for the engine's box: one child with padding and alignment, whose
// desired size can be fixed (WidthOverride, HeightOverride) or bounded
// (MinDesired..., MaxDesired...); all of them may be bound.

#include "Slate/Layout/Margin.h"
#include "Slate/Widgets/CompoundWidget.h"

// A size that may be unset.
struct FOptionalSize
{
	constexpr FOptionalSize() = default;
	// Implicit, so a plain number can be given where a size is expected. Zero counts as a set
	// size, not as unset.
	constexpr FOptionalSize(float InSize) : Size(InSize), bSet(true) {}

	constexpr bool IsSet() const { return bSet; }
	// Gives 0 when unset, so ask IsSet first.
	constexpr float Get() const { return Size; }

private:
	float Size = 0;
	bool bSet = false;
};

class SBox : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SBox) : _HAlign(HAlign_Fill), _VAlign(VAlign_Fill), _Padding(FMargin()) {}
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
	SLATE_ARGUMENT(EVerticalAlignment, VAlign)
	SLATE_ATTRIBUTE(FMargin, Padding)
	SLATE_ATTRIBUTE(FOptionalSize, WidthOverride)
	SLATE_ATTRIBUTE(FOptionalSize, HeightOverride)
	SLATE_ATTRIBUTE(FOptionalSize, MinDesiredWidth)
	SLATE_ATTRIBUTE(FOptionalSize, MinDesiredHeight)
	SLATE_ATTRIBUTE(FOptionalSize, MaxDesiredWidth)
	SLATE_ATTRIBUTE(FOptionalSize, MaxDesiredHeight)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	void SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot[InContent]; }
	// Passing FOptionalSize() lifts the override, and the width follows the content and its bounds
	// again.
	void SetWidthOverride(TAttribute<FOptionalSize> InWidth) { WidthOverride = std::move(InWidth); }
	void SetHeightOverride(TAttribute<FOptionalSize> InHeight) { HeightOverride = std::move(InHeight); }
	void SetPadding(TAttribute<FMargin> InPadding) { Padding = std::move(InPadding); }

	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& ArrangedChildren) const override;

protected:
	FVector2D ComputeDesiredSize(float) const override;

private:
	EHorizontalAlignment HAlign = HAlign_Fill;
	EVerticalAlignment VAlign = VAlign_Fill;
	TAttribute<FMargin> Padding;
	// An attribute never given reads as a default FOptionalSize, which is itself unset, so the
	// size code need not ask whether the attribute is set.
	TAttribute<FOptionalSize> WidthOverride;
	TAttribute<FOptionalSize> HeightOverride;
	TAttribute<FOptionalSize> MinDesiredWidth;
	TAttribute<FOptionalSize> MinDesiredHeight;
	TAttribute<FOptionalSize> MaxDesiredWidth;
	TAttribute<FOptionalSize> MaxDesiredHeight;
};
