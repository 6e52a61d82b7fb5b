#pragma once
// The player's two lasting preferences: how far the camera stands from the
// hero and how keys and sticks move the hero. Both are kept in the local
// profile ("camera_zoom", "control_mode") and restored at the start of play.

#include "Core/CoreMinimal.h"
#include "Json/JsonObject.h"

// How keys and sticks move the hero; F3 cycles through them.
enum class ESkarvelControl : uint8
{
	Maus = 0,
	Vereinfacht = 1,
	Stick = 2,
};

struct FSkarvelCameraSetting
{
	static constexpr float DefaultZoom = 1.0f;
	static constexpr float MinZoom = 0.65f;
	static constexpr float MaxZoom = 1.65f;
	static constexpr float ZoomStep = 0.1f;
	// A changed zoom is written this long after the last change.
	static constexpr double SaveDelaySeconds = 0.75;

	// The default for a value that is not finite, else limited to the bounds.
	static float Clamp(float Zoom);
	static float Step(float Zoom, float Delta);
	// Only a change of more than 0.001 counts.
	static bool Changed(float OldZoom, float NewZoom);
	// How far the camera moves sideways while a panel covers part of the screen:
	// a quarter of the width it sees at the hero's distance.
	static float HalfShift(float Zoom, float FieldOfViewDegrees);
	static float FromJson(const TSharedPtr<FJsonObject>& Profile);
	static void ToJson(const TSharedPtr<FJsonObject>& Profile, float Zoom);
	static FString Label(float Zoom);
};

struct FSkarvelControlProfile
{
	static ESkarvelControl FromJson(const TSharedPtr<FJsonObject>& Profile);
	static void ToJson(const TSharedPtr<FJsonObject>& Profile, ESkarvelControl Mode);
	static FString Label(ESkarvelControl Mode);
	// Maus, Vereinfacht, Dual Stick, Maus ...
	static ESkarvelControl Next(ESkarvelControl Mode);
};
