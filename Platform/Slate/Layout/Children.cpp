/*
 * Keeps a compound's single child and that child's parent link in step: attaching releases the old
 * child before the new one gets its parent, and the null widget is stored as an empty pointer.
 */
#include "Slate/Layout/Children.h"

#include "Slate/Widgets/NullWidget.h"

TSharedRef<SWidget> FNoChildren::GetChildAt(int32) const
{
	checkNoEntry();
}

void FSimpleSlot::AttachWidget(const TSharedRef<SWidget>& InWidget)
{
	if (Widget == InWidget) return;
	if (InWidget == SNullWidget::NullWidget)
	{
		DetachWidget();
		return;
	}
	const TSharedPtr<SWidget> OwnerPointer(Owner.weak_from_this().lock());
	// Children are attached once the owner is shared (see the class comment).
	check(OwnerPointer.IsValid());
	DetachWidget();
	Widget = InWidget;
	InWidget->AssignParentWidget(OwnerPointer);
}

void FSimpleSlot::DetachWidget()
{
	// Keeps the old child alive past the Reset; one already adopted by another parent keeps that
	// parent.
	const TSharedPtr<SWidget> Old = Widget;
	Widget.Reset();
	if (Old && Old->GetParentWidget().Get() == &Owner) Old->AssignParentWidget(nullptr);
}

TSharedRef<SWidget> FSimpleSlot::GetWidget() const
{
	return Widget ? Widget.ToSharedRef() : SNullWidget::NullWidget;
}

TSharedRef<SWidget> FSimpleSlot::GetChildAt(int32 Index) const
{
	check(Index == 0 && Widget);
	return Widget.ToSharedRef();
}
