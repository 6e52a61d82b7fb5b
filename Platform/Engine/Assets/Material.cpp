/*
 * Keeps a material's default colours in a list searched by name; the shared list helpers do the
 * work, and a failed lookup leaves OutValue untouched.
 */
#include "Engine/Assets/Material.h"

IMPLEMENT_VELMORA_CLASS(UMaterial, "/Script/Engine") {}

bool UMaterial::GetVectorParameterValue(const FName& ParameterName, FLinearColor& OutValue) const
{
	const FLinearColor* Value = FindVectorParameter(VectorDefaults, ParameterName);
	if (!Value) return false;
	OutValue = *Value;
	return true;
}

void UMaterial::SetVectorParameterDefault(const FName& ParameterName, const FLinearColor& Value)
{
	SetVectorParameter(VectorDefaults, ParameterName, Value);
}
