/*
 * Creates material instances that store only the colours set on them and pass other lookups to
 * their parent, so a later change to the parent shows through wherever no override exists.
 */
#include "Engine/Assets/MaterialInstanceDynamic.h"

IMPLEMENT_VELMORA_CLASS(UMaterialInstanceDynamic, "/Script/Engine")
{
	VELMORA_PROPERTY(Parent, Private);
}

UMaterialInstanceDynamic* UMaterialInstanceDynamic::Create(UMaterialInterface* ParentMaterial, UObject* InOuter, FName Name)
{
	if (!ParentMaterial) return nullptr;
	UMaterialInstanceDynamic* Instance = NewObject<UMaterialInstanceDynamic>(InOuter, Name);
	if (Instance) Instance->Parent = ParentMaterial;
	return Instance;
}

void UMaterialInstanceDynamic::SetVectorParameterValue(FName ParameterName, const FLinearColor& Value)
{
	SetVectorParameter(VectorParameterValues, ParameterName, Value);
}

bool UMaterialInstanceDynamic::GetVectorParameterValue(const FName& ParameterName, FLinearColor& OutValue) const
{
	if (const FLinearColor* Value = FindVectorParameter(VectorParameterValues, ParameterName))
	{
		OutValue = *Value;
		return true;
	}
	// The parent may itself be an instance, so the lookup climbs until a value is found or a
	// parent is null.
	const UMaterialInterface* ParentMaterial = Parent.Get();
	return ParentMaterial && ParentMaterial->GetVectorParameterValue(ParameterName, OutValue);
}
