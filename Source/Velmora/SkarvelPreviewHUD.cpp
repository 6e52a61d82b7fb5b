#include "SkarvelPreviewGameMode.h"

#include "Core/Misc/DateTime.h"
#include "SkarvelServerConnection.h"

IMPLEMENT_VELMORA_CLASS(ASkarvelPreviewHUD, "/Script/Velmora")
{
	VELMORA_PROPERTY(ExplorationTexture, Private);
}

// While a saved account is being checked or connected, the form stays away.
bool ASkarvelServerConnection::bLoginFormNeeded() const
{
	if (bJoined || bLoginRequested)
	{
		return !bJoined;
	}
	const bool bSavedAccount = !SavedToken().TrimStartAndEnd().IsEmpty();
	return !(bSavedAccount && (bBusy || bConnecting));
}

// The server's save time in UTC, without any zone conversion.
FString ASkarvelServerConnection::SpeicherstandText() const
{
	if (SavedAt <= 0)
	{
		return FString();
	}
	return FString::Printf(TEXT("Zuletzt gesichert: %s"), FDateTime::FromUnixTimestamp(SavedAt).ToString(TEXT("%d.%m. %H:%M")));
}
