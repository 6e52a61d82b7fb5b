/*
 * Keeps two lists: factories registered under a name, and the module instances made from them, in
 * load order. LoadModule returns the running instance or builds one from the first factory of that
 * name, and shutdown works back from the end of the loaded list.
 */
#include "Engine/Modules/ModuleManager.h"

#include "Core/Log.h"

// Never destroyed: registrants run during static initialisation, and modules
// are unloaded by the launcher, not by static destruction.
FModuleManager& FModuleManager::Get()
{
	static FModuleManager* const Instance = new FModuleManager;
	return *Instance;
}

void FModuleManager::RegisterStaticModule(const FName& ModuleName, FModuleFactory Factory)
{
	Registered.Add(FRegisteredModule{ModuleName, std::move(Factory)});
}

void FModuleManager::SetPrimaryGameModule(const FName& ModuleName, const FString& InTargetName)
{
	PrimaryGameModule = ModuleName;
	TargetName = InTargetName;
}

IModuleInterface* FModuleManager::LoadModule(const FName& ModuleName)
{
	if (IModuleInterface* Existing = GetModule(ModuleName)) return Existing;
	const FRegisteredModule* Entry
		= Registered.FindByPredicate([&ModuleName](const FRegisteredModule& Candidate) { return Candidate.Name == ModuleName; });
	if (!Entry)
	{
		UE_LOG(LogTemp, Error, TEXT("No module named %s is linked in"), ModuleName.ToString());
		return nullptr;
	}
	FLoadedModule& Slot = Loaded.AddDefaulted_GetRef();
	Slot.Name = ModuleName;
	Slot.Module = Entry->Factory();
	// The slot is listed before StartupModule runs, so a nested load of this name finds it. The
	// raw pointer is taken first because a startup that loads other modules can grow Loaded and
	// leave Slot dangling.
	IModuleInterface* Module = Slot.Module.Get();
	Module->StartupModule();
	return Module;
}

IModuleInterface* FModuleManager::GetModule(const FName& ModuleName) const
{
	const FLoadedModule* Found
		= Loaded.FindByPredicate([&ModuleName](const FLoadedModule& Module) { return Module.Name == ModuleName; });
	return Found ? Found->Module.Get() : nullptr;
}

void FModuleManager::UnloadModule(const FName& ModuleName)
{
	const int32 Index
		= Loaded.IndexOfByPredicate([&ModuleName](const FLoadedModule& Module) { return Module.Name == ModuleName; });
	if (Index == INDEX_NONE) return;
	// Taken out of the list before ShutdownModule, so that call may unload other modules without
	// upsetting Index.
	TUniquePtr<IModuleInterface> Module = std::move(Loaded[Index].Module);
	Loaded.RemoveAt(Index);
	Module->ShutdownModule();
}

void FModuleManager::UnloadModulesAtShutdown()
{
	while (!Loaded.IsEmpty()) UnloadModule(Loaded.Last().Name);
}
