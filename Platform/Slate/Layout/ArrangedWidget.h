#pragma once
// Stand-in for the engine's arranged widget: a widget together with the
// geometry its parent gave it in the current layout.

#include "Core/SharedPointer.h"
#include "Slate/Layout/Geometry.h"

class SWidget;

struct FArrangedWidget
{
	TSharedRef<SWidget> Widget;
	FGeometry Geometry;
};
