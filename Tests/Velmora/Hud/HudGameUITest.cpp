/*
 * Follows the game UI widget through its life: the first frame or an earlier TogglePanel makes it,
 * later calls reuse it, and EndPlay takes it out of the viewport together with the login form. The
 * viewport has to be given to the world before either of them runs, because the tests look for the
 * widgets in its overlay.
 */
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "ExactText.h"
#include "HudTestWorld.h"
#include "SkarvelGameUI.h"
#include "Slate/Widgets/GameViewport.h"

namespace
{
// Compares addresses, so another widget of the same type does not count. A missing viewport or a
// null widget gives false.
bool InViewport(UWorld* World, const TSharedPtr<SWidget>& Widget)
{
	const UGameViewportClient* Viewport = World->GetGameViewport();
	if (!Viewport || !Viewport->GetGameViewportWidget() || !Widget) return false;
	for (const TSharedRef<SWidget>& Shown : Viewport->GetGameViewportWidget()->GetOverlayWidgets())
	{
		if (&Shown.Get() == Widget.Get()) return true;
	}
	return false;
}

void GiveViewport(UWorld* World)
{
	World->SetGameViewport(NewObject<UGameViewportClient>(World));
}
} // namespace

TEST_F(FHudTest, TheGameUIIsMadeOnceBelowTheFormAndLeavesWithTheHud)
{
	StartHud();
	GiveViewport(World);
	Frame();
	ASSERT_TRUE(Hud->GameUI);
	ASSERT_TRUE(Hud->LoginWidget);
	// This extra reference keeps the widget alive after the HUD lets go of it, so the check after
	// EndPlay still compares against a valid address.
	const TSharedPtr<SWidget> First = Hud->GameUI;
	EXPECT_TRUE(InViewport(World, First));

	// The overlay lists its children by Z order: the game UI (5) below the form (10).
	const TArray<TSharedRef<SWidget>> Shown = World->GetGameViewport()->GetGameViewportWidget()->GetOverlayWidgets();
	// The check above has shown that the game UI is in the overlay, so its index is at least 0,
	// and a form that was not found would fail the comparison with -1.
	int32 GameUIAt = INDEX_NONE;
	int32 FormAt = INDEX_NONE;
	for (int32 Index = 0; Index < Shown.Num(); ++Index)
	{
		if (&Shown[Index].Get() == First.Get()) GameUIAt = Index;
		if (&Shown[Index].Get() == Hud->LoginWidget.Get()) FormAt = Index;
	}
	EXPECT_LT(GameUIAt, FormAt);

	Hud->TogglePanel(TEXT("Inventar"));
	Frame();
	EXPECT_EQ(Hud->GameUI, First) << "TogglePanel uses the game UI the frame made";
	EXPECT_TEXT_EQ(Hud->GameUI->OpenPanel, FString(TEXT("Inventar")));
	// Panel names ignore case, so this is the open panel again, and toggling it closes it.
	Hud->TogglePanel(TEXT("inventar"));
	EXPECT_TRUE(Hud->GameUI->OpenPanel.IsEmpty());

	const TSharedPtr<SWidget> Form = Hud->LoginWidget;
	Hud->EndPlay(EEndPlayReason::Destroyed);
	EXPECT_FALSE(Hud->GameUI);
	EXPECT_FALSE(InViewport(World, First));
	EXPECT_FALSE(InViewport(World, Form));
}

TEST_F(FHudTest, TogglePanelBeforeTheFirstFrameMakesTheGameUI)
{
	StartHud();
	GiveViewport(World);
	// No frame has run yet, so the call has to create the widget itself before it can open the
	// panel.
	Hud->TogglePanel(TEXT("Karte"));
	ASSERT_TRUE(Hud->GameUI);
	EXPECT_TRUE(InViewport(World, Hud->GameUI));
	EXPECT_TEXT_EQ(Hud->GameUI->OpenPanel, FString(TEXT("Karte")));
	const TSharedPtr<SWidget> First = Hud->GameUI;
	Frame();
	EXPECT_EQ(Hud->GameUI, First) << "the frame does not make a second one";
}
