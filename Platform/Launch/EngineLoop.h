#pragma once
// The engine loop on the main thread, which is also the game thread.
//
// Init follows the start order: the world, its game mode (of the class the
// configuration names), the first player controller with its camera
// manager, the viewport, the HUD of the game mode's HUD class, and only then
// begin play. Tick is one frame:
//   (1) platform events from the presenter (a desktop window's size
//       becomes the viewport's), and the scripted input's events that are
//       due at this frame
//   (2) the game-thread task queue, in posting order
//   (3) the world: timers, ticking actors in spawn order, life spans; then
//       the player input forgets the frame's presses and releases
//   (4) the HUD draws on a canvas of the viewport's size
//   (5) widgets tick and paint (the widget application joins here); the
//       draw log, when asked for, writes the frame
//   (6) the presenter shows the frame
//   (7) ShouldExit: an exit was requested or a limit of the run is reached.
// Exit ends play (every EndPlay), frees the world and returns the exit status.

#include "Core/SharedPointer.h"
#include "Launch/DrawLog.h"
#include "Launch/LaunchSettings.h"
#include "Engine/Presenter.h"
#include "Launch/ScriptedInput.h"

class FGenericWindow;
class SWindow;
class UClass;
class UGameViewportClient;
class UWorld;

class FEngineLoop
{
public:
	FEngineLoop(const FLaunchSettings& InSettings, TUniquePtr<IPresenter> InPresenter);
	~FEngineLoop();
	FEngineLoop(const FEngineLoop&) = delete;
	FEngineLoop& operator=(const FEngineLoop&) = delete;

	// GameModeClass null or no game mode class: the engine's base game mode.
	void Init(UClass* GameModeClass);
	void Tick();
	bool ShouldExit() const;
	int32 Exit();

	UWorld* GetWorld() const { return World; }
	UGameViewportClient* GetViewport() const { return Viewport; }
	int32 GetFrameCount() const { return Frames; }

private:
	FLaunchSettings Settings;
	TUniquePtr<IPresenter> Presenter;
	FDrawLog DrawLog;
	FScriptedInput ScriptedInput;
	UWorld* World = nullptr;
	UGameViewportClient* Viewport = nullptr;
	TSharedPtr<FGenericWindow> DesktopWindow;
	TSharedPtr<SWindow> TopWindow;
	int32 Frames = 0;
	double ElapsedSeconds = 0;
	double LastFrameStart = 0;

	void FollowDesktopWindow() const;
	void EndInputFrame() const;
	float NextFrameDelta();
	void WaitForFrameRateCap(double FrameStart) const;
};
