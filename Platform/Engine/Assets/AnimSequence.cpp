/*
 * Registers both animation asset classes and filters clip lengths, so that a stored one is finite
 * and never negative.
 */
#include "Engine/Assets/AnimSequence.h"

#include <cmath>

IMPLEMENT_VELMORA_CLASS(UAnimationAsset, "/Script/Engine")
{
	VELMORA_PROPERTY(Skeleton, Private);
}

IMPLEMENT_VELMORA_CLASS(UAnimSequence, "/Script/Engine") {}

void UAnimSequence::SetPlayLength(float InPlayLength)
{
	PlayLength = std::isfinite(InPlayLength) && InPlayLength > 0 ? InPlayLength : 0;
}
