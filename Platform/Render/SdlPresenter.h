#pragma once
// The windowed presenter: an SDL2 window with an OpenGL 3.3 core context
// (through libepoxy) as large as the viewport. Each frame it hands the
// window's events on (SdlInput.h) and draws what the world, the HUD canvas
// and the widget draw list hold: the world from the canvas's view, the
// canvas on top, the widgets over both. It reads them and changes nothing,
// so a windowed run plays the frames a headless one plays. On the frames the
// settings name it writes the picture as a PNG file, logs the view and the
// lights it was drawn with, and goes on.

#include "Core/Math/IntPoint.h"
#include "Core/SharedPointer.h"
#include "Core/String.h"
#include "Engine/Input/InputMode.h"
#include "Engine/Presenter.h"

struct SDL_Window;
class FOverlayRenderer;
class FSdlInput;
class FSdlWindow;
class FWorldRenderer;
class UWorld;
struct FRenderScene;
struct FSceneView;

struct FSdlPresenterSettings
{
	FIntPoint Size{1280, 720};
	FString Title = TEXT("Velmora");
	// Empty: no screenshot. The frame counts from 0.
	FString ScreenshotPath;
	int32 ScreenshotFrame = 0;
	// Above 0: also every that many frames after it, each file named with its
	// frame ("shot.png" becomes "shot-140.png").
	int32 ScreenshotEvery = 0;
	// A window that is not shown (benchmarks).
	bool bHidden = false;
};

struct FFrameStats
{
	int32 WorldDrawCalls = 0;
	int32 OverlayDrawCalls = 0;
	int32 Instances = 0;
	// Gathering and issuing the frame, without waiting for the GPU.
	double CpuMilliseconds = 0;
};

class FSdlPresenter final : public IPresenter
{
public:
	// Null, after a VELMORA_WINDOWED_UNAVAILABLE line, when there is no display or no GL 3.3 context.
	static TUniquePtr<FSdlPresenter> Create(const FSdlPresenterSettings& Settings);
	~FSdlPresenter() override;

	// Also tells the native layer and the widgets where the window now lies
	// and the work area of its display, after it was moved or resized.
	void PumpEvents() override;
	void Present(const UGameViewportClient& Viewport) override;
	// Resizable; its size is the frame's once the loop has the viewport follow it.
	TSharedPtr<FGenericWindow> GetNativeWindow() const override;
	// The world alone, as Present draws it, for benchmarks.
	FFrameStats DrawWorld(const UWorld& World, const FSceneView& View);
	const FFrameStats& GetLastFrameStats() const { return LastStats; }

	// Whether the window keeps the pointer inside it, as the viewport's mouse
	// lock mode says: on capture means while a mouse button is held.
	static bool ShouldGrabPointer(EMouseLockMode Mode, bool bFullscreen, bool bButtonHeld);

private:
	FSdlPresenter(const FSdlPresenterSettings& InSettings, SDL_Window* InWindow, void* InContext);

	FSdlPresenterSettings Settings;
	SDL_Window* Window;
	void* Context;
	TUniquePtr<FSdlInput> Input;
	TUniquePtr<FWorldRenderer> WorldRenderer;
	TUniquePtr<FOverlayRenderer> OverlayRenderer;
	TUniquePtr<FRenderScene> Scene;
	TSharedPtr<FSdlWindow> NativeWindow;
	int32 Frame = 0;
	FFrameStats LastStats;
	bool bGrabbed = false;

	void BeginFrame(const FIntPoint& Size) const;
	void UpdatePointerGrab(const UGameViewportClient& Viewport);
	bool IsScreenshotFrame() const;
	FString ScreenshotPath() const;
	void WriteScreenshot(const FIntPoint& Size) const;
	void LogScreenshotView(const FSceneView& View) const;
};
