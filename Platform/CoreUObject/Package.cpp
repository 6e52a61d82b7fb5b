/*
 * Registers the package class, which describes no reflected properties.
 */
#include "CoreUObject/Package.h"

IMPLEMENT_VELMORA_CLASS(UPackage, "/Script/CoreUObject") {}
