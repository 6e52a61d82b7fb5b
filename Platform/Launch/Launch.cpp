#include "Launch/Launch.h"

#include "Core/Async/TaskGraph.h"
#include "Core/HAL/PlatformMisc.h"
#include "Core/Log.h"
#include "Core/Misc/CommandLine.h"
#include "Core/Misc/Paths.h"
#include "CoreUObject/Object.h"
#include "Engine/Audio/HeadlessAudioDevice.h"
#include "Engine/Console/ConsoleManager.h"
#include "Engine/GameFramework/GameModeBase.h"
#include "Engine/Modules/ModuleManager.h"
#include "Launch/EngineLoop.h"
#include "Net/HttpModule.h"
#include "Net/WebSocketsModule.h"
#include "Launch/GameConfig.h"
#include "Render/SdlAudioDevice.h"
#include "Render/SdlPresenter.h"
#include "Slate/Application/SlateApplication.h"

#ifndef VELMORA_PROJECT_DIR
#error "VELMORA_PROJECT_DIR names the project folder; the build defines it"
#endif

namespace
{
void ChooseFolders(const FLaunchSettings& Settings)
{
	const FString Project = Settings.ProjectDir.IsEmpty() ? FString(VELMORA_PROJECT_DIR) : Settings.ProjectDir;
	FPaths::SetProjectDir(FPaths::ConvertRelativePathToFull(Project));
	FPaths::SetProjectContentDir(
		Settings.ContentDir.IsEmpty() ? FString() : FPaths::ConvertRelativePathToFull(Settings.ContentDir));
}

// The display is there when an X or Wayland server is named.
bool HasDisplay()
{
	return !FPlatformMisc::GetEnvironmentVariable(TEXT("DISPLAY")).IsEmpty()
		|| !FPlatformMisc::GetEnvironmentVariable(TEXT("WAYLAND_DISPLAY")).IsEmpty();
}

// The window when asked for and possible; headless otherwise, with the reason logged.
TUniquePtr<IPresenter> ChoosePresenter(const FLaunchSettings& Settings)
{
	if (Settings.bWindowed && !HasDisplay())
	{
		UE_LOG(LogTemp, Warning, TEXT("VELMORA_WINDOWED_UNAVAILABLE reason=no_display mode=headless"));
	}
	else if (Settings.bWindowed)
	{
		FSdlPresenterSettings Window;
		Window.Size = Settings.ViewportSize;
		Window.ScreenshotPath = Settings.ScreenshotPath;
		Window.ScreenshotFrame = Settings.ScreenshotFrame;
		Window.ScreenshotEvery = Settings.ScreenshotEvery;
		if (TUniquePtr<FSdlPresenter> Presenter = FSdlPresenter::Create(Window)) return Presenter;
	}
	if (!Settings.ScreenshotPath.IsEmpty())
	{
		UE_LOG(LogTemp, Warning, TEXT("VELMORA_SCREENSHOT_UNAVAILABLE reason=headless path=%s"),
			*SafeLogText(Settings.ScreenshotPath));
	}
	return MakeUnique<FNullPresenter>();
}

// Speakers with the window; the headless device otherwise and when no sound
// device opens (it mixes just the same).
TUniquePtr<IAudioDevice> ChooseAudioDevice(bool bWindowed)
{
	if (bWindowed)
	{
		if (TUniquePtr<FSdlAudioDevice> Speakers = FSdlAudioDevice::Create()) return Speakers;
	}
	return MakeUnique<FHeadlessAudioDevice>();
}

UClass* ConfiguredGameMode()
{
	const FString Path = FPaths::Combine(FPaths::ProjectDir(), TEXT("Config/DefaultGame.ini"));
	const FGameConfig Config = FGameConfig::Load(Path);
	UClass* Class = Config.GameModeClass.IsEmpty() ? nullptr : UClass::Find(Config.GameModeClass);
	if (Class && Class->IsChildOf(AGameModeBase::StaticClass()) && Class->CanConstruct()) return Class;
	UE_LOG(LogTemp, Error, TEXT("VELMORA_GAME_MODE_MISSING config=%s class=%s fallback=GameModeBase"), SafeLogText(Path),
		SafeLogText(Config.GameModeClass));
	return AGameModeBase::StaticClass();
}

bool StartPrimaryGameModule()
{
	const FName& Name = FModuleManager::Get().GetPrimaryGameModuleName();
	if (Name.IsNone())
	{
		UE_LOG(LogTemp, Warning, TEXT("VELMORA_NO_GAME_MODULE"));
		return true;
	}
	return FModuleManager::Get().LoadModule(Name) != nullptr;
}

// The loop with its presenter and sound device, all gone when it returns.
int32 RunEngineLoop(const FLaunchSettings& Settings, int32& OutFrames)
{
	TUniquePtr<IPresenter> Presenter = ChoosePresenter(Settings);
	const bool bWindowed = dynamic_cast<FSdlPresenter*>(Presenter.Get()) != nullptr;
	// Outlives the loop, so sounds still playing when the world ends stop on it.
	const TUniquePtr<IAudioDevice> Audio = ChooseAudioDevice(bWindowed);
	const FMainAudioDeviceScope AudioScope(*Audio);
	FEngineLoop Loop(Settings, std::move(Presenter));
	Loop.Init(ConfiguredGameMode());
	UE_LOG(LogTemp, Display, TEXT("VELMORA_LOOP_STARTED target=%s viewport=%dx%d fixed_step=%g mode=%s content=%s"),
		FModuleManager::Get().GetTargetName(), Settings.ViewportSize.X, Settings.ViewportSize.Y, Settings.FixedStep,
		bWindowed ? TEXT("windowed") : TEXT("headless"), SafeLogText(FPaths::ProjectContentDir()));
	while (!Loop.ShouldExit()) Loop.Tick();
	OutFrames = Loop.GetFrameCount();
	return Loop.Exit();
}
} // namespace

// The composition root: the process-wide services are made here in a known
// order and end in reverse, none of them left to static destruction.
int32 VelmoraMain(int32 ArgC, char** ArgV)
{
	FGameThreadTasks::BindCurrentThread();
	FCommandLine::Set(*FCommandLine::BuildFromArgV(ArgC, ArgV));
	const FLaunchSettings Settings = FLaunchSettings::FromCommandLine(FCommandLine::Get());
	if (Settings.bVerbose) FLog::SetVerboseEnabled(true);
	if (Settings.MaxFPS > 0)
	{
		IConsoleManager::Get().FindConsoleVariable(TEXT("t.MaxFPS"))->Set(Settings.MaxFPS, ECVF_SetByCommandline);
	}
	ChooseFolders(Settings);
	// OpenSSL, then libcurl; ended after the game module has gone.
	FWebSocketsModule WebSockets;
	FHttpModule Http;
	if (!StartPrimaryGameModule()) return 1;

	int32 Frames = 0;
	const int32 Status = RunEngineLoop(Settings, Frames);
	// The widgets go with the world's end, while the module that made them is still there.
	FSlateApplication::Shutdown();
	// Transfers end before the module goes, so no late completion reaches it.
	Http.Shutdown();
	WebSockets.Shutdown();
	FModuleManager::Get().UnloadModulesAtShutdown();
	UE_LOG(LogTemp, Display, TEXT("VELMORA_LOOP_ENDED frames=%d exit_status=%d"), Frames, Status);
	return Status;
}
