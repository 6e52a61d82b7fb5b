#pragma once
// Stand-in for the engine's skeleton asset: the bone hierarchy that skeletal
// meshes and animation clips share. A clip plays only on a mesh of its own
// skeleton.

#include "CoreUObject/Object.h"
#include "Engine/Assets/ReferenceSkeleton.h"

class USkeleton : public UObject
{
	DECLARE_VELMORA_CLASS(USkeleton, UObject)
public:
	const FReferenceSkeleton& GetReferenceSkeleton() const { return ReferenceSkeleton; }
	// See FReferenceSkeleton::AddBone.
	bool AddBone(const FName& BoneName, int32 ParentIndex, const FTransform& Pose)
	{
		return ReferenceSkeleton.AddBone(BoneName, ParentIndex, Pose);
	}

private:
	FReferenceSkeleton ReferenceSkeleton;
};
