/*
 * Holds the search and the replace-or-add on colour lists that materials and instances share, plus
 * a base lookup that finds nothing.
 */
#include "Engine/Assets/MaterialInterface.h"

IMPLEMENT_VELMORA_CLASS(UMaterialInterface, "/Script/Engine") {}

bool UMaterialInterface::GetVectorParameterValue(const FName&, FLinearColor&) const
{
	return false;
}

// The pointer aims into Values, so it holds only until the list is next changed; the callers here
// copy the colour at once.
const FLinearColor* FindVectorParameter(const TArray<FVectorParameterValue>& Values, const FName& ParameterName)
{
	const FVectorParameterValue* Found = Values.FindByPredicate(
		[&ParameterName](const FVectorParameterValue& Value) { return Value.ParameterName == ParameterName; });
	return Found ? &Found->ParameterValue : nullptr;
}

void SetVectorParameter(TArray<FVectorParameterValue>& Values, const FName& ParameterName, const FLinearColor& Value)
{
	FVectorParameterValue* Found = Values.FindByPredicate(
		[&ParameterName](const FVectorParameterValue& Existing) { return Existing.ParameterName == ParameterName; });
	if (Found)
		Found->ParameterValue = Value;
	else
		Values.Add(FVectorParameterValue{ParameterName, Value});
}
