/*
 * Runs the game one frame at a time: Init builds the world, viewport and top window, Tick advances
 * them, and Exit takes the world down. Within a Tick, input comes before simulation, and
 * simulation before drawing and presenting, so a frame shows the input it received. Frames and
 * ElapsedSeconds move on at the frame's end and drive the scripted input and the run limits. Tick
 * uses World and Viewport unchecked, so it may run only between Init and Exit.
 */
#include "Launch/EngineLoop.h"

#include "Slate/Application/SlateApplication.h"
#include "Slate/Widgets/Window.h"

#include "Core/Async/TaskGraph.h"
#include "Core/HAL/PlatformMisc.h"
#include "Core/HAL/PlatformProcess.h"
#include "Core/HAL/PlatformTime.h"
#include "Core/Log.h"
#include "Engine/Audio/AudioDevice.h"
#include "Engine/Console/ConsoleManager.h"
#include "Engine/GameFramework/GameModeBase.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"

FEngineLoop::FEngineLoop(const FLaunchSettings& InSettings, TUniquePtr<IPresenter> InPresenter)
	: Settings(InSettings), Presenter(std::move(InPresenter)), DrawLog(InSettings.DrawLogPath, InSettings.DrawLogEvery)
{
	ScriptedInput.Load(Settings.InputScriptPath);
}

FEngineLoop::~FEngineLoop()
{
	// Acts only when Exit has not run, since Exit clears World.
	if (World) World->DestroyWorld();
}

void FEngineLoop::Init(UClass* GameModeClass)
{
	World = UWorld::CreateWorld(FName(TEXT("GameWorld")));
	AGameModeBase* GameMode = World->SetGameMode(GameModeClass);
	if (!GameMode) GameMode = World->SetGameMode(AGameModeBase::StaticClass());
	APlayerController* Controller = GameMode->SpawnPlayerController();
	Viewport = NewObject<UGameViewportClient>(World);
	Viewport->SetViewportSize(Settings.ViewportSize);
	World->SetGameViewport(Viewport);
	// Headless, the top-level window is one that records what is done to it.
	const FSlateRect Area
		= FSlateRect::FromPointAndExtent(FVector2D::ZeroVector, FVector2D(Settings.ViewportSize.X, Settings.ViewportSize.Y));
	// Stays null when the presenter has no native window; FollowDesktopWindow then does nothing.
	DesktopWindow = Presenter->GetNativeWindow();
	TopWindow = SNew(SWindow, DesktopWindow ? DesktopWindow.ToSharedRef() : MakeShared<FHeadlessWindow>(Area, Area));
	FSlateApplication::Get().AddWindow(TopWindow.ToSharedRef());
	if (Controller) Controller->ClientSetHUD(GameMode->HUDClass);
	World->BeginPlay();
	// Set last, so the time spent in Init does not count towards the first frame's delta.
	LastFrameStart = FPlatformTime::Seconds();
}

void FEngineLoop::Tick()
{
	const double FrameStart = FPlatformTime::Seconds();
	// Called once per frame, because each call moves LastFrameStart.
	const float DeltaSeconds = NextFrameDelta();
	Presenter->PumpEvents();                                                         // (1) platform events into the input queue,
	FollowDesktopWindow();                                                           //     the viewport takes the window's size,
	ScriptedInput.QueueDue(Frames, ElapsedSeconds, FSlateApplication::Get());        //     and the script's,
	FSlateApplication::Get().PumpEvents();                                           //     routed by the widget layer
	FGameThreadTasks::RunPending();                                                  // (2)
	World->Tick(DeltaSeconds);                                                       // (3)
	// After the world's tick, so game code can still see this frame's presses and releases.
	EndInputFrame();                                                                 //     the frame's key edges end here
	if (IAudioDevice* Audio = IAudioDevice::GetMain()) Audio->Advance(DeltaSeconds); // the frame's sound, paused or not
	Viewport->Draw();                                                                // (4)
	FSlateApplication::Get().Tick(DeltaSeconds);                                     // (5)
	DrawLog.OnFrame(Frames, *Viewport->GetCanvas(), FSlateApplication::Get().GetDrawElements());
	Presenter->Present(*Viewport); // (6)
	++Frames;
	ElapsedSeconds += DeltaSeconds;
	WaitForFrameRateCap(FrameStart);
}

// A limit of zero or less is no limit. Seconds are the sum of the deltas, not wall time: a
// FixedStep of 0.5 with MaxSeconds 2 ends after four frames, however long they took.
bool FEngineLoop::ShouldExit() const
{
	const bool bFramesDone = Settings.MaxFrames > 0 && Frames >= Settings.MaxFrames;
	const bool bSecondsDone = Settings.MaxSeconds > 0 && ElapsedSeconds >= Settings.MaxSeconds;
	return FPlatformMisc::IsEngineExitRequested() || bFramesDone || bSecondsDone;
}

int32 FEngineLoop::Exit()
{
	if (World) World->DestroyWorld(EEndPlayReason::Quit);
	// Cleared so the destructor does not destroy the world a second time.
	World = nullptr;
	Viewport = nullptr;
	return FPlatformMisc::GetRequestedExitStatus();
}

// The user may resize the desktop window: the viewport, and with it the
// canvas, the view and the widgets' root, take its size.
void FEngineLoop::FollowDesktopWindow() const
{
	if (!DesktopWindow) return;
	const FVector2D Size = DesktopWindow->GetRect().GetSize();
	const FIntPoint Pixels(FMath::RoundToInt(Size.X), FMath::RoundToInt(Size.Y));
	// An unchanged size needs no new layout, and one with an empty side leaves the last usable
	// size in place.
	if (Pixels == Viewport->GetViewportSizeXY() || Pixels.X <= 0 || Pixels.Y <= 0) return;
	Viewport->SetViewportSize(Pixels);
	TopWindow->UpdateGeometry();
}

void FEngineLoop::EndInputFrame() const
{
	APlayerController* Controller = World->GetFirstPlayerController();
	// Looked up and checked each frame, as the world's tick may have destroyed the controller.
	if (IsValid(Controller) && Controller->PlayerInput) Controller->PlayerInput->EndFrame();
}

float FEngineLoop::NextFrameDelta()
{
	if (Settings.FixedStep > 0) return float(Settings.FixedStep);
	const double Now = FPlatformTime::Seconds();
	// Measured from start to start, so it includes the previous frame's drawing and its wait for
	// the cap.
	const double Delta = Now - LastFrameStart;
	LastFrameStart = Now;
	// A clock that stood still or went back gives zero, never a negative step.
	return Delta > 0 ? float(Delta) : 0.f;
}

// Only with real frame time: a fixed step runs as fast as it can.
void FEngineLoop::WaitForFrameRateCap(double FrameStart) const
{
	if (Settings.FixedStep > 0) return;
	// Read every frame, so a changed value applies from the next wait on.
	const IConsoleVariable* Cap = IConsoleManager::Get().FindConsoleVariable(TEXT("t.MaxFPS"));
	const float MaxFPS = Cap ? Cap->GetFloat() : 0.f;
	if (!(MaxFPS > 0)) return;
	// At a cap of 50 a frame has 20 ms: after 12 ms of work it sleeps 8. A frame that overran does
	// not sleep, and later ones do not make up for it.
	const double Remaining = FrameStart + 1.0 / MaxFPS - FPlatformTime::Seconds();
	if (Remaining > 0) FPlatformProcess::Sleep(float(Remaining));
}
