#pragma once
// Stand-in for the engine's null widget: the shared placeholder of an empty
// slot. Slots count it as no child, so it is never laid out or given a parent.

#include "Slate/Widgets/Widget.h"

class SNullWidget final : public SWidget
{
public:
	static const TSharedRef<SWidget> NullWidget;
};
