#include "Engine/GameViewportClient.h"

#include "Engine/GameFramework/PlayerController.h"
#include "Engine/World.h"

IMPLEMENT_VELMORA_CLASS(UGameViewportClient, "/Script/Engine")
{
	VELMORA_PROPERTY(Canvas, Private);
}

UGameViewportClient::UGameViewportClient()
{
	Canvas = CreateDefaultSubobject<UCanvas>(TEXT("Canvas"));
}

void UGameViewportClient::SetViewportSize(const FIntPoint& NewSize)
{
	Size = FIntPoint(NewSize.X > 0 ? NewSize.X : 1, NewSize.Y > 0 ? NewSize.Y : 1);
}

void UGameViewportClient::Draw()
{
	UWorld* World = GetWorld();
	APlayerController* Controller = World ? World->GetFirstPlayerController() : nullptr;
	AHUD* HUD = Controller ? Controller->GetHUD() : nullptr;
	if (!IsValid(HUD)) return;
	Canvas->BeginFrame(Size.X, Size.Y);
	HUD->PostRender(Canvas);
}
