#pragma once
// Stand-in for the engine's widget application: keyboard focus, input
// pre-processors, routing between widgets and the game, pressed mouse buttons,
// mouse capture, double clicks, drag and drop, tool tips, the cursor, the
// top-level windows and the widget tick. Game thread only.

#include "Core/Array.h"
#include "Core/Map.h"
#include "Core/Optional.h"
#include "Core/SharedPointer.h"
#include "Slate/Application/GameInputEvent.h"
#include "Slate/Input/DragAndDrop.h"
#include "Slate/Input/Events.h"
#include "Slate/Input/Reply.h"
#include "Slate/Layout/Geometry.h"
#include "Slate/Rendering/DrawElements.h"

class ICursor;
class IInputProcessor;
class SGameViewport;
class STextBlock;
class SWidget;
class SWindow;

enum class EInputRoutingMode : uint8
{
	// Pre-processors, then the game; widgets get no input.
	GameOnly,
	// Pre-processors, then widgets; nothing reaches the game.
	UIOnly,
	// Pre-processors, widgets, and what they leave unhandled goes to the game.
	GameAndUI,
};

enum class ESlateInputEvent : uint8
{
	Pressed,
	Released,
	// Keys only: the key is held and repeats.
	Repeat,
	// Mouse buttons only: a second press in quick succession.
	DoubleClick,
};

// Input is queued (by tests, the scripted input, later the window) and routed
// by PumpEvents in the frame's first step: pre-processors first, then the
// widgets (key, character and analog events the focused widget and its
// parents, pointer events the widget holding the mouse capture or else the
// widget under the pointer, and their parents), and what no widget handles
// goes to the game sink as the routing mode allows. A key or button whose
// press reached the game always lets the game see its release. A press,
// release or double click on a disabled widget ends there: the player
// clicked on the interface, not on the game. Typed characters never reach
// the game. Tab that no widget takes moves the focus to the next (with
// Shift the previous) focusable widget, unless the game viewport has it.
//
// The requests a widget's reply carries (focus, capture, drag detection,
// drag and drop) are carried out as soon as it answers. A widget that leaves
// the tree gives up the focus, the capture, its drag detection, the drag it
// started and its tool tip.
class FSlateApplication
{
public:
	// Made on first use; there is always one while the program runs.
	static FSlateApplication& Get();
	static bool IsInitialized();
	// Drops the application (tests start afresh); the next Get makes a new one.
	static void Shutdown();

	FSlateApplication();
	~FSlateApplication();
	FSlateApplication(const FSlateApplication&) = delete;
	FSlateApplication& operator=(const FSlateApplication&) = delete;

	// The root of the widget tree; only widgets inside it can hold the focus or take input.
	void SetGameViewport(const TSharedPtr<SGameViewport>& InViewport);
	TSharedPtr<SGameViewport> GetGameViewport() const { return GameViewport; }

	// False, and the focus stays, for a widget that does not support keyboard
	// focus or is not in the tree. A null widget clears the focus.
	bool SetKeyboardFocus(const TSharedPtr<SWidget>& Widget, EFocusCause Cause = EFocusCause::SetDirectly);
	void ClearKeyboardFocus(EFocusCause Cause = EFocusCause::SetDirectly);
	// Null when nothing has the focus or the focused widget has left the tree.
	TSharedPtr<SWidget> GetKeyboardFocusedWidget() const;
	void SetAllUserFocusToGameViewport(EFocusCause Cause = EFocusCause::SetDirectly);
	// Drops the focus of a widget that has left the tree, without telling it.
	void ValidateKeyboardFocus() const;
	// What widgets outside the tree hold is released, each told (focus lost,
	// capture lost, drag cancelled); widgets call it as they are detached.
	void ReleaseWidgetsOutsideTree();

	// Null without a capture or when the captor has left the tree.
	TSharedPtr<SWidget> GetMouseCaptor() const;
	bool HasMouseCapture(const SWidget& Widget) const { return GetMouseCaptor().Get() == &Widget; }
	void ReleaseMouseCapture();

	bool IsDragDropping() const { return DragDropContent.IsValid(); }
	const TSharedPtr<FDragDropOperation>& GetDragDroppingContent() const { return DragDropContent; }
	// The operation hears of its end as not handled; widgets under the pointer hear it leave.
	void CancelDragDrop();

