#pragma once
// The local profile: one JSON object per profile name in the user's profile
// folder, read once at start and written back whole by whoever changed it.
// It also publishes this process's status file for the installer and takes
// part in the update handshake. Switched off for a run, Data is an empty
// object and nothing is written.

#include "Core/CoreMinimal.h"
#include "Json/JsonObject.h"

struct FSkarvelProfile
{
	TSharedPtr<FJsonObject> Data;
	FString Directory;
	FString ProfileName = TEXT("1");
	bool bEnabled = false;
	FString ProfilePath;
	FString StatusPath;
	int64 Build = 0;
	bool bJobAcked = false;

	// Decides once whether the profile may be written this run and reads it.
	void Initialize(bool bNetworkProbe);
	// False when switched off or when the write fails; the old file then stays.
	bool Save() const;
	// Only inside an application bundle; also acknowledges the installer's job once.
	void WriteStatus(bool bSafe, bool bBusy);
	void RemoveStatus() const;
};
