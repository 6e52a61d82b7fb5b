#pragma once
// Stand-in for the engine's light component base: a scene component with an
// intensity, a colour and a shadow switch. Nothing is lit here; the values
// are kept for the presenter. The colour is kept as 8-bit sRGB, as the
// engine keeps it, so it reads back through the sRGB curve.

#include "Core/Math/Color.h"
#include "Engine/Components/SceneComponent.h"

class ULightComponent : public USceneComponent
{
	DECLARE_VELMORA_CLASS(ULightComponent, USceneComponent)
public:
	float Intensity = 1;
	FColor LightColor = FColor::White;
	bool CastShadows = true;

	void SetIntensity(float NewIntensity) { Intensity = NewIntensity; }
	// With bSRGB the colour goes through the sRGB curve into 8 bits, else it is stored linearly.
	void SetLightColor(const FLinearColor& NewLightColor, bool bSRGB = true) { LightColor = NewLightColor.ToFColor(bSRGB); }
	FLinearColor GetLightColor() const { return FLinearColor(LightColor); }
	void SetCastShadows(bool bNewValue) { CastShadows = bNewValue; }
};
