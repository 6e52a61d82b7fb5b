/*
 * Owns the single application object and answers who may hold the focus, the mouse capture or a
 * drag. That answer comes from climbing a widget's parents to the game viewport, so replacing the
 * viewport or detaching a widget changes it at once. Widgets are remembered by weak pointers and
 * tested again when read, while ReleaseWidgetsOutsideTree clears stale holders and tells those
 * that lose focus, capture or a drag. Tick drives a frame: processors first, then sizes, widget
 * ticks, sizes again and painting, because each step works on what the one before left.
 */
#include "Slate/Application/SlateApplication.h"

#include "Core/Math/MathUtility.h"
#include "Slate/Application/HeadlessCursor.h"
#include "Slate/Application/SlateApplication_Local.h"
#include "Slate/Input/InputProcessor.h"
#include "Slate/Widgets/GameViewport.h"
#include "Slate/Widgets/Window.h"

namespace
{
TUniquePtr<FSlateApplication> GApplication;
} // namespace

FSlateApplication& FSlateApplication::Get()
{
	if (!GApplication) GApplication = MakeUnique<FSlateApplication>();
	return *GApplication;
}

bool FSlateApplication::IsInitialized()
{
	return GApplication.IsValid();
}

void FSlateApplication::Shutdown()
{
	// reset() clears the pointer before the destructor runs, so widgets that
	// die with the application see no application.
	GApplication.reset();
}

FSlateApplication::FSlateApplication() : PlatformCursor(MakeShared<FHeadlessCursor>()) {}

FSlateApplication::~FSlateApplication() = default;

void FSlateApplication::SetGameViewport(const TSharedPtr<SGameViewport>& InViewport)
{
	// Assigned before the check, because IsInTree compares against this pointer. A focus left in
	// the old tree is then dropped without OnFocusLost.
	GameViewport = InViewport;
	ValidateKeyboardFocus();
}

bool FSlateApplication::SetKeyboardFocus(const TSharedPtr<SWidget>& Widget, EFocusCause Cause)
{
	if (!Widget)
	{
		ClearKeyboardFocus(Cause);
		return false;
	}
	if (!Widget->SupportsKeyboardFocus() || !IsInTree(*Widget)) return false;
	// Read through the validating getter, so a holder that has left the tree counts as none and is
	// not told of a loss.
	const TSharedPtr<SWidget> Old = GetKeyboardFocusedWidget();
	if (Old == Widget) return true;
	// Set first: a widget told of its loss may move the focus on itself.
	FocusedWidget = Widget;
	if (Old) Old->OnFocusLost(FFocusEvent(Cause));
	// If the loss handler moved the focus elsewhere, Widget is not told that it received it.
	if (FocusedWidget.Pin() == Widget) Widget->OnFocusReceived(Widget->GetCachedGeometry(), FFocusEvent(Cause));
	return true;
}

void FSlateApplication::ClearKeyboardFocus(EFocusCause Cause)
{
	const TSharedPtr<SWidget> Old = GetKeyboardFocusedWidget();
	// Emptied before the handler runs, so a focus that OnFocusLost sets stays in place.
	FocusedWidget.Reset();
	if (Old) Old->OnFocusLost(FFocusEvent(Cause));
}

TSharedPtr<SWidget> FSlateApplication::GetKeyboardFocusedWidget() const
{
	ValidateKeyboardFocus();
	return FocusedWidget.Pin();
}

void FSlateApplication::SetAllUserFocusToGameViewport(EFocusCause Cause)
{
	SetKeyboardFocus(GameViewport, Cause);
}

void FSlateApplication::ValidateKeyboardFocus() const
{
	// Const because the getter calls it; FocusedWidget is mutable for this reason.
	const TSharedPtr<SWidget> Focused = FocusedWidget.Pin();
	if (!Focused || !IsInTree(*Focused)) FocusedWidget.Reset();
}

void FSlateApplication::ReleaseWidgetsOutsideTree()
{
	// Pins the weak pointer directly. GetKeyboardFocusedWidget would drop a detached holder
	// silently, and it would not hear of its loss.
	if (const TSharedPtr<SWidget> Focused = FocusedWidget.Pin(); Focused && !IsInTree(*Focused))
	{
		FocusedWidget.Reset();
		Focused->OnFocusLost(FFocusEvent(EFocusCause::Cleared));
	}
	// Uses the stored captor, since GetMouseCaptor reports null for exactly the detached widget
	// that has to be told.
	if (const TSharedPtr<SWidget> Captor = MouseCaptor.Pin(); Captor && !IsInTree(*Captor)) ReleaseMouseCapture();
	if (DragDetection)
	{
		const TSharedPtr<SWidget> Detector = DragDetection->Widget.Pin();
		if (!Detector || !IsInTree(*Detector)) DragDetection.Reset();
	}
	if (DragDropContent)
	{
		const TSharedPtr<SWidget> Source = DragSource.Pin();
		if (!Source || !IsInTree(*Source)) CancelDragDrop();
	}
	// A drag cancelled just above has already emptied this list. For a drag that goes on, detached
	// widgets are removed without OnDragLeave.
	DragEntered.RemoveAll([this](const TWeakPtr<SWidget>& Entered) {
		const TSharedPtr<SWidget> Widget = Entered.Pin();
		return !Widget || !IsInTree(*Widget);
	});
	if (const TSharedPtr<SWidget> Owner = ToolTipOwner.Pin(); Owner && !IsInTree(*Owner)) ToolTipOwner.Reset();
}

TSharedPtr<SWidget> FSlateApplication::GetMouseCaptor() const
{
	const TSharedPtr<SWidget> Captor = MouseCaptor.Pin();
	return Captor && IsInTree(*Captor) ? Captor : nullptr;
}

