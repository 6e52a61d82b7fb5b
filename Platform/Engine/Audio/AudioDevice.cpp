/*
 * Holds the main device pointer; each scope puts back the one it found, so scopes must end in
 * reverse order.
 */
#include "Engine/Audio/AudioDevice.h"

namespace
{
IAudioDevice* GMainAudioDevice = nullptr;
}

IAudioDevice* IAudioDevice::GetMain()
{
	return GMainAudioDevice;
}

FMainAudioDeviceScope::FMainAudioDeviceScope(IAudioDevice& Device) : Previous(GMainAudioDevice)
{
	GMainAudioDevice = &Device;
}

FMainAudioDeviceScope::~FMainAudioDeviceScope()
{
	GMainAudioDevice = Previous;
}
