#pragma once
// Stand-in for the engine's layout and painting enumerations.

#include "Core/CoreTypes.h"

enum EHorizontalAlignment : uint8
{
	HAlign_Fill,
	HAlign_Left,
	HAlign_Center,
	HAlign_Right,
};

enum EVerticalAlignment : uint8
{
	VAlign_Fill,
	VAlign_Top,
	VAlign_Center,
	VAlign_Bottom,
};

enum EOrientation : uint8
{
	Orient_Horizontal,
	Orient_Vertical,
};

namespace ETextJustify
{
enum Type : uint8
{
	Left,
	Center,
	Right,
};
}

// Every frame lays out and paints the whole tree anew, so an invalidation
// only documents that the widget's look changed outside its attributes.
enum class EInvalidateWidgetReason : uint8
{
	None = 0,
	Layout = 1 << 0,
	Paint = 1 << 1,
};

enum class ESlateDrawEffect : uint8
{
	None = 0,
	// Drawn greyed out: the element belongs to a disabled widget.
	DisabledEffect = 1 << 0,
};

// Why a text field handed its text over.
namespace ETextCommit
{
enum Type : uint8
{
	// Set from code.
	Default,
	// Enter in a single-line field.
	OnEnter,
	// The focus went to another widget (mouse, Tab, set by the program).
	OnUserMovedFocus,
	// The focus was cleared, or the field left the tree.
	OnCleared,
};
}
