/*
 * Registers the point light component's class; its defaults and setter are inline in the header.
 */
#include "Engine/Components/PointLightComponent.h"

IMPLEMENT_VELMORA_CLASS(UPointLightComponent, "/Script/Engine") {}
