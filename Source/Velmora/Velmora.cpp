/*
 * Registers the primary game module and ties the Mac pointer's start and stop to the module's.
 */
#include "Velmora.h"

#include "Engine/Modules/ModuleManager.h"
#include "SkarvelMacPointer.h"

IMPLEMENT_PRIMARY_GAME_MODULE(FSkarvelGameModule, Velmora, "Velmora");

void FSkarvelGameModule::StartupModule()
{
	StartSkarvelMacPointer();
}

void FSkarvelGameModule::ShutdownModule()
{
	StopSkarvelMacPointer();
}
