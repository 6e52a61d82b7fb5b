#include "SkarvelPreviewGameMode.h"
#include "SkarvelServerConnection.h"

// The game UI widget lives in the viewport below the login form.
void ASkarvelPreviewHUD::CreateGameUI(ASkarvelServerConnection& /*Connection*/) {}

bool ASkarvelPreviewHUD::IsPanelOpen(const ASkarvelServerConnection& Connection) const
{
	return Connection.bPanelOpen;
}

// Combat overlay with minimap, region map and boss bar.
void ASkarvelPreviewHUD::DrawGameplay() {}

void ASkarvelPreviewHUD::DrawUpdateScreen() {}
