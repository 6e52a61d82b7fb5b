#pragma once
// The native pointer monitor. It is installed only when input diagnostics
// (SKARVEL_INPUT_DIAGNOSTICS=1) or the switch -SkarvelMacEventCursor ask for it.

#include "Core/CoreTypes.h"
#include "Core/Math/Vector2D.h"
#include "Slate/Input/InputProcessor.h"

#include <atomic>

// The hand-over counters, process-wide: cursor moves applied, apply tasks
// that found nothing pending, and apply calls refused off the game thread.
extern std::atomic<uint64> GSkarvelPointerApplied;
extern std::atomic<uint64> GSkarvelPointerCoalesced;
extern std::atomic<uint64> GSkarvelPointerWrongThreadCalls;

// Installs the monitor on the native main thread and waits for it.
void StartSkarvelMacPointer();
// Removes the monitor if one is installed.
void StopSkarvelMacPointer();
// The physically pressed buttons (bit 0 left, bit 1 right, further bits
// further buttons); -1 while the program is inactive or has no window.
int32 SkarvelPhysicalMouseButtons();
// Proves the path from a native position to the cursor end to end; the
// verdict is a log line. Expected: desktop coordinates.
void StartSkarvelMacPointerSelfTest(const FVector2D& Expected);
// Stores a native screen position and queues its apply on the game thread.
void PublishSkarvelMacPointer(double ScreenX, double ScreenY);
// Game thread only: moves the cursor to the newest published position.
void ApplySkarvelMacPointer();

// Counts and logs key and mouse events for the input diagnostics; it never
// consumes one. Registered by the game mode while the diagnostics are on.
class FSkarvelPointerDiagnostics : public IInputProcessor
{
public:
	uint32 KeyDowns = 0;
	uint32 KeyUps = 0;
	uint32 MouseDowns = 0;
	uint32 MouseUps = 0;
	// Platform seconds of the next count line.
	double NextCountsLogAt = 0;

	void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) override;
	bool HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	bool HandleKeyUpEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	bool HandleMouseButtonDownEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override;
	bool HandleMouseButtonUpEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override;
	bool HandleMouseButtonDoubleClickEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override;

private:
	void LogEvent(const TCHAR* Phase, FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) const;
};