	// The tool tip shown now; empty while none is.
	FString GetVisibleToolTipText() const;
	// A press of the same button within this time (platform seconds) and distance of the last makes a double click.
	static constexpr double DoubleClickSeconds = 0.5;
	static constexpr double DoubleClickDistance = 4.0;
	// Pixels the pointer moves with the button held before a drag is detected.
	static constexpr double DragTriggerDistance = 5.0;
	// Seconds of widget time the pointer rests on a widget before its tool tip shows.
	static constexpr double ToolTipDelay = 0.5;

	// Game only until the player controller sets another mode.
	void SetInputRoutingMode(EInputRoutingMode Mode) { RoutingMode = Mode; }
	EInputRoutingMode GetInputRoutingMode() const { return RoutingMode; }
	void SetGameInputSink(FGameInputSink Sink) { GameInputSink = std::move(Sink); }

	// Index places the processor among the others (INDEX_NONE: last). False for
	// a null or an already registered processor.
	bool RegisterInputPreProcessor(const TSharedPtr<IInputProcessor>& Processor, int32 Index = INDEX_NONE);
	void UnregisterInputPreProcessor(const TSharedPtr<IInputProcessor>& Processor);

	// Queued until PumpEvents. False, and nothing queued, for a key that is
	// invalid or of the wrong kind (mouse buttons, axes) or an event that the
	// kind does not have (a double click of a key, a repeat of a button).
	bool QueueKeyEvent(const FKey& Key, ESlateInputEvent Event);
	bool QueueMouseButtonEvent(const FKey& Button, ESlateInputEvent Event, const FVector2D& ScreenPosition);
	void QueueMouseMoveEvent(const FVector2D& ScreenPosition);
	// Positive steps turn the wheel away from the user (MouseScrollUp).
	void QueueMouseWheelEvent(float WheelDelta, const FVector2D& ScreenPosition);
	bool QueueAnalogEvent(const FKey& Axis, float Value);
	// One UTF-16 code unit, as typed; for the focused widget only.
	void QueueCharacterEvent(TCHAR Character);
	// Routes the events queued so far; events queued while routing wait for the next pump.
	int32 PumpEvents();

	// Tracked before the pre-processors run, so also for swallowed events.
	const TSet<FKey>& GetPressedMouseButtons() const { return PressedMouseButtons; }
	FModifierKeysState GetModifierKeys() const { return FModifierKeysState::FromHeldKeys(HeldKeys); }

	// Desktop pixels: where the last pointer event was, or where SetCursorPos put the pointer.
	FVector2D GetCursorPos() const { return CursorPosition; }
	void SetCursorPos(const FVector2D& Position);
	// The headless cursor unless a window installs its own.
	TSharedRef<ICursor> GetPlatformCursor() const { return PlatformCursor; }
	void SetPlatformCursor(const TSharedRef<ICursor>& Cursor) { PlatformCursor = Cursor; }

	// The top-level windows, the first added being the active one; headless
	// runs get a window that records what is done to it.
	void AddWindow(const TSharedRef<SWindow>& Window);
	void RemoveWindow(const TSharedRef<SWindow>& Window);
	TSharedPtr<SWindow> GetActiveTopLevelWindow() const;
	// Desktop pixels of the display a window is on, less the system's bars;
	// headless: the viewport's area unless set.
	FSlateRect GetWorkArea(const FSlateRect& InWindowRect) const;
	void SetDisplayWorkArea(const FSlateRect& Area) { DisplayWorkArea = Area; }

	// Whether the program's window has the user's attention; headless runs are
	// active. Going inactive forgets held keys and buttons (their releases
	// will not come), lets the game see them released, cancels a drag and
	// ends the mouse capture.
	bool IsActive() const { return bActive; }
	void SetActive(bool bInActive);

	// The frame's widget step: pre-processors tick; the tree's desired sizes
	// are computed (bound attributes evaluated); every widget that is not
	// collapsed ticks, parents before children; the sizes are computed again
	// for what the ticks changed; and the viewport paints the tree into the
	// frame's draw list.
	void Tick(float DeltaSeconds);
	// What the last Tick painted, the drag decorator and the tool tip above
	// the tree; empty before the first and without a viewport.
	const FSlateWindowElementList& GetDrawElements() const { return DrawElements; }
	// Seconds summed over the ticks; the widgets' tick time.
	double GetCurrentTime() const { return CurrentTime; }

private:
	struct FQueuedEvent;
	struct FBubbleTarget;
	struct FDragDetection
	{
		TWeakPtr<SWidget> Widget;
		FKey Button;
		FVector2D Start;
	};
	struct FLastPress
	{
		FKey Button;
		double Time = 0;
		FVector2D Position;
	};

