#pragma once
// Stand-in for the engine's compound widget: a widget built from one child,
// which it keeps in ChildSlot and lays over its whole area; it asks for the
// child's desired size and paints the child.

#include "Slate/Widgets/DeclarativeSyntaxSupport.h"
#include "Slate/Widgets/Widget.h"

class SCompoundWidget : public SWidget
{
public:
	const FChildren& GetChildren() const override { return ChildSlot; }

protected:
	SCompoundWidget() : ChildSlot(*this) {}

	FVector2D ComputeDesiredSize(float) const override
	{
		const TSharedRef<SWidget> Child = ChildSlot.GetWidget();
		return Child->GetVisibility() == EVisibility::Collapsed ? FVector2D::ZeroVector : Child->GetDesiredSize();
	}

	FSimpleSlot ChildSlot;
};
