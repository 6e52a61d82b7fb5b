#include "Engine/GameFramework/HUD.h"

#include "Engine/GameFramework/PlayerController.h"

IMPLEMENT_VELMORA_CLASS(AHUD, "/Script/Engine")
{
	Class.SetConfigName(TEXT("Game"));
}

void AHUD::PostRender(UCanvas* InCanvas)
{
	if (!InCanvas || IsActorBeingDestroyed()) return;
	Canvas = InCanvas;
	DrawHUD();
	Canvas = nullptr;
}

void AHUD::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	PlayerOwner = Cast<APlayerController>(GetOwner());
}
