#pragma once
// Stand-in for the engine's point light actor: an actor whose root is its
// light component, placed and turned where it is spawned.

#include "Engine/Components/PointLightComponent.h"
#include "Engine/GameFramework/Actor.h"

class APointLight : public AActor
{
	DECLARE_VELMORA_CLASS(APointLight, AActor)
public:
	APointLight();

	UPointLightComponent* GetLightComponent() const { return LightComponent; }

private:
	TObjectPtr<UPointLightComponent> LightComponent;
};
