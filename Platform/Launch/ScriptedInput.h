#pragma once
// Scripted input for unattended runs (-VelmoraInput=FILE): timed key, text
// and mouse events replayed through the widget application's input queue,
// the path real input takes (pre-processors, widgets, player controller).
//
// One event a line, each after its time; '#' starts a comment line:
//   frame 10 keydown Enter            engine key names, ignoring case
//   frame 10 keyup Enter
//   seconds 2.5 text Anna und Bert    the rest of the line is typed; \n, \t and \\ stand for
//                                     a line break, a tab and a backslash
//   frame 12 move 640 360             desktop pixels
//   frame 12 buttondown LeftMouseButton 640 360
//   frame 13 buttonup LeftMouseButton 640 360
//   frame 14 wheel -1 640 360         wheel steps, positive away from the user
// Events are replayed in the order of the file: an event whose time has
// come waits for the ones above it. A line that does not read is left out
// with a diagnostic line naming it; the others still run.

#include "Core/Array.h"
#include "Core/Math/Vector2D.h"
#include "Core/String.h"
#include "Slate/Input/Key.h"

class FSlateApplication;

struct FScriptedInputEvent
{
	enum class EKind : uint8
	{
		KeyDown,
		KeyUp,
		Text,
		Move,
		ButtonDown,
		ButtonUp,
		Wheel,
	};

	EKind Kind = EKind::KeyDown;
	// Due from this frame (counted from 0) on, or from these seconds of frame time on.
	bool bAtFrame = true;
	int32 Frame = 0;
	double Seconds = 0;
	FKey Key;
	FString Text;
	FVector2D Position;
	float WheelDelta = 0;
};

class FScriptedInput
{
public:
	// An empty path is no script. False, with a diagnostic line, for a file that cannot be read.
	bool Load(const FString& Path);
	// Source names the script in diagnostic lines.
	static TArray<FScriptedInputEvent> Parse(const FString& Script, const FString& Source);

	// Queues every event that is due and has none waiting above it.
	int32 QueueDue(int32 Frame, double Seconds, FSlateApplication& Application);
	int32 NumRemaining() const { return Events.Num() - Next; }

private:
	TArray<FScriptedInputEvent> Events;
	int32 Next = 0;
};
