#pragma once
// Stand-in for the engine's directional light component: light from far away
// along the component's forward direction (a sun), with a priority among
// directional lights for forward shading.

#include "Engine/Components/LightComponent.h"

class UDirectionalLightComponent : public ULightComponent
{
	DECLARE_VELMORA_CLASS(UDirectionalLightComponent, ULightComponent)
public:
	UDirectionalLightComponent() { Intensity = 10; }

	int32 ForwardShadingPriority = 0;
	void SetForwardShadingPriority(int32 NewPriority) { ForwardShadingPriority = NewPriority; }
};
