#pragma once
// Stand-in for the engine's dynamic material instance: a material made at run
// time from a parent, whose vector parameters ("Color") can be set; a
// parameter it does not set reads as the parent's.

#include "CoreUObject/Object.h"
#include "Engine/Assets/MaterialInterface.h"

class UMaterialInstanceDynamic : public UMaterialInterface
{
	DECLARE_VELMORA_CLASS(UMaterialInstanceDynamic, UMaterialInterface)
public:
	// Owned by Outer (the transient package when null); null without a parent.
	static UMaterialInstanceDynamic* Create(UMaterialInterface* ParentMaterial, UObject* InOuter, FName Name = NAME_None);

	UMaterialInterface* GetParent() const { return Parent; }
	void SetVectorParameterValue(FName ParameterName, const FLinearColor& Value);
	bool GetVectorParameterValue(const FName& ParameterName, FLinearColor& OutValue) const override;

private:
	TObjectPtr<UMaterialInterface> Parent;
	TArray<FVectorParameterValue> VectorParameterValues;
};
