/*
 * Registers the directional light component's class; its defaults and setter are inline in the
 * header.
 */
#include "Engine/Components/DirectionalLightComponent.h"

IMPLEMENT_VELMORA_CLASS(UDirectionalLightComponent, "/Script/Engine") {}
