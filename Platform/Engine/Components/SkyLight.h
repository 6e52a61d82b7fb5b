#pragma once
// Stand-in for the engine's sky light actor: an actor whose root is its
// light component, placed and turned where it is spawned.

#include "Engine/Components/SkyLightComponent.h"
#include "Engine/GameFramework/Actor.h"

class ASkyLight : public AActor
{
	DECLARE_VELMORA_CLASS(ASkyLight, AActor)
public:
	ASkyLight();

	USkyLightComponent* GetLightComponent() const { return LightComponent; }

private:
	TObjectPtr<USkyLightComponent> LightComponent;
};
