/*
 * Owns the window and its OpenGL context and draws each frame into them. Create builds everything
 * or returns null with a logged reason, so that the caller can go on without a window. In a frame,
 * PumpEvents takes in the input, and Present clears, draws the world, lays the overlay over it,
 * saves a picture if one is due and swaps. The window pointer is shared with the cursor, the input
 * and the widgets' window, which is why the destructor detaches these before destroying it.
 */
#include "Render/SdlPresenter.h"

#include "Core/HAL/PlatformTime.h"
#include "Core/Log.h"
#include "Engine/GameViewportClient.h"
#include "Native/HeadlessNative.h"
#include "Render/DriverAllocations.h"
#include "Render/OverlayRenderer.h"
#include "Render/PngFile.h"
#include "Render/RenderScene.h"
#include "Render/SdlCursor.h"
#include "Render/SdlInput.h"
#include "Render/SdlWindow.h"
#include "Render/SdlWindowModes.h"
#include "Render/WorldRenderer.h"
#include "Slate/Application/HeadlessCursor.h"
#include "Slate/Application/SlateApplication.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace
{
// The native layer's name for the one window.
constexpr int64 WindowNumber = 1;

// The sky behind the world, in the frame's sRGB.
constexpr float SkyColor[3] = {0.55f, 0.66f, 0.78f};

// Gives every failure in Create the same log line and a null result, so each can be a single
// return.
TUniquePtr<FSdlPresenter> Refuse(const TCHAR* Reason, const FString& Detail)
{
	UE_LOG(
		LogTemp, Warning, TEXT("VELMORA_WINDOWED_UNAVAILABLE reason=%s detail=%s mode=headless"), Reason, *SafeLogText(Detail));
	return nullptr;
}

// Tells the native layer where the window lies: its bottom-left corner in
// native screen coordinates (y up from the main display's bottom).
void RegisterNativeWindow(SDL_Window* Window)
{
	SDL_Rect Display{0, 0, 0, 0};
	SDL_GetDisplayBounds(0, &Display);
	const FSlateRect Area = FSdlWindowModes::Rect(Window);
	// If the display's bounds cannot be read, the window's own height stands in. With a display
	// 1080 high and a window from 100 to 820, the bottom edge lies at 1080 - 820 = 260.
	const double DisplayHeight = Display.h > 0 ? Display.h : Area.Bottom - Area.Top;
	FHeadlessNative::SetMainDisplayHeight(DisplayHeight);
	FHeadlessNative::AddWindow(WindowNumber, FVector2D(Area.Left, DisplayHeight - Area.Bottom));
}
} // namespace

