#pragma once
// Stand-in for the engine's compound widget: a widget built from one child,
// which it keeps in ChildSlot and lays over its whole area.

#include "Slate/Widgets/Widget.h"

class SCompoundWidget : public SWidget
{
public:
	const FChildren& GetChildren() const override { return ChildSlot; }

protected:
	SCompoundWidget() : ChildSlot(*this) {}

	FSimpleSlot ChildSlot;
};
