/*
 * Creates the light component as root, so the actor's transform setters have something to move.
 */
#include "Engine/Components/SkyLight.h"

IMPLEMENT_VELMORA_CLASS(ASkyLight, "/Script/Engine")
{
	VELMORA_PROPERTY(LightComponent, Private);
}

ASkyLight::ASkyLight()
{
	LightComponent = CreateDefaultSubobject<USkyLightComponent>(TEXT("LightComponent0"));
	RootComponent = LightComponent;
}
