#pragma once
// Stand-in for the engine's directional light actor: an actor whose root is its
// light component, placed and turned where it is spawned.

#include "Engine/Components/DirectionalLightComponent.h"
#include "Engine/GameFramework/Actor.h"

class ADirectionalLight : public AActor
{
	DECLARE_VELMORA_CLASS(ADirectionalLight, AActor)
public:
	ADirectionalLight();

	UDirectionalLightComponent* GetLightComponent() const { return LightComponent; }

private:
	TObjectPtr<UDirectionalLightComponent> LightComponent;
};
