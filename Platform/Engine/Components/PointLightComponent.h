#pragma once
// Stand-in for the engine's point light component: light from the component's
// location in every direction, reaching as far as its attenuation radius (cm).

#include "Engine/Components/LightComponent.h"

class UPointLightComponent : public ULightComponent
{
	DECLARE_VELMORA_CLASS(UPointLightComponent, ULightComponent)
public:
	UPointLightComponent() { Intensity = 5000; }

	float AttenuationRadius = 1000;
	void SetAttenuationRadius(float NewRadius) { AttenuationRadius = NewRadius; }
};