TUniquePtr<FSdlPresenter> FSdlPresenter::Create(const FSdlPresenterSettings& Settings)
{
	const FDriverAllocations DriverAllocations;
	if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Refuse(TEXT("no_display"), FString(SDL_GetError()));
	// The result is not checked: without controllers the window still works.
	SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
	// SDL reads these attributes when the window and context are made, so they have to be set
	// before both.
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
	SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
	SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
	const uint32 Flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (Settings.bHidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
	SDL_Window* Window = SDL_CreateWindow(
		Settings.Title.ToUtf8().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Settings.Size.X, Settings.Size.Y, Flags);
	if (!Window)
	{
		// Copied before the shutdown, since later SDL calls may replace the error text.
		const FString Error(SDL_GetError());
		SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
		return Refuse(TEXT("no_window"), Error);
	}
	SDL_GLContext Context = SDL_GL_CreateContext(Window);
	// The version is 10 times major plus minor, so 33 means OpenGL 3.3. It can be asked only while
	// a context is current, which creating one ensures.
	if (!Context || epoxy_gl_version() < 33)
	{
		const FString Error = Context ? FString::Printf(TEXT("gl_version=%d"), epoxy_gl_version()) : FString(SDL_GetError());
		if (Context) SDL_GL_DeleteContext(Context);
		SDL_DestroyWindow(Window);
		SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
		return Refuse(TEXT("no_gl_context"), Error);
	}
	// Swapping does not wait for the display's refresh.
	SDL_GL_SetSwapInterval(0);
	TUniquePtr<FSdlPresenter> Presenter(new FSdlPresenter(Settings, Window, Context));
	if (!Presenter->WorldRenderer->IsValid() || !Presenter->OverlayRenderer->IsValid())
	{
		// No cleanup is needed here: the presenter already owns the window and context, and its
		// destructor releases them on this return.
		return Refuse(TEXT("no_shaders"), FString());
	}
	const char* Renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
	UE_LOG(LogTemp, Display, TEXT("VELMORA_WINDOW_OPENED size=%dx%d gl=%d renderer=%s"), Settings.Size.X, Settings.Size.Y,
		epoxy_gl_version(), *SafeLogText(FString(Renderer ? Renderer : "")));
	return Presenter;
}

// Needs the new context to be current, because the renderers are built here and Create asks right
// afterwards whether they are valid.
FSdlPresenter::FSdlPresenter(const FSdlPresenterSettings& InSettings, SDL_Window* InWindow, void* InContext)
	: Settings(InSettings), Window(InWindow), Context(InContext), Input(MakeUnique<FSdlInput>(WindowNumber)),
	  WorldRenderer(MakeUnique<FWorldRenderer>()), OverlayRenderer(MakeUnique<FOverlayRenderer>()),
	  Scene(MakeUnique<FRenderScene>()), NativeWindow(MakeShared<FSdlWindow>(InWindow))
{
	RegisterNativeWindow(Window);
	FSlateApplication::Get().SetDisplayWorkArea(FSdlWindowModes::WorkArea(Window));
	FSlateApplication::Get().SetPlatformCursor(MakeShared<FSdlCursor>(Window));
	// Typed text reaches the focused widget as character events.
	Input->SetCharacterSink([](TCHAR Character) { FSlateApplication::Get().QueueCharacterEvent(Character); });
	SDL_StartTextInput();
}

FSdlPresenter::~FSdlPresenter()
{
	const FDriverAllocations DriverAllocations;
	// GL objects go while their context is current.
	WorldRenderer.reset();
	OverlayRenderer.reset();
	// Closes the controllers while their subsystem still runs.
	Input.reset();
	// The widgets' window may outlive the presenter.
	NativeWindow->Detach();
	FHeadlessNative::RemoveWindow(WindowNumber);
	// The application's cursor holds the window pointer, so it is replaced before the window goes.
	FSlateApplication::Get().SetPlatformCursor(MakeShared<FHeadlessCursor>());
	// The context goes before its window, and both before the video subsystem.
	SDL_GL_DeleteContext(Context);
	SDL_DestroyWindow(Window);
	SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

void FSdlPresenter::PumpEvents()
{
	const FDriverAllocations DriverAllocations;
	Input->Pump(Window);
	// The flag is cleared by asking, so many moves within one pump lead to a single update of the
	// position and work area.
	if (!Input->TakeWindowChanged()) return;
	RegisterNativeWindow(Window);
	FSlateApplication::Get().SetDisplayWorkArea(FSdlWindowModes::WorkArea(Window));
}

// The caller shares ownership and may keep the window after the presenter has gone; by then it is
// detached.
TSharedPtr<FGenericWindow> FSdlPresenter::GetNativeWindow() const
{
	return NativeWindow;
}

// Without a world the frame is the sky colour with the overlay on top. Both branches go through
// BeginFrame, so the context is current before the overlay is drawn.
void FSdlPresenter::Present(const UGameViewportClient& Viewport)
{
	const FDriverAllocations DriverAllocations;
	const FIntPoint& Size = Viewport.GetViewportSizeXY();
	const UCanvas& Canvas = *Viewport.GetCanvas();
	FFrameStats Stats;
	if (const UWorld* World = Viewport.GetWorld())
		Stats = DrawWorld(*World, Canvas.GetView());
	else
		BeginFrame(Size);
	const double Start = FPlatformTime::Seconds();
	Stats.OverlayDrawCalls = OverlayRenderer->Draw(Canvas, FSlateApplication::Get().GetDrawElements(), FVector2D(Size.X, Size.Y));
	// Added to the world's time. Taking a screenshot and swapping are left out of the measure.
	Stats.CpuMilliseconds += (FPlatformTime::Seconds() - Start) * 1000.0;
	if (IsScreenshotFrame())
	{
		// The picture is read before the swap, as the back buffer's contents are undefined
		// afterwards.
		WriteScreenshot(Size);
		// The lights in the log come from the gathered scene, which is filled only when a world is
		// drawn.
		if (Viewport.GetWorld()) LogScreenshotView(Canvas.GetView());
	}
	SDL_GL_SwapWindow(Window);
	UpdatePointerGrab(Viewport);
	LastStats = Stats;
	// Counted last, so that the screenshot's name and log lines carry the number of the frame just
	// drawn.
	++Frame;
}

FFrameStats FSdlPresenter::DrawWorld(const UWorld& World, const FSceneView& View)
{
	const double Start = FPlatformTime::Seconds();
	const FIntPoint Size(int32(View.ViewSize.X), int32(View.ViewSize.Y));
	// A view without a usable size falls back to the size the window was asked for.
	BeginFrame(Size.X > 0 && Size.Y > 0 ? Size : Settings.Size);
	Scene->Gather(World, View.ViewLocation);
	FFrameStats Stats;
	// Drawn after Gather, which fills the scene for this view; the instance count below reads the
	// same scene.
	Stats.WorldDrawCalls = WorldRenderer->Draw(*Scene, View);
	Stats.Instances = Scene->CountInstances();
	Stats.CpuMilliseconds = (FPlatformTime::Seconds() - Start) * 1000.0;
	return Stats;
}

// Uses nothing but its arguments, so the rule can be tried without a window. A value outside the
// four modes does not grab.
bool FSdlPresenter::ShouldGrabPointer(EMouseLockMode Mode, bool bFullscreen, bool bButtonHeld)
{
	switch (Mode)
	{
	case EMouseLockMode::DoNotLock: return false;
	case EMouseLockMode::LockOnCapture: return bButtonHeld;
	case EMouseLockMode::LockAlways: return true;
	case EMouseLockMode::LockInFullscreen: return bFullscreen;
	}
	return false;
}

void FSdlPresenter::UpdatePointerGrab(const UGameViewportClient& Viewport)
{
	const bool bFullscreen = (SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN) != 0;
	// Any held button counts as a capture, not just the left one.
	const bool bButtonHeld = !FSlateApplication::Get().GetPressedMouseButtons().IsEmpty();
	const bool bGrab = ShouldGrabPointer(Viewport.GetMouseLockMode(), bFullscreen, bButtonHeld);
	// SDL is called only when the answer changes, not every frame.
	if (bGrab == bGrabbed) return;
	SDL_SetWindowGrab(Window, bGrab ? SDL_TRUE : SDL_FALSE);
	bGrabbed = bGrab;
}

void FSdlPresenter::BeginFrame(const FIntPoint& Size) const
{
	SDL_GL_MakeCurrent(Window, Context);
	glViewport(0, 0, Size.X, Size.Y);
	// Clearing obeys the scissor box and the depth mask. If either were left over from earlier
	// drawing, parts of the old picture or old depths would remain, so both are reset first.
	glDisable(GL_SCISSOR_TEST);
	glClearColor(SkyColor[0], SkyColor[1], SkyColor[2], 1.f);
	glDepthMask(GL_TRUE);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool FSdlPresenter::IsScreenshotFrame() const
{
	if (Settings.ScreenshotPath.IsEmpty() || Frame < Settings.ScreenshotFrame) return false;
	const int32 After = Frame - Settings.ScreenshotFrame;
	// With a first frame of 10 and an interval of 5, frames 10, 15 and 20 are taken; with an
	// interval of 0, frame 10 alone.
	return After == 0 || (Settings.ScreenshotEvery > 0 && After % Settings.ScreenshotEvery == 0);
}

FString FSdlPresenter::ScreenshotPath() const
{
	const FString& Path = Settings.ScreenshotPath;
	// A single picture keeps the given path; a series needs the frame number so that one does not
	// overwrite another.
	if (Settings.ScreenshotEvery <= 0) return Path;
	int32 Dot = INDEX_NONE;
	int32 Slash = INDEX_NONE;
	Path.FindLastChar(TEXT('.'), Dot);
	Path.FindLastChar(TEXT('/'), Slash);
	// A dot before the last slash belongs to a folder, not an extension. Frame 30 turns
	// out/shot.png into out/shot-30.png, and out/run.1/shot into out/run.1/shot-30.
	if (Dot == INDEX_NONE || Dot < Slash) Dot = Path.Len();
	return Path.Left(Dot) + FString::Printf(TEXT("-%d"), Frame) + Path.Mid(Dot);
}

// What the picture was drawn from, so that a check can tell what each pixel should show.
void FSdlPresenter::LogScreenshotView(const FSceneView& View) const
{
	FString Points;
	for (const FPointLightInfo& Light : Scene->PointLights)
	{
		// Seven numbers per light, with a semicolon between lights; with no point lights the field
		// stays empty.
		Points += FString::Printf(TEXT("%s%.3f,%.3f,%.3f,%.3f,%.6f,%.6f,%.6f"), Points.IsEmpty() ? TEXT("") : TEXT(";"),
			Light.Location.X, Light.Location.Y, Light.Location.Z, Light.Radius, Light.Color.R, Light.Color.G, Light.Color.B);
	}
	const FVector& Sun = Scene->SunDirection;
	UE_LOG(LogTemp, Display,
		TEXT("VELMORA_SCREENSHOT_VIEW frame=%d location=%.3f,%.3f,%.3f rotation=%.6f,%.6f,%.6f fov=%.6f sun=%.6f,%.6f,%.6f "
			 "sun_color=%.6f,%.6f,%.6f ambient=%.6f,%.6f,%.6f points=%s"),
		Frame, View.ViewLocation.X, View.ViewLocation.Y, View.ViewLocation.Z, View.ViewRotation.Pitch, View.ViewRotation.Yaw,
		View.ViewRotation.Roll, View.FOV, Sun.X, Sun.Y, Sun.Z, Scene->SunColor.R, Scene->SunColor.G, Scene->SunColor.B,
		Scene->AmbientColor.R, Scene->AmbientColor.G, Scene->AmbientColor.B, *Points);
}

// OpenGL's rows start at the bottom; the file's at the top.
void FSdlPresenter::WriteScreenshot(const FIntPoint& Size) const
{
	FPngImage Image;
	Image.Width = Size.X;
	Image.Height = Size.Y;
	TArray<uint8> Bottomup;
	Bottomup.SetNum(Size.X * Size.Y * 4);
	// Rows of four-byte pixels are multiples of 4, so this alignment adds no padding and the
	// buffer size fits.
	glPixelStorei(GL_PACK_ALIGNMENT, 4);
	glReadPixels(0, 0, Size.X, Size.Y, GL_RGBA, GL_UNSIGNED_BYTE, Bottomup.GetData());
	Image.Pixels.SetNum(Bottomup.Num());
	const int32 Stride = Size.X * 4;
	for (int32 Row = 0; Row < Size.Y; ++Row)
	{
		// In a picture 720 high, row 0 of the file comes from row 719 of the buffer.
		std::copy_n(
			Bottomup.GetData() + size_t(Size.Y - 1 - Row) * Stride, Stride, Image.Pixels.GetData() + size_t(Row) * Stride);
	}
	// The frame is opaque, whatever the blending left in alpha.
	for (int32 Index = 3; Index < Image.Pixels.Num(); Index += 4) Image.Pixels[Index] = 255;
	const FString Path = ScreenshotPath();
	if (FPngFile::Write(Path, Image))
	{
		UE_LOG(LogTemp, Display, TEXT("VELMORA_SCREENSHOT_WRITTEN frame=%d size=%dx%d path=%s"), Frame, Size.X, Size.Y,
			*SafeLogText(Path));
		return;
	}
	// A failed write is logged and the frame carries on.
	UE_LOG(LogTemp, Warning, TEXT("VELMORA_SCREENSHOT_FAILED frame=%d path=%s"), Frame, *SafeLogText(Path));
}
