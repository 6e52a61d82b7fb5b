/*
 * Registers the light base class; its values and setters are inline in the header.
 */
#include "Engine/Components/LightComponent.h"

IMPLEMENT_VELMORA_CLASS(ULightComponent, "/Script/Engine") {}
