#pragma once
// What the widget application keeps for itself: queued input events and the
// widget paths an event bubbles along. Not for use outside the application.

#include "Slate/Application/SlateApplication.h"
#include "Slate/Layout/Geometry.h"
#include "Slate/Widgets/Widget.h"

struct FSlateApplication::FQueuedEvent
{
	enum class EType : uint8
	{
		Key,
		Analog,
		MouseButton,
		MouseMove,
		MouseWheel,
		Character
	};

	EType Type;
	FKey Key;
	ESlateInputEvent Event = ESlateInputEvent::Pressed;
	FVector2D Position;
	// The analog value or the wheel steps.
	float Value = 0;
	TCHAR Character = 0;
};

// One widget of a path with the geometry it has there; paths run from the
// widget that gets the event first up to the root.
struct FSlateApplication::FBubbleTarget
{
	TSharedRef<SWidget> Widget;
	FGeometry Geometry;
	// Disabled widgets, and those inside one, are passed over.
	bool bEnabled = true;
};

template <typename HandlerType>
bool FSlateApplication::Bubble(const TArray<FBubbleTarget>& Path, HandlerType&& Handler, bool bDisabledEnds)
{
	for (const FBubbleTarget& Target : Path)
	{
		if (!Target.bEnabled)
		{
			if (bDisabledEnds) return true;
			continue;
		}
		const FReply Reply = Handler(*Target.Widget, Target.Geometry);
		if (!Reply.IsEventHandled()) continue;
		ProcessReply(Reply, Target.Widget);
		return true;
	}
	return false;
}
