#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "SkarvelGameUI.h"
#include "SkarvelPreviewGameMode.h"
#include "SkarvelServerConnection.h"

// The game UI widget lives in the viewport below the login form; one made
// without a viewport stays unshown.
void ASkarvelPreviewHUD::CreateGameUI(ASkarvelServerConnection& Connection)
{
	GameUI = SNew(SSkarvelGameUI, &Connection);
	UWorld* World = GetWorld();
	if (UGameViewportClient* Viewport = World ? World->GetGameViewport() : nullptr)
	{
		Viewport->AddViewportWidgetContent(GameUI.ToSharedRef(), 5);
	}
}

bool ASkarvelPreviewHUD::IsPanelOpen() const
{
	return GameUI && !GameUI->OpenPanel.IsEmpty();
}

// Combat overlay with minimap, region map and boss bar.
void ASkarvelPreviewHUD::DrawGameplay() {}

void ASkarvelPreviewHUD::DrawUpdateScreen() {}