void FSlateApplication::ReleaseMouseCapture()
{
	const TSharedPtr<SWidget> Captor = MouseCaptor.Pin();
	// Cleared first, so a handler that asks for the captor finds none.
	MouseCaptor.Reset();
	if (Captor) Captor->OnMouseCaptureLost();
}

void FSlateApplication::AddWindow(const TSharedRef<SWindow>& Window)
{
	if (!Windows.Contains(Window)) Windows.Add(Window);
}

void FSlateApplication::RemoveWindow(const TSharedRef<SWindow>& Window)
{
	Windows.Remove(Window);
}

TSharedPtr<SWindow> FSlateApplication::GetActiveTopLevelWindow() const
{
	return Windows.IsEmpty() ? nullptr : Windows[0].ToSharedPtr();
}

FSlateRect FSlateApplication::GetWorkArea(const FSlateRect&) const
{
	if (DisplayWorkArea) return *DisplayWorkArea;
	return FSlateRect::FromPointAndExtent(
		FVector2D::ZeroVector, GameViewport ? GameViewport->GetViewportSize() : FVector2D(1280, 720));
}

bool FSlateApplication::IsInTree(const SWidget& Widget) const
{
	// Parent keeps the widget being climbed alive until the next step. For a text in a box in the
	// viewport, Current goes from text to box to viewport and the result is true; the viewport
	// itself also counts as inside.
	const SWidget* Current = &Widget;
	TSharedPtr<SWidget> Parent;
	while ((Parent = Current->GetParentWidget())) Current = Parent.Get();
	return GameViewport && Current == GameViewport.Get();
}

bool FSlateApplication::RegisterInputPreProcessor(const TSharedPtr<IInputProcessor>& Processor, int32 Index)
{
	if (!Processor || InputProcessors.Contains(Processor)) return false;
	// With two processors registered, 0 to 2 are valid places and 2 means the end; -1 or 3 also
	// append.
	if (Index < 0 || Index > InputProcessors.Num())
		InputProcessors.Add(Processor);
	else
		InputProcessors.Insert(Processor, Index);
	return true;
}

void FSlateApplication::UnregisterInputPreProcessor(const TSharedPtr<IInputProcessor>& Processor)
{
	InputProcessors.Remove(Processor);
}

void FSlateApplication::SetCursorPos(const FVector2D& Position)
{
	CursorPosition = Position;
	// CursorPosition keeps the fraction; the platform cursor takes whole int32 pixels.
	PlatformCursor->SetPosition(FMath::SaturateToInt32(Position.X), FMath::SaturateToInt32(Position.Y));
}

void FSlateApplication::SetActive(bool bInActive)
{
	if (bActive == bInActive) return;
	bActive = bInActive;
	// The rest runs on going inactive. The drag is cancelled while buttons and keys are still
	// recorded, because PointerAtCursor puts them into the event that the operation receives.
	if (bActive) return;
	// The releases will not come: a drag or a capture would hang on.
	if (DragDropContent) CancelDragDrop();
	ReleaseMouseCapture();
	DragDetection.Reset();
	PressedMouseButtons.Reset();
	HeldKeys.Reset();
	// Copied because ReleaseForGame removes each key from the set being walked.
	const TArray<FKey> GameHeld = GameHeldKeys.Array();
	for (const FKey& Key : GameHeld) ReleaseForGame(Key);
}

void FSlateApplication::Tick(float DeltaSeconds)
{
	CurrentTime += DeltaSeconds;
	// Copied so that a processor may register or unregister others during its tick; one removed
	// this way still gets the current tick.
	const TArray<TSharedPtr<IInputProcessor>> Processors = InputProcessors;
	for (const TSharedPtr<IInputProcessor>& Processor : Processors) Processor->Tick(DeltaSeconds, *this, PlatformCursor);
	if (!GameViewport)
	{
		// Without this the last painted frame would remain readable after the viewport is gone.
		DrawElements.Reset(FSlateRect());
		return;
	}
	// The viewport may be replaced or dropped by a tick; it lives through the frame.
	const TSharedRef<SGameViewport> Viewport = GameViewport.ToSharedRef();
	const FGeometry Geometry = Viewport->GetViewportGeometry();
	Viewport->SlatePrepass();
	TickWidget(Viewport, Geometry, DeltaSeconds);
	Viewport->SlatePrepass();
	DrawElements.Reset(Geometry.GetLayoutBoundingRect());
	const int32 Top = Viewport->Paint(
		FPaintArgs{CurrentTime, DeltaSeconds}, Geometry, Geometry.GetLayoutBoundingRect(), DrawElements, 0, FWidgetStyle(), true);
	// Overlays start one layer above the value Paint returned: 7 from the tree puts them at 8.
	PaintOverlays(DeltaSeconds, Top + 1);
}

void FSlateApplication::TickWidget(const TSharedRef<SWidget>& Widget, const FGeometry& Geometry, float DeltaSeconds)
{
	// Stored before the tick because focus, capture and drag handlers are later called with this
	// cached geometry.
	Widget->CachedGeometry = Geometry;
	Widget->Tick(Geometry, CurrentTime, DeltaSeconds);
	// A copy: ticks may add or remove widgets.
	TArray<FArrangedWidget> Children;
	// Arranged after the widget's own tick, so children it has just added or removed are taken
	// into account.
	Widget->ArrangeChildren(Geometry, Children);
	for (const FArrangedWidget& Child : Children) TickWidget(Child.Widget, Child.Geometry, DeltaSeconds);
}
