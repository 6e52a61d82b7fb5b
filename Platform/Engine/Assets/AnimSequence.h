#pragma once
// Stand-in for the engine's animation assets: a clip of a skeleton with its
// play length in seconds. There are no keys here: a skeletal mesh component
// plays a clip as a running position, the pose stays the reference pose.

#include "CoreUObject/Object.h"
#include "Engine/Assets/Skeleton.h"

class UAnimationAsset : public UObject
{
	DECLARE_VELMORA_CLASS(UAnimationAsset, UObject)
public:
	USkeleton* GetSkeleton() const { return Skeleton; }
	void SetSkeleton(USkeleton* InSkeleton) { Skeleton = InSkeleton; }
	virtual float GetPlayLength() const { return 0; }

private:
	TObjectPtr<USkeleton> Skeleton;
};

class UAnimSequence : public UAnimationAsset
{
	DECLARE_VELMORA_CLASS(UAnimSequence, UAnimationAsset)
public:
	float GetPlayLength() const override { return PlayLength; }
	// Negative or non-finite lengths count as 0.
	void SetPlayLength(float InPlayLength);

private:
	float PlayLength = 0;
};
