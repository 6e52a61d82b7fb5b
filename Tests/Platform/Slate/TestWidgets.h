/*
 * Lets a test see where input ends up. Recording widgets append their events to the fixture's Log
 * in the order they are reached, while the sink that SetUp installs gathers in GameEvents what is
 * passed on to the game. SetUp shuts down any earlier application before it asks for one, so a
 * test does not build on its predecessor's state, and only then hands over the viewport and the
 * sink.
 */
#pragma once
// Small widgets and a fixture for the widget-layer tests: a fresh application
// with a viewport, and widgets that record what reaches them.

#include "Slate/Application/SlateApplication.h"
#include "Slate/Widgets/CompoundWidget.h"
#include "Slate/Widgets/GameViewport.h"

#include <gtest/gtest.h>

// Writes "<name>:<event>" into a shared log; answers handled as configured.
class SRecordingWidget : public SCompoundWidget
{
public:
	// Log is held by reference, so the array has to outlive the last event sent to the widget.
	SRecordingWidget(FString InName, TArray<FString>& InLog) : Name(std::move(InName)), Log(InLog) {}

	void SetContent(const TSharedRef<SWidget>& Content) { ChildSlot[Content]; }

	bool bFocusable = false;
	bool bHandles = false;
	int32 Ticks = 0;
	// Stays at -1 until the first tick, which tells "not ticked" from a tick at time 0.
	double LastTickTime = -1;

	bool SupportsKeyboardFocus() const override { return bFocusable; }
	void Tick(const FGeometry&, const double InCurrentTime, const float) override
	{
		++Ticks;
		LastTickTime = InCurrentTime;
	}
	FReply OnKeyDown(const FGeometry&, const FKeyEvent& Event) override
	{
		return Record(TEXT("KeyDown ") + Event.GetKey().ToString());
	}
	FReply OnKeyUp(const FGeometry&, const FKeyEvent& Event) override
	{
		return Record(TEXT("KeyUp ") + Event.GetKey().ToString());
	}
	FReply OnMouseButtonDown(const FGeometry&, const FPointerEvent& Event) override
	{
		return Record(TEXT("MouseDown ") + Event.GetEffectingButton().ToString());
	}
	FReply OnMouseButtonUp(const FGeometry&, const FPointerEvent& Event) override
	{
		return Record(TEXT("MouseUp ") + Event.GetEffectingButton().ToString());
	}

private:
	FString Name;
	TArray<FString>& Log;

	// Logs before answering, so an unhandled event leaves its entry too and bubbling can be
	// followed: Name "Field" and What "KeyDown Enter" give "Field:KeyDown Enter".
	FReply Record(const FString& What)
	{
		Log.Add(Name + TEXT(":") + What);
		return bHandles ? FReply::Handled() : FReply::Unhandled();
	}
};

class FSlateTest : public ::testing::Test
{
protected:
	TArray<FString> Log;
	TArray<FGameInputEvent> GameEvents;
	TSharedPtr<SGameViewport> Viewport;

	void SetUp() override
	{
		FSlateApplication::Shutdown();
		Viewport = MakeShared<SGameViewport>().ToSharedPtr();
		App().SetGameViewport(Viewport);
		// The lambda captures this; TearDown shuts the application down while GameEvents still
		// exists.
		App().SetGameInputSink([this](const FGameInputEvent& Event) { GameEvents.Add(Event); });
	}
	void TearDown() override { FSlateApplication::Shutdown(); }

	static FSlateApplication& App() { return FSlateApplication::Get(); }

	TSharedRef<SRecordingWidget> MakeWidget(const TCHAR* Name, bool bFocusable = false, bool bHandles = false)
	{
		TSharedRef<SRecordingWidget> Widget = MakeShared<SRecordingWidget>(FString(Name), Log);
		Widget->bFocusable = bFocusable;
		Widget->bHandles = bHandles;
		return Widget;
	}

	// The game's events as "KeyDown SpaceBar", "KeyUp LeftMouseButton" ...
	TArray<FString> GameLog() const
	{
		TArray<FString> Lines;
		for (const FGameInputEvent& Event : GameEvents)
		{
			// The chain ends in a default: a type not tested before it is written as MouseWheel.
			const TCHAR* Type = Event.Type == EGameInputEventType::KeyDown ? TEXT("KeyDown")
				: Event.Type == EGameInputEventType::KeyUp                 ? TEXT("KeyUp")
				: Event.Type == EGameInputEventType::Analog                ? TEXT("Analog")
				: Event.Type == EGameInputEventType::MouseMove             ? TEXT("MouseMove")
																		   : TEXT("MouseWheel");
			Lines.Add(FString(Type) + TEXT(" ") + Event.Key.ToString());
		}
		return Lines;
	}
};
