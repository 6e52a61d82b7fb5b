/*
 * Registers the class with no properties listed; its methods are inline in the header.
 */
#include "Engine/Components/SkyLightComponent.h"

IMPLEMENT_VELMORA_CLASS(USkyLightComponent, "/Script/Engine") {}
