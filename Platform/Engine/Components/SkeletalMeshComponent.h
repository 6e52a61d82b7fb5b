#pragma once
// Stand-in for the engine's skeletal mesh component: shows a skeletal mesh
// asset, offers its bones and sockets as sockets in world space (children
// attach to them), follows a leader component's pose, keeps a forced level of
// detail, and plays one animation clip at a time. There is no pose
// evaluation: bones stay in the reference pose, and a clip is a running
// position, advanced by the component's tick with world time (so it stands
// still while the game is paused).

#include "CoreUObject/Object.h"
#include "Engine/Assets/AnimSequence.h"
#include "Engine/Assets/SkeletalMesh.h"
#include "Engine/Components/MeshComponent.h"

namespace EAnimationMode
{
enum Type : uint8
{
	AnimationBlueprint,
	AnimationSingleNode,
};
}

class USkeletalMeshComponent : public UMeshComponent
{
	DECLARE_VELMORA_CLASS(USkeletalMeshComponent, UMeshComponent)
public:
	USkeletalMeshComponent();

	// A clip of another skeleton than the new mesh's is dropped. Attached
	// children move to the new mesh's sockets.
	void SetSkeletalMesh(USkeletalMesh* NewMesh, bool bReinitPose = true);
	USkeletalMesh* GetSkeletalMeshAsset() const { return SkeletalMesh; }

	int32 GetNumMaterials() const override;
	UMaterialInterface* GetMaterial(int32 ElementIndex) const override;
	// Final: UpdateBoundsForMove relies on it being the mesh's bounds moved by TransformBy.
	FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const final;

	// Bones of the mesh's reference skeleton.
	int32 GetNumBones() const { return RefSkeleton().GetNum(); }
	int32 GetBoneIndex(FName BoneName) const { return RefSkeleton().FindBoneIndex(BoneName); }
	FName GetBoneName(int32 BoneIndex) const { return RefSkeleton().GetBoneName(BoneIndex); }
	// A socket of the mesh, or else a bone of that name.
	bool DoesSocketExist(FName InSocketName) const override;
	FTransform GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace = RTS_World) const override;

	// The follower takes the leader's pose. Refused for itself and for a
	// leader that follows this component; null clears it.
	void SetLeaderPoseComponent(
		USkeletalMeshComponent* NewLeader, bool bForceUpdate = false, bool bInFollowerShouldTickPose = false);
	USkeletalMeshComponent* GetLeaderPoseComponent() const { return LeaderPoseComponent.Get(); }

	// 0 lets the engine choose; n forces level n - 1. Negative values count as 0.
	void SetForcedLOD(int32 InNewForcedLOD) { ForcedLOD = InNewForcedLOD > 0 ? InNewForcedLOD : 0; }
	int32 GetForcedLOD() const { return ForcedLOD; }

	// Clips play only in single-animation mode, which PlayAnimation switches on.
	void SetAnimationMode(EAnimationMode::Type InAnimationMode) { AnimationMode = InAnimationMode; }
	EAnimationMode::Type GetAnimationMode() const { return AnimationMode; }
	// Single-animation mode, the clip from its start, playing; a clip that
	// SetAnimation refuses changes nothing.
	void PlayAnimation(UAnimationAsset* NewAnimToPlay, bool bLooping);
	// The clip from its start, not playing yet; refused for a clip of another
	// skeleton than the mesh's (logged).
	void SetAnimation(UAnimationAsset* NewAnimToPlay);
	UAnimationAsset* GetAnimation() const { return Animation; }
	void Play(bool bLooping);
	void Stop();
	bool IsPlaying() const { return bPlaying; }
	bool IsLooping() const { return bLooping; }
	// Seconds of clip per second of world time; a non-finite rate is ignored.
	void SetPlayRate(float Rate);
	float GetPlayRate() const { return PlayRate; }
	// Within the clip's length. There are no animation notifies to fire here.
	void SetPosition(float InPos, bool bFireNotifies = true);
	float GetPosition() const { return Position; }

	// Runs the clip: a looping clip wraps around, another one stops at its end
	// (or at its start when playing backwards).
	void TickComponent(float DeltaTime) override;

private:
	// The clip's state, together: each frame's tick reads it.
	TObjectPtr<UAnimationAsset> Animation;
	float PlayRate = 1;
	float Position = 0;
	bool bPlaying = false;
	bool bLooping = false;
	EAnimationMode::Type AnimationMode = EAnimationMode::AnimationBlueprint;
	int32 ForcedLOD = 0;
	TObjectPtr<USkeletalMesh> SkeletalMesh;
	TWeakObjectPtr<USkeletalMeshComponent> LeaderPoseComponent;
	// The mesh's bounds turned and scaled by the world transform, before its
	// place is added, with what they came from: while the component only
	// moves, its bounds need no turning.
	struct FTurnedBounds
	{
		FQuat Rotation;
		FVector Scale3D;
		FBoxSphereBounds Local;
		FBoxSphereBounds Turned;
		bool bKept = false;
	} TurnedBounds;
	// Bones found by name, with the bones they were found among: bones are
	// only ever added, so the same bones and count give the same index.
	// Parts on a bone ask for it at every move.
	struct FFoundBone
	{
		FString Name;
		const FReferenceSkeleton* Bones = nullptr;
		int32 NumBones = 0;
		int32 Index = INDEX_NONE;
	};
	mutable TArray<FFoundBone> FoundBones;

	// Only a running clip gives the tick something to do.
	void UpdateTickWork() { SetTickHasWork(bPlaying && Animation.GetRaw()); }
	const FReferenceSkeleton& RefSkeleton() const;
	bool FitsMesh(const UAnimationAsset* Clip) const;
	// FitsMesh, with a Warning line when it does not.
	bool AcceptsClip(const UAnimationAsset* Clip) const;
	float ClipLength() const;
	// The socket or bone in the component's own space; false when there is neither.
	bool GetComponentSpaceSocket(FName InSocketName, FTransform& Out) const;
	int32 FindBoneIndex(const FReferenceSkeleton& Bones, const FName& BoneName) const;

protected:
	void UpdateBoundsForMove() override;
};
