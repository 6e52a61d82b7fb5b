#pragma once
// Stand-in for the engine's reference skeleton: the bones of a skeletal mesh,
// each parent before its children, with the reference pose of every bone
// relative to its parent. There is no animated pose here, so the reference
// pose is where a mesh's bones and sockets stand.

#include "Core/Array.h"
#include "Core/Math/Transform.h"
#include "Core/Name.h"

struct FMeshBoneInfo
{
	FName Name;
	// INDEX_NONE for the root.
	int32 ParentIndex = INDEX_NONE;
};

class FReferenceSkeleton
{
public:
	// The first bone is the root and has no parent; every other bone names an
	// earlier one. False (nothing added) otherwise, or for a name taken already.
	bool AddBone(const FName& Name, int32 ParentIndex, const FTransform& Pose);

	int32 GetNum() const { return BoneInfo.Num(); }
	int32 FindBoneIndex(const FName& Name) const;
	// NAME_None outside the bones.
	FName GetBoneName(int32 BoneIndex) const;
	int32 GetParentIndex(int32 BoneIndex) const;
	const TArray<FMeshBoneInfo>& GetRefBoneInfo() const { return BoneInfo; }
	const TArray<FTransform>& GetRefBonePose() const { return BonePose; }
	// The bone's reference pose composed up through all its parents (its
	// place in the mesh's own space); the identity outside the bones.
	FTransform GetComponentSpaceTransform(int32 BoneIndex) const;

private:
	TArray<FMeshBoneInfo> BoneInfo;
	TArray<FTransform> BonePose;
	// GetComponentSpaceTransform of each bone, kept from AddBone on: sockets
	// ask for it whenever what hangs on them moves.
	TArray<FTransform> ComponentSpacePose;

	FTransform ComposeUpToRoot(int32 BoneIndex) const;
};
