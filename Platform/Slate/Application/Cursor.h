#pragma once
// Stand-in for the engine's platform cursor: what the program does to the
// pointer itself, moving, showing and hiding it.

#include "Core/CoreTypes.h"

// Where the pointer is comes from the input events; the widget application keeps it.
class ICursor
{
public:
	virtual ~ICursor() = default;

	// Desktop pixels.
	virtual void SetPosition(const int32 X, const int32 Y) = 0;
	virtual void Show(bool bShow) = 0;
	virtual bool IsShown() const = 0;
};
