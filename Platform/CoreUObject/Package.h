#pragma once
// Stand-in for the engine's package object. Here a package is only an
// outer: the transient package owns the objects made without an outer.

#include "CoreUObject/Object.h"

class UPackage : public UObject
{
	DECLARE_VELMORA_CLASS(UPackage, UObject)
};
