#pragma once
// A session as the launcher builds it (world, game mode, player controller,
// viewport) on a fresh widget application, and a focusable widget that
// handles the keys it is told to.

#include "LauncherSessionTest.h"

#include "Slate/Widgets/GameViewport.h"

class SKeyWidget : public SWidget
{
public:
	explicit SKeyWidget(TSet<FKey> InHandledKeys = {}) : HandledKeys(std::move(InHandledKeys)) {}

	TArray<FKey> Seen;

	bool SupportsKeyboardFocus() const override { return true; }
	FReply OnKeyDown(const FGeometry&, const FKeyEvent& Event) override
	{
		Seen.Add(Event.GetKey());
		return HandledKeys.Contains(Event.GetKey()) ? FReply::Handled() : FReply::Unhandled();
	}

private:
	TSet<FKey> HandledKeys;
};

class FInputSession : public FLauncherSessionTest
{
protected:
	static FSlateApplication& App() { return FSlateApplication::Get(); }
	// What the engine loop does around the world's tick.
	void Pump() { App().PumpEvents(); }
	void EndFrame() { Controller->PlayerInput->EndFrame(); }
	void Press(const FKey& Key) { App().QueueKeyEvent(Key, ESlateInputEvent::Pressed); }
	void Release(const FKey& Key) { App().QueueKeyEvent(Key, ESlateInputEvent::Released); }
};
