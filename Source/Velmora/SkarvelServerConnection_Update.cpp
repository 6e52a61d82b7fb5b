// The connection's side of the self-updater: starting a check and mirroring
// the updater's state for the HUD's update screen.

#include "SkarvelServerConnection.h"

#include "SkarvelUpdater.h"

void ASkarvelServerConnection::StartUpdatePruefung()
{
	// A new updater replaces the previous one. It runs no check yet, so
	// bUpdateChecking stays clear and the login status stays in place.
	Updater = MakeShared<FSkarvelUpdater>();
}

void ASkarvelServerConnection::RefreshUpdate()
{
	if (!Updater)
	{
		bUpdateActive = false;
		UpdateScreenText = FString();
		UpdateProgress = 0.f;
		return;
	}
	bUpdateActive = Updater->bActive;
	UpdateScreenText = Updater->StepText;
	UpdateProgress = Updater->Progress;
}
