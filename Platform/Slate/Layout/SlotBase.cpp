/*
 * Ties a slot's widget to its panel in either order: a widget attached before SetOwner gets its
 * parent there, a later one in AttachWidget.
 */
#include "Slate/Layout/SlotBase.h"

#include "Slate/Widgets/NullWidget.h"

FSlotBase::FSlotBase() : Widget(SNullWidget::NullWidget) {}

FSlotBase::~FSlotBase()
{
	ReleaseWidget();
}

void FSlotBase::AttachWidget(const TSharedRef<SWidget>& InWidget)
{
	if (Widget == InWidget) return;
	// With no owner this leaves the old widget in place, and the next line overwrites it.
	ReleaseWidget();
	Widget = InWidget;
	if (Owner && Widget != SNullWidget::NullWidget) Widget->AssignParentWidget(Owner->AsShared().ToSharedPtr());
}

void FSlotBase::SetOwner(SWidget& InOwner)
{
	Owner = &InOwner;
	if (Widget != SNullWidget::NullWidget) Widget->AssignParentWidget(Owner->AsShared().ToSharedPtr());
}

void FSlotBase::ReleaseWidget()
{
	// The shared placeholder never has a parent; a widget moved elsewhere keeps its new one.
	if (Widget == SNullWidget::NullWidget || !Owner) return;
	if (Widget->GetParentWidget().Get() == Owner) Widget->AssignParentWidget(nullptr);
	Widget = SNullWidget::NullWidget;
}
