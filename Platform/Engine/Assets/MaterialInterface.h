#pragma once
// Stand-in for the engine's material interface: what a mesh slot holds,
// either a material or an instance of one. Only vector parameters (colours)
// exist here; the drawing reads them by name.

#include "Core/Math/Color.h"
#include "Core/Name.h"
#include "CoreUObject/Object.h"

class UMaterialInterface : public UObject
{
	DECLARE_VELMORA_CLASS(UMaterialInterface, UObject)
public:
	// False (Out unchanged) when neither this nor what it derives from has the parameter.
	virtual bool GetVectorParameterValue(const FName& ParameterName, FLinearColor& OutValue) const;
};

// A named colour of a material or an instance.
struct FVectorParameterValue
{
	FName ParameterName;
	FLinearColor ParameterValue;
};

// The value of that name in the list, or null.
const FLinearColor* FindVectorParameter(const TArray<FVectorParameterValue>& Values, const FName& ParameterName);
// Replaces the value of that name, or adds it.
void SetVectorParameter(TArray<FVectorParameterValue>& Values, const FName& ParameterName, const FLinearColor& Value);
