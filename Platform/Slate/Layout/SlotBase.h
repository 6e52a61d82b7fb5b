#pragma once
// Stand-in for the engine's panel slots: one child of a panel with its
// padding and alignment, filled with [ ... ]. A slot made by Slot() belongs
// to no panel until the panel's arguments take it ("+ SVerticalBox::Slot()");
// one made by a panel's AddSlot() belongs to it at once. Either way the panel
// becomes the child's parent.

#include "Core/Array.h"
#include "Core/SharedPointer.h"
#include "Slate/Layout/Children.h"
#include "Slate/Layout/Margin.h"
#include "Slate/Types/Attribute.h"
#include "Slate/Types/SlateEnums.h"

class SWidget;

class FSlotBase
{
public:
	FSlotBase();
	virtual ~FSlotBase();
	FSlotBase(const FSlotBase&) = delete;
	FSlotBase& operator=(const FSlotBase&) = delete;

	// The null widget when empty.
	const TSharedRef<SWidget>& GetWidget() const { return Widget; }
	void AttachWidget(const TSharedRef<SWidget>& InWidget);
	// The panel takes the slot: it becomes the parent of the slot's widget.
	void SetOwner(SWidget& InOwner);

private:
	SWidget* Owner = nullptr;
	TSharedRef<SWidget> Widget;

	void ReleaseWidget();
};

template <typename SlotType>
class TBasicLayoutSlot : public FSlotBase
{
public:
	SlotType& operator[](const TSharedRef<SWidget>& InWidget)
	{
		AttachWidget(InWidget);
		return Me();
	}
	SlotType& Padding(TAttribute<FMargin> InPadding)
	{
		SlotPadding = std::move(InPadding);
		return Me();
	}
	SlotType& Padding(float Uniform) { return Padding(TAttribute<FMargin>(FMargin(Uniform))); }
	SlotType& Padding(float Horizontal, float Vertical) { return Padding(TAttribute<FMargin>(FMargin(Horizontal, Vertical))); }
	SlotType& Padding(float Left, float Top, float Right, float Bottom)
	{
		return Padding(TAttribute<FMargin>(FMargin(Left, Top, Right, Bottom)));
	}
	SlotType& HAlign(EHorizontalAlignment InAlignment)
	{
		HAlignment = InAlignment;
		return Me();
	}
	SlotType& VAlign(EVerticalAlignment InAlignment)
	{
		VAlignment = InAlignment;
		return Me();
	}

	FMargin GetPadding() const { return SlotPadding.Get(); }
	EHorizontalAlignment GetHorizontalAlignment() const { return HAlignment; }
	EVerticalAlignment GetVerticalAlignment() const { return VAlignment; }

private:
	TAttribute<FMargin> SlotPadding = FMargin();
	EHorizontalAlignment HAlignment = HAlign_Fill;
	EVerticalAlignment VAlignment = VAlign_Fill;

	SlotType& Me() { return static_cast<SlotType&>(*this); }
};

// The slots of a panel, in order.
template <typename SlotType>
class TPanelChildren final : public FChildren
{
public:
	explicit TPanelChildren(SWidget& InOwner) : Owner(InOwner) {}

	// Takes the slot; the panel becomes its widget's parent.
	SlotType& Add(TUniquePtr<SlotType> Slot)
	{
		Slot->SetOwner(Owner);
		Slots.Add(std::move(Slot));
		return *Slots.Last();
	}
	// False when the widget is in no slot.
	bool RemoveWidget(const TSharedRef<SWidget>& Widget)
	{
		return Slots.RemoveAll([&Widget](const TUniquePtr<SlotType>& Slot) { return Slot->GetWidget() == Widget; }) > 0;
	}
	void Empty() { Slots.Empty(); }

	int32 Num() const override { return Slots.Num(); }
	TSharedRef<SWidget> GetChildAt(int32 Index) const override { return Slots[Index]->GetWidget(); }
	const SlotType& operator[](int32 Index) const { return *Slots[Index]; }

private:
	SWidget& Owner;
	TArray<TUniquePtr<SlotType>> Slots;
};
