#pragma once
// What the hex terrain should show in a screenshot of the client: the
// region's landscape built here by the game's own code, seen from the view
// the client logged with the picture and lit as the world renderer lights
// its fragments.

#include "Core/Math/Color.h"
#include "Engine/Camera/SceneView.h"
#include "Render/RenderScene.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class UWorld;

// The view and the lights of the client's VELMORA_SCREENSHOT_VIEW line.
struct FShotView
{
	FSceneView View;
	FVector SunDirection = FVector::ZeroVector;
	FLinearColor SunColor;
	FLinearColor AmbientColor;
	std::vector<FPointLightInfo> PointLights;
};

// The line of that frame in Log; false without one or with a field missing.
bool ParseShotView(const std::string& Log, int Frame, FShotView& Out);

using FRgb = std::array<double, 3>;

class FTerrainPicture
{
public:
	// Content/Raw/scenes/<Region>.json under the repository; IsValid() is false when the landscape was not built.
	explicit FTerrainPicture(const std::string& Region);
	~FTerrainPicture();
	FTerrainPicture(const FTerrainPicture&) = delete;
	FTerrainPicture& operator=(const FTerrainPicture&) = delete;

	bool IsValid() const { return !Triangles.empty(); }
	// The frame's sRGB colour (0..255) of the terrain at the centre of pixel
	// (X, Y), counted from the top-left corner; empty where the pixel's ray
	// misses the terrain.
	std::optional<FRgb> Expected(const FShotView& Shot, int X, int Y) const;

private:
	struct FCorner
	{
		FVector Position;
		FVector Normal;
		FLinearColor Color;
	};
	using FTriangle = std::array<FCorner, 3>;

	UWorld* World = nullptr;
	std::vector<FTriangle> Triangles;
};
