/*
 * Builds a bone hierarchy in which each parent has a lower index than its children. Three arrays
 * grow together, so one index reads a bone's name and parent, its local pose and its composed
 * pose.
 */
#include "Engine/Assets/ReferenceSkeleton.h"

bool FReferenceSkeleton::AddBone(const FName& Name, int32 ParentIndex, const FTransform& Pose)
{
	const bool bRoot = BoneInfo.IsEmpty();
	if (Name.IsNone() || FindBoneIndex(Name) != INDEX_NONE) return false;
	// With no bones yet, only INDEX_NONE passes; with three, the parents 0 to 2 do.
	if (bRoot ? ParentIndex != INDEX_NONE : !BoneInfo.IsValidIndex(ParentIndex)) return false;
	BoneInfo.Add(FMeshBoneInfo{Name, ParentIndex});
	BonePose.Add(Pose);
	// Comes after the other two additions, since the walk starts at the new bone's own entries.
	ComponentSpacePose.Add(ComposeUpToRoot(BoneInfo.Num() - 1));
	return true;
}

int32 FReferenceSkeleton::FindBoneIndex(const FName& Name) const
{
	return BoneInfo.IndexOfByPredicate([&Name](const FMeshBoneInfo& Bone) { return Bone.Name == Name; });
}

FName FReferenceSkeleton::GetBoneName(int32 BoneIndex) const
{
	return BoneInfo.IsValidIndex(BoneIndex) ? BoneInfo[BoneIndex].Name : NAME_None;
}

int32 FReferenceSkeleton::GetParentIndex(int32 BoneIndex) const
{
	return BoneInfo.IsValidIndex(BoneIndex) ? BoneInfo[BoneIndex].ParentIndex : INDEX_NONE;
}

// Parents come before their children, so the walk up always ends at the root.
FTransform FReferenceSkeleton::GetComponentSpaceTransform(int32 BoneIndex) const
{
	return ComponentSpacePose.IsValidIndex(BoneIndex) ? ComponentSpacePose[BoneIndex] : FTransform::Identity;
}

FTransform FReferenceSkeleton::ComposeUpToRoot(int32 BoneIndex) const
{
	FTransform Result = FTransform::Identity;
	for (int32 Index = BoneIndex; BoneInfo.IsValidIndex(Index); Index = BoneInfo[Index].ParentIndex)
	{
		// The child stands on the left and so applies first: by translation alone, a child at (0,
		// 0, 5) under a root at (0, 0, 10) ends at (0, 0, 15).
		Result = Result * BonePose[Index];
	}
	return Result;
}
