/*
 * A static local holds the settings object, and adding it to the root set keeps garbage collection
 * off it.
 */
#include "Engine/Input/InputSettings.h"

IMPLEMENT_VELMORA_CLASS(UInputSettings, "/Script/Engine") {}

UInputSettings* UInputSettings::GetInputSettings()
{
	static UInputSettings* const Settings = [] {
		UInputSettings* Made = NewObject<UInputSettings>(nullptr, FName(TEXT("InputSettings")));
		Made->AddToRoot();
		return Made;
	}();
	return Settings;
}
