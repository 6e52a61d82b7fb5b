#pragma once
// Stand-in for the engine's material asset: a surface with default values for
// its vector parameters ("BasicShapeMaterial" has "Color").

#include "Engine/Assets/MaterialInterface.h"

class UMaterial : public UMaterialInterface
{
	DECLARE_VELMORA_CLASS(UMaterial, UMaterialInterface)
public:
	bool GetVectorParameterValue(const FName& ParameterName, FLinearColor& OutValue) const override;
	// Declares the parameter with its default, or changes the default.
	void SetVectorParameterDefault(const FName& ParameterName, const FLinearColor& Value);

private:
	TArray<FVectorParameterValue> VectorDefaults;
};
