#pragma once
// The game UI: the widget over the world that shows at most one panel at a
// time. The HUD creates it once with the connection and adds it to the game
// viewport; the control loop and the minimap read what it has open.

#include "Core/CoreMinimal.h"
#include "CoreUObject/Object.h"
#include "SkarvelSettings.h"
#include "Slate/Widgets/CompoundWidget.h"

class ASkarvelServerConnection;
class SBorder;

class SSkarvelGameUI : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SSkarvelGameUI) {}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs, ASkarvelServerConnection* InConnection);

	// Opens the named panel, or closes it when it is the open one (ignoring
	// case) or the name is empty. Every call counts as a UI change for the
	// connection, so a click that closed a panel does not reach the world.
	void Toggle(const FString& Name);
	// Builds the open panel anew.
	void Rebuild();
	// The minimap's edge length in pixels.
	float KartenKante() const;

	bool SupportsKeyboardFocus() const override { return true; }

	// Held weakly: the widget never keeps the actor alive.
	TWeakObjectPtr<ASkarvelServerConnection> Connection;
	TSharedPtr<SBorder> PanelBorder;
	// As given to Toggle; empty while no panel is open.
	FString OpenPanel;
	// The settings in force when the UI was built.
	FSkarvelSettings Settings;
};
