#pragma once
// Stand-in for the engine's sky light component: ambient light from the sky
// around the scene. A change shows once the sky is captured again; the
// captures are counted, since there is no sky to capture here.

#include "Engine/Components/LightComponent.h"

class USkyLightComponent : public ULightComponent
{
	DECLARE_VELMORA_CLASS(USkyLightComponent, ULightComponent)
public:
	void RecaptureSky() { ++CaptureCount; }
	int32 GetCaptureCount() const { return CaptureCount; }

private:
	int32 CaptureCount = 0;
};
