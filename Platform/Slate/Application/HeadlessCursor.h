#pragma once
// The cursor of a run without a window: it only remembers where it was put and
// whether it is shown, so tests can read both.

#include "Slate/Application/Cursor.h"

class FHeadlessCursor final : public ICursor
{
public:
	void SetPosition(const int32 X, const int32 Y) override
	{
		PositionX = X;
		PositionY = Y;
	}
	void Show(bool bShow) override { bShown = bShow; }
	bool IsShown() const override { return bShown; }

	int32 GetPositionX() const { return PositionX; }
	int32 GetPositionY() const { return PositionY; }

private:
	int32 PositionX = 0;
	int32 PositionY = 0;
	bool bShown = false;
};
