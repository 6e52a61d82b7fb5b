#pragma once
// Stand-in for the engine's box panels: SHorizontalBox and SVerticalBox lay
// their slots side by side or one below the other. A slot takes its
// child's desired size (AutoWidth, AutoHeight) or a share of the room left
// by those, by weight (FillWidth, FillHeight; the default, weight 1); a
// maximum size caps either. Across the box each child is aligned in the
// whole breadth.

#include "Slate/Layout/SlotBase.h"
#include "Slate/Widgets/DeclarativeSyntaxSupport.h"
#include "Slate/Widgets/Widget.h"

template <typename SlotType>
class TBoxSlot : public TBasicLayoutSlot<SlotType>
{
public:
	bool IsAutoSize() const { return bAutoSize; }
	float GetFillWeight() const { return FillWeight; }
	// 0: no maximum.
	float GetMaxSize() const { return MaxSize.Get(); }

protected:
	SlotType& SetAuto()
	{
		bAutoSize = true;
		return static_cast<SlotType&>(*this);
	}
	SlotType& SetFill(float Weight)
	{
		bAutoSize = false;
		FillWeight = Weight;
		return static_cast<SlotType&>(*this);
	}
	SlotType& SetMax(TAttribute<float> InMaxSize)
	{
		MaxSize = std::move(InMaxSize);
		return static_cast<SlotType&>(*this);
	}

private:
	bool bAutoSize = false;
	float FillWeight = 1.0f;
	TAttribute<float> MaxSize = 0.0f;
};

class SBoxPanel : public SWidget
{
public:
	class FSlot : public TBoxSlot<FSlot>
	{
	public:
		FSlot& AutoWidth() { return SetAuto(); }
		FSlot& AutoHeight() { return SetAuto(); }
		FSlot& FillWidth(float Weight) { return SetFill(Weight); }
		FSlot& FillHeight(float Weight) { return SetFill(Weight); }
		FSlot& MaxWidth(TAttribute<float> InMaxWidth) { return SetMax(std::move(InMaxWidth)); }
		FSlot& MaxHeight(TAttribute<float> InMaxHeight) { return SetMax(std::move(InMaxHeight)); }
	};

	// A new slot at the end, owned by the box at once.
	FSlot& AddSlot() { return Children.Add(MakeUnique<FSlot>()); }
	// False when the widget is in no slot.
	bool RemoveSlot(const TSharedRef<SWidget>& SlotWidget) { return Children.RemoveWidget(SlotWidget); }
	void ClearChildren() { Children.Empty(); }
	int32 NumSlots() const { return Children.Num(); }

	const FChildren& GetChildren() const override { return Children; }
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& ArrangedChildren) const override;

protected:
	explicit SBoxPanel(EOrientation InOrientation) : Orientation(InOrientation), Children(*this) {}

	void TakeSlots(TArray<TUniquePtr<FSlot>>& Slots);
	FVector2D ComputeDesiredSize(float) const override;

private:
	EOrientation Orientation;
	TPanelChildren<FSlot> Children;
};

class SHorizontalBox : public SBoxPanel
{
public:
	using FSlot = SBoxPanel::FSlot;
	// A slot for "+ SHorizontalBox::Slot()"; the box's arguments take it over.
	static FSlot& Slot() { return *new FSlot(); }

	SLATE_BEGIN_ARGS(SHorizontalBox) {}
	SLATE_SUPPORTS_SLOT(FSlot)
	SLATE_END_ARGS()

	SHorizontalBox() : SBoxPanel(Orient_Horizontal) {}
	void Construct(const FArguments& InArgs) { TakeSlots(InArgs.Slots); }
};

class SVerticalBox : public SBoxPanel
{
public:
	using FSlot = SBoxPanel::FSlot;
	// A slot for "+ SVerticalBox::Slot()"; the box's arguments take it over.
	static FSlot& Slot() { return *new FSlot(); }

	SLATE_BEGIN_ARGS(SVerticalBox) {}
	SLATE_SUPPORTS_SLOT(FSlot)
	SLATE_END_ARGS()

	SVerticalBox() : SBoxPanel(Orient_Vertical) {}
	void Construct(const FArguments& InArgs) { TakeSlots(InArgs.Slots); }
};
