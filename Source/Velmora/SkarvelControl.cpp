/*
 * Keeps the camera zoom and the control mode within valid values and moves them to and from a JSON
 * profile. Reading falls back to a default when the profile is null or the entry is missing or
 * unusable, and writing to a null profile does nothing. Zoom passes through Clamp both ways, so an
 * out-of-range number is neither used nor stored.
 */
#include "SkarvelControl.h"

#include "Core/Math/MathUtility.h"

#include <cmath>

namespace
{
const TCHAR* const ZoomKey = TEXT("camera_zoom");
const TCHAR* const ControlKey = TEXT("control_mode");

// The horizontal length of the start offset of the camera, as a float.
constexpr float HorizontalOffset = 1237.94f;
constexpr float VerticalOffset = 1450.0f;
} // namespace

float FSkarvelCameraSetting::Clamp(float Zoom)
{
	// NaN fails every comparison and could slip through a range clamp; infinity also becomes the
	// default, not the maximum.
	if (!std::isfinite(Zoom))
	{
		return DefaultZoom;
	}
	return FMath::Clamp(Zoom, MinZoom, MaxZoom);
}

float FSkarvelCameraSetting::Step(float Zoom, float Delta)
{
	return Clamp(Zoom + Delta);
}

bool FSkarvelCameraSetting::Changed(float OldZoom, float NewZoom)
{
	return std::fabs(NewZoom - OldZoom) > 0.001f;
}

float FSkarvelCameraSetting::HalfShift(float Zoom, float FieldOfViewDegrees)
{
	const float Z = Clamp(Zoom);
	const float Distance = float(std::hypot(double(HorizontalOffset * Z), double(VerticalOffset * Z)));
	// Half the distance times the tangent of half the view angle; the last factor turns degrees
	// into radians. With Z = 1 and 90 degrees that is about 953.3.
	return 0.25f * (Distance + Distance) * std::tan(FieldOfViewDegrees * 0.5f * 0.017453292f);
}

float FSkarvelCameraSetting::FromJson(const TSharedPtr<FJsonObject>& Profile)
{
	double Stored = 0;
	if (!Profile || !Profile->TryGetNumberField(ZoomKey, Stored))
	{
		return DefaultZoom;
	}
	// Beyond the float range the value turns infinite and reads as the default.
	return Clamp(float(Stored));
}

void FSkarvelCameraSetting::ToJson(const TSharedPtr<FJsonObject>& Profile, float Zoom)
{
	if (Profile)
	{
		Profile->SetNumberField(ZoomKey, double(Clamp(Zoom)));
	}
}

FString FSkarvelCameraSetting::Label(float Zoom)
{
	// Rounds to the nearest percent: 84.6 becomes 85, where a bare cast would cut it to 84.
	return FString::Printf(TEXT("Kamera %d %%"), int32(std::floor(Clamp(Zoom) * 100.0f + 0.5f)));
}

ESkarvelControl FSkarvelControlProfile::FromJson(const TSharedPtr<FJsonObject>& Profile)
{
	if (!Profile || !Profile->HasTypedField<EJson::String>(ControlKey))
	{
		return ESkarvelControl::Maus;
	}
	const FString Word = Profile->GetStringField(ControlKey);
	if (Word.Equals(TEXT("vereinfacht"), ESearchCase::IgnoreCase))
	{
		return ESkarvelControl::Vereinfacht;
	}
	if (Word.Equals(TEXT("stick"), ESearchCase::IgnoreCase))
	{
		return ESkarvelControl::Stick;
	}
	return ESkarvelControl::Maus;
}

void FSkarvelControlProfile::ToJson(const TSharedPtr<FJsonObject>& Profile, ESkarvelControl Mode)
{
	if (!Profile)
	{
		return;
	}
	// These words must match the ones FromJson compares with, or a saved mode reads back as Maus.
	const TCHAR* Word = Mode == ESkarvelControl::Maus ? TEXT("maus")
		: Mode == ESkarvelControl::Stick              ? TEXT("stick")
													  : TEXT("vereinfacht");
	Profile->SetStringField(ControlKey, Word);
}

FString FSkarvelControlProfile::Label(ESkarvelControl Mode)
{
	return Mode == ESkarvelControl::Maus ? TEXT("Maus")
		: Mode == ESkarvelControl::Stick ? TEXT("Dual Stick")
										 : TEXT("Vereinfacht");
}

ESkarvelControl FSkarvelControlProfile::Next(ESkarvelControl Mode)
{
	// Cycles Maus, Vereinfacht, Stick and back to Maus.
	switch (Mode)
	{
	case ESkarvelControl::Maus: return ESkarvelControl::Vereinfacht;
	case ESkarvelControl::Vereinfacht: return ESkarvelControl::Stick;
	default: return ESkarvelControl::Maus;
	}
}