	TSharedPtr<SGameViewport> GameViewport;
	mutable TWeakPtr<SWidget> FocusedWidget;
	EInputRoutingMode RoutingMode = EInputRoutingMode::GameOnly;
	FGameInputSink GameInputSink;
	TArray<TSharedPtr<IInputProcessor>> InputProcessors;
	TArray<FQueuedEvent> QueuedEvents;
	TSet<FKey> PressedMouseButtons;
	TSet<FKey> HeldKeys;
	// Keys and buttons whose press the game has seen and whose release it has not.
	TSet<FKey> GameHeldKeys;
	FVector2D CursorPosition;
	TSharedRef<ICursor> PlatformCursor;
	bool bActive = true;
	double CurrentTime = 0;
	FSlateWindowElementList DrawElements;
	TWeakPtr<SWidget> MouseCaptor;
	TOptional<FDragDetection> DragDetection;
	TOptional<FLastPress> LastPress;
	TSharedPtr<FDragDropOperation> DragDropContent;
	TWeakPtr<SWidget> DragSource;
	TArray<TWeakPtr<SWidget>> DragEntered;
	TWeakPtr<SWidget> ToolTipOwner;
	double HoverSince = 0;
	// A press hides the tool tip until the pointer moves to another widget.
	bool bToolTipSuppressed = false;
	TSharedPtr<SWidget> ToolTipWidget;
	TSharedPtr<STextBlock> ToolTipTextBlock;
	TArray<TSharedRef<SWindow>> Windows;
	TOptional<FSlateRect> DisplayWorkArea;

	bool IsInTree(const SWidget& Widget) const;
	void TickWidget(const TSharedRef<SWidget>& Widget, const FGeometry& Geometry, float DeltaSeconds);
	// Drag decorator and tool tip, above everything from Layer on.
	void PaintOverlays(float DeltaSeconds, int32 Layer);
	bool ShowsToolTip() const;
	void UpdateToolTipOwner(const FVector2D& Position);

	// Routing, in SlateApplication_Input.cpp.
	void Route(const FQueuedEvent& Event);
	void RouteKey(const FKey& Key, ESlateInputEvent Event);
	void RouteAnalog(const FKey& Axis, float Value);
	void RouteMouseButton(const FKey& Button, ESlateInputEvent Event, const FVector2D& Position);
	void RouteMouseMove(const FVector2D& Position);
	void RouteMouseWheel(float WheelDelta, const FVector2D& Position);
	void RouteCharacter(TCHAR Character);
	template <typename HandlerType>
	bool PreProcess(HandlerType&& Handler);
	// From Widget up to the root with the geometries of the last frame; empty
	// when a widget on the way is not shown.
	static TArray<FBubbleTarget> PathUpFrom(const TSharedPtr<SWidget>& Widget);
	TArray<FBubbleTarget> FocusPath() const;
	TArray<FBubbleTarget> HitPath(const FVector2D& Position) const;
	// The captor's path while there is one, else the hit path.
	TArray<FBubbleTarget> PointerPath(const FVector2D& Position) const;
	// Adds the widgets from Widget down to the deepest one that takes the pointer at Position.
	static bool FindHit(
		const TSharedRef<SWidget>& Widget, const FGeometry& Geometry, const FVector2D& Position, TArray<FBubbleTarget>& Path);
	// Handled once a widget handles (its reply's requests are carried out);
	// with bDisabledEnds a disabled widget on the way ends the event unhandled by anyone after it.
	template <typename HandlerType>
	bool Bubble(const TArray<FBubbleTarget>& Path, HandlerType&& Handler, bool bDisabledEnds = false);
	void ProcessReply(const FReply& Reply, const TSharedRef<SWidget>& Replier);
	bool IsDoubleClick(const FKey& Button, const FVector2D& Position);
	void DetectDrag(const FPointerEvent& PointerEvent);
	void DragOver(const FPointerEvent& PointerEvent);
	bool Drop(const FPointerEvent& PointerEvent);
	void EndDragDrop(bool bHandled, const FPointerEvent& PointerEvent);
	FPointerEvent PointerAtCursor() const;
	bool NavigateFocus(bool bBackwards);
	bool WidgetsTakeInput() const { return RoutingMode != EInputRoutingMode::GameOnly; }
	bool GameTakesInput() const { return RoutingMode != EInputRoutingMode::UIOnly; }
	void SendToGame(const FGameInputEvent& Event);
	void PressForGame(const FKey& Key, bool bIsRepeat);
	void ReleaseForGame(const FKey& Key);
	FVector2D MovePointer(const FVector2D& Position);
};
