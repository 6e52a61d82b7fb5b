/*
 * Makes the light component the actor's root, so placing or turning the actor places or turns the
 * light.
 */
#include "Engine/Components/DirectionalLight.h"

IMPLEMENT_VELMORA_CLASS(ADirectionalLight, "/Script/Engine")
{
	VELMORA_PROPERTY(LightComponent, Private);
}

ADirectionalLight::ADirectionalLight()
{
	LightComponent = CreateDefaultSubobject<UDirectionalLightComponent>(TEXT("LightComponent0"));
	RootComponent = LightComponent;
}
