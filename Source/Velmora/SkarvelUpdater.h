#pragma once
// The self-updater of one update attempt, owned by the connection. Only the
// state the connection mirrors for the HUD is here so far.

#include "Core/CoreMinimal.h"

class FSkarvelUpdater : public TSharedFromThis<FSkarvelUpdater>
{
public:
	// The current status text; the connection shows it as its update text.
	FString Message;
	// An update is being prepared or installed: the HUD draws the update screen.
	bool bActive = false;
	// The text of the update screen.
	FString StepText;
	// Download progress, 0..1.
	float Progress = 0.f;
};
