/*
 * Runs the panel layer over the game world: one border holds whichever panel is open. Toggle
 * settles the open name first, then brings the connection actor, the input mode, the border's
 * content and the keyboard focus in line with it. Construct has to run before that, since it
 * creates the border and stores the weak connection that the visibility check reads again each
 * time it is evaluated.
 */
#include "SkarvelGameUI.h"

#include "Engine/GameFramework/PlayerController.h"
#include "Engine/World.h"
#include "SkarvelPreviewGameMode.h"
#include "SkarvelServerConnection.h"
#include "Slate/Application/SlateApplication.h"
#include "Slate/Widgets/Border.h"
#include "Slate/Widgets/BoxPanel.h"
#include "Slate/Widgets/TextBlock.h"

#include <cmath>

void SSkarvelGameUI::Construct(const FArguments& /*InArgs*/, ASkarvelServerConnection* InConnection)
{
	Connection = InConnection;
	Settings = FSkarvelSettings::Laufend();
	ChildSlot[SAssignNew(PanelBorder, SBorder).Visibility(EVisibility::Collapsed)];
	// Shown only once the server has welcomed the player; the widget itself
	// takes no clicks, so the world under it gets them.
	SetVisibility(TAttribute<EVisibility>::Create([this] {
		const ASkarvelServerConnection* Actor = Connection.Get();
		return Actor && Actor->bJoined ? EVisibility::SelfHitTestInvisible : EVisibility::Collapsed;
	}));
}

void SSkarvelGameUI::Toggle(const FString& Name)
{
	// An empty name closes in both branches: it either equals the empty open name or is stored as
	// the new one. A different name replaces the open panel directly, with no closed state
	// between.
	OpenPanel = OpenPanel.Equals(Name, ESearchCase::IgnoreCase) ? FString() : Name;
	const bool bOpen = !OpenPanel.IsEmpty();
	if (ASkarvelServerConnection* Actor = Connection.Get())
	{
		++Actor->UiRevision;
		Actor->bPanelOpen = bOpen;
		if (UWorld* World = Actor->GetWorld(); World && World->GetFirstPlayerController())
		{
			SetSkarvelInputMode(World->GetFirstPlayerController(), bOpen ? TSharedPtr<SWidget>(AsShared()) : nullptr);
		}
	}
	if (bOpen)
	{
		// Rebuilding before the border turns visible keeps the previous panel's content from
		// showing under the new name.
		Rebuild();
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Get().SetKeyboardFocus(AsShared(), EFocusCause::SetDirectly);
		}
	}
	if (PanelBorder)
	{
		PanelBorder->SetVisibility(bOpen ? EVisibility::Visible : EVisibility::Collapsed);
	}
	// The widget accepts keyboard focus, so closing has to hand it back to the viewport or key
	// presses would keep going here.
	if (!bOpen && FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().SetAllUserFocusToGameViewport(EFocusCause::SetDirectly);
	}
}

void SSkarvelGameUI::Rebuild()
{
	if (!PanelBorder)
	{
		return;
	}
	// The panel bodies come with the panels themselves; until then the open
	// panel shows its name.
	PanelBorder->SetContent(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[SNew(STextBlock).Text(OpenPanel)]);
}

float SSkarvelGameUI::KartenKante() const
{
	const float Kante = Settings.KartenKante;
	// A NaN or infinite setting is replaced by 220 before the clamp sees it; 100 becomes 140 and
	// 500 becomes 420.
	return std::isfinite(Kante) ? FMath::Clamp(Kante, 140.0f, 420.0f) : 220.0f;
}
