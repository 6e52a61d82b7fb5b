#pragma once
// The game module "Velmora", the engine's primary game module.

#include "Engine/Modules/ModuleInterface.h"

class FSkarvelGameModule : public FDefaultGameModuleImpl
{
public:
	~FSkarvelGameModule() override = default;
	void StartupModule() override;
	void ShutdownModule() override;
};
