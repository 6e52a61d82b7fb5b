#pragma once
// Stand-in for the engine's canvas: the surface a HUD draws on in one frame,
// as large as the viewport. The frame begins it with the viewport's size.

#include "CoreUObject/Object.h"

class UCanvas : public UObject
{
	DECLARE_VELMORA_CLASS(UCanvas, UObject)
public:
	int32 SizeX = 0;
	int32 SizeY = 0;

	void BeginFrame(int32 InSizeX, int32 InSizeY)
	{
		SizeX = InSizeX;
		SizeY = InSizeY;
	}
};
