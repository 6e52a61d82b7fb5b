/*
 * Holds only the class implementation of the skeleton asset; its methods are inline.
 */
#include "Engine/Assets/Skeleton.h"

IMPLEMENT_VELMORA_CLASS(USkeleton, "/Script/Engine") {}
