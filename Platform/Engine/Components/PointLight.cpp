/*
 * Makes the light component the actor's root, so moving the actor moves the light.
 */
#include "Engine/Components/PointLight.h"

IMPLEMENT_VELMORA_CLASS(APointLight, "/Script/Engine")
{
	VELMORA_PROPERTY(LightComponent, Private);
}

APointLight::APointLight()
{
	LightComponent = CreateDefaultSubobject<UPointLightComponent>(TEXT("LightComponent0"));
	RootComponent = LightComponent;
}
