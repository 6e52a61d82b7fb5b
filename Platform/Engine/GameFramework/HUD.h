#pragma once
// Stand-in for the engine's HUD: an actor of its player controller that
// draws on a canvas once per frame, after the actors have ticked. Canvas is
// set only while DrawHUD runs.

#include "Engine/Canvas.h"
#include "Engine/GameFramework/Actor.h"

class APlayerController;

class AHUD : public AActor
{
	DECLARE_VELMORA_CLASS(AHUD, AActor)
public:
	AHUD() = default;
	explicit AHUD(const FObjectInitializer& Initializer) : AActor(Initializer) {}

	TObjectPtr<APlayerController> PlayerOwner;
	TObjectPtr<UCanvas> Canvas;

	APlayerController* GetOwningPlayerController() const { return PlayerOwner; }
	virtual void DrawHUD() {}
	// The viewport's frame: DrawHUD on InCanvas.
	void PostRender(UCanvas* InCanvas);

	void PostInitializeComponents() override;
};
