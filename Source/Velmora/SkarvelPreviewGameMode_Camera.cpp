#include "Core/HAL/PlatformTime.h"
#include "Core/Log.h"
#include "SkarvelPreviewGameMode.h"
#include "SkarvelServerConnection.h"

void ASkarvelPreviewGameMode::SetCameraZoom(float Zoom)
{
	const float Clamped = FSkarvelCameraSetting::Clamp(Zoom);
	if (!FSkarvelCameraSetting::Changed(CameraZoom, Clamped))
	{
		return;
	}
	CameraZoom = Clamped;
	// Each change pushes the save back: a burst of wheel steps is saved once.
	ZoomSaveAt = FPlatformTime::Seconds() + FSkarvelCameraSetting::SaveDelaySeconds;
	UE_LOG(
		LogTemp, Display, TEXT("SKARVEL_CAMERA_ZOOM_CHANGED value=%.2f from_profile=%d"), CameraZoom, bZoomFromProfile ? 1 : 0);
}

void ASkarvelPreviewGameMode::SaveZoomWhenDue()
{
	if (ZoomSaveAt <= 0 || FPlatformTime::Seconds() < ZoomSaveAt)
	{
		return;
	}
	// Due once; a save that finds no profile to write is dropped.
	ZoomSaveAt = 0;
	if (!Connection || !Connection->Profile.bEnabled)
	{
		return;
	}
	FSkarvelCameraSetting::ToJson(Connection->Profile.Data, CameraZoom);
	if (Connection->Profile.Save())
	{
		UE_LOG(LogTemp, Display, TEXT("SKARVEL_CAMERA_ZOOM_SAVED value=%.2f"), CameraZoom);
	}
}

void ASkarvelPreviewGameMode::CycleControlMode()
{
	// The new mode holds at once, whether it could be saved or not.
	ControlMode = FSkarvelControlProfile::Next(ControlMode);
	if (!Connection)
	{
		return;
	}
	FSkarvelControlProfile::ToJson(Connection->Profile.Data, ControlMode);
	if (Connection->Profile.Save())
	{
		UE_LOG(LogTemp, Display, TEXT("SKARVEL_CONTROL_CHANGED mode=%s"), FSkarvelControlProfile::Label(ControlMode));
	}
}
