// The game module as the engine loads it: registered as the primary game
// module of the target "Velmora", and installing the native pointer monitor
// only when diagnostics or the cursor switch ask for it.

#include "ModuleTestFolder.h"

#include "Core/Map.h"
#include "Core/Misc/CommandLine.h"
#include "Engine/Modules/ModuleManager.h"
#include "ExactText.h"
#include "Native/NativeMouseMonitor.h"
#include "Velmora.h"

namespace
{
const FName ModuleName(TEXT("Velmora"));

// Installed monitors while the module runs, and after it was unloaded.
TPair<int32, int32> MonitorsDuringAndAfter()
{
	IModuleInterface* Module = FModuleManager::Get().LoadModule(ModuleName);
	EXPECT_NE(Module, nullptr);
	const int32 During = FNativeMouseMonitor::NumInstalled();
	FModuleManager::Get().UnloadModule(ModuleName);
	return {During, FNativeMouseMonitor::NumInstalled()};
}
} // namespace

TEST_F(FModuleTest, VelmoraIsThePrimaryGameModuleOfItsTarget)
{
	EXPECT_TEXT_EQ(FModuleManager::Get().GetPrimaryGameModuleName(), ModuleName);
	EXPECT_TRUE(FModuleManager::Get().GetTargetName().Equals(TEXT("Velmora"), ESearchCase::CaseSensitive));
	IModuleInterface* Module = FModuleManager::Get().LoadModule(ModuleName);
	ASSERT_NE(Module, nullptr);
	EXPECT_TRUE(Module->IsGameModule());
	EXPECT_NE(dynamic_cast<FSkarvelGameModule*>(Module), nullptr);
	FModuleManager::Get().UnloadModule(ModuleName);
	EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(ModuleName));
}

TEST_F(FModuleTest, PointerMonitorOnlyWithDiagnosticsOrTheCursorSwitch)
{
	struct FCase
	{
		const TCHAR* CommandLine;
		const TCHAR* Diagnostics;
		int32 During;
	};
	const FCase Cases[] = {
		{TEXT(""), TEXT(""), 0},
		{TEXT(""), TEXT("true"), 0},
		{TEXT("-SkarvelMacEventCursorX"), TEXT(""), 0},
		{TEXT("-SkarvelMacEventCursor"), TEXT(""), 1},
		{TEXT(""), TEXT("1"), 1},
		{TEXT("-SkarvelMacEventCursor"), TEXT("1"), 1},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(FString(Case.CommandLine).ToUtf8() + " diagnostics=" + FString(Case.Diagnostics).ToUtf8());
		FCommandLine::Set(Case.CommandLine);
		SetEnv(TEXT("SKARVEL_INPUT_DIAGNOSTICS"), Case.Diagnostics);
		const TPair<int32, int32> Monitors = MonitorsDuringAndAfter();
		EXPECT_EQ(Monitors.Key, Case.During);
		EXPECT_EQ(Monitors.Value, 0) << "shut-down removes it";
	}
}
