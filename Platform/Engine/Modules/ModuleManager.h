#pragma once
// Stand-in for the engine's module manager. Modules are linked in and
// register themselves at program start with IMPLEMENT_MODULE; the game's
// primary module uses IMPLEMENT_PRIMARY_GAME_MODULE, which also registers
// the build's target name:
//
//   IMPLEMENT_PRIMARY_GAME_MODULE(FSkarvelGameModule, Velmora, "Velmora");
//
// The launcher loads (creates and starts) the primary game module before the
// world exists and unloads every module, last loaded first, at exit.
// Game thread only.

#include "Core/Array.h"
#include "Core/Function.h"
#include "Core/Name.h"
#include "Core/SharedPointer.h"
#include "Engine/Modules/ModuleInterface.h"

class FModuleManager
{
public:
	using FModuleFactory = TFunction<TUniquePtr<IModuleInterface>()>;

	static FModuleManager& Get();

	void RegisterStaticModule(const FName& ModuleName, FModuleFactory Factory);
	void SetPrimaryGameModule(const FName& ModuleName, const FString& TargetName);
	const FName& GetPrimaryGameModuleName() const { return PrimaryGameModule; }
	// The build's target name ("Velmora"); empty without a primary game module.
	const FString& GetTargetName() const { return TargetName; }

	// Creates and starts a registered module once; null when none has that name.
	IModuleInterface* LoadModule(const FName& ModuleName);
	IModuleInterface* GetModule(const FName& ModuleName) const;
	bool IsModuleLoaded(const FName& ModuleName) const { return GetModule(ModuleName) != nullptr; }
	template <typename T>
	static T& LoadModuleChecked(const FName& ModuleName)
	{
		IModuleInterface* Module = Get().LoadModule(ModuleName);
		check(Module);
		return static_cast<T&>(*Module);
	}
	template <typename T>
	static T& GetModuleChecked(const FName& ModuleName)
	{
		IModuleInterface* Module = Get().GetModule(ModuleName);
		check(Module);
		return static_cast<T&>(*Module);
	}

	// Shuts the module down and deletes it.
	void UnloadModule(const FName& ModuleName);
	void UnloadModulesAtShutdown();

private:
	struct FRegisteredModule
	{
		FName Name;
		FModuleFactory Factory;
	};
	struct FLoadedModule
	{
		FName Name;
		TUniquePtr<IModuleInterface> Module;
	};

	TArray<FRegisteredModule> Registered;
	TArray<FLoadedModule> Loaded;
	FName PrimaryGameModule;
	FString TargetName;
};

template <typename ModuleClass>
class FStaticallyLinkedModuleRegistrant
{
public:
	explicit FStaticallyLinkedModuleRegistrant(const TCHAR* ModuleName)
	{
		FModuleManager::Get().RegisterStaticModule(
			FName(ModuleName), [] { return TUniquePtr<IModuleInterface>(new ModuleClass()); });
	}
};

class FPrimaryGameModuleRegistrant
{
public:
	FPrimaryGameModuleRegistrant(const TCHAR* ModuleName, const TCHAR* TargetName)
	{
		FModuleManager::Get().SetPrimaryGameModule(FName(ModuleName), FString(TargetName));
	}
};

#define IMPLEMENT_MODULE(ModuleClass, ModuleName) \
	static FStaticallyLinkedModuleRegistrant<ModuleClass> GVelmoraModuleRegistrant_##ModuleName(TEXT(#ModuleName))

#define IMPLEMENT_GAME_MODULE(ModuleClass, ModuleName) IMPLEMENT_MODULE(ModuleClass, ModuleName)

#define IMPLEMENT_PRIMARY_GAME_MODULE(ModuleClass, ModuleName, GameName) \
	IMPLEMENT_MODULE(ModuleClass, ModuleName);                           \
	static FPrimaryGameModuleRegistrant GVelmoraPrimaryGameModule_##ModuleName(TEXT(#ModuleName), TEXT(GameName))
