/*
 * Shows a skeletal mesh, places its sockets and bones for attached parts, and runs the position of
 * a single clip. Choosing a clip, playing and stopping each end in UpdateTickWork, so the tick is
 * marked as having work only while a clip runs; TickComponent then advances Position. Socket
 * queries meet in GetComponentSpaceSocket, which looks bones up through the small FoundBones
 * cache. A change of mesh resets that cache and drops a clip that does not fit.
 */
#include "Engine/Components/SkeletalMeshComponent.h"

#include "Core/Log.h"
#include "Engine/GameFramework/Actor.h"

#include <cmath>

IMPLEMENT_VELMORA_CLASS(USkeletalMeshComponent, "/Script/Engine")
{
	VELMORA_PROPERTY(SkeletalMesh, Private);
	VELMORA_PROPERTY(LeaderPoseComponent, Private);
	VELMORA_PROPERTY(Animation, Private);
}

USkeletalMeshComponent::USkeletalMeshComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
	// The span handed over runs from Animation through bLooping, so it depends on the declaration
	// order of these members; a member added between them becomes part of it.
	const char* const ClipStateEnd = reinterpret_cast<const char*>(&bLooping + 1);
	SetTickState(&Animation, int32(ClipStateEnd - reinterpret_cast<const char*>(&Animation)));
	UpdateTickWork();
}

void USkeletalMeshComponent::SetSkeletalMesh(USkeletalMesh* NewMesh, bool)
{
	SkeletalMesh = NewMesh;
	// The entries were found among the old mesh's bones.
	FoundBones.Reset();
	// SkeletalMesh is already the new mesh here, so the current clip is compared with the skeleton
	// it would have to play on.
	if (!FitsMesh(Animation))
	{
		Animation = nullptr;
		Position = 0;
		bPlaying = false;
		UpdateTickWork();
	}
	// The full update is needed although the component has not moved: its bounds come from the new
	// mesh, and parts on sockets must be placed again.
	UpdateComponentToWorld();
}

int32 USkeletalMeshComponent::GetNumMaterials() const
{
	const USkeletalMesh* Mesh = SkeletalMesh.Get();
	return Mesh ? Mesh->GetMaterials().Num() : 0;
}

UMaterialInterface* USkeletalMeshComponent::GetMaterial(int32 ElementIndex) const
{
	if (UMaterialInterface* Override = GetOverrideMaterial(ElementIndex)) return Override;
	const USkeletalMesh* Mesh = SkeletalMesh.Get();
	return Mesh ? Mesh->GetMaterial(ElementIndex) : nullptr;
}

FBoxSphereBounds USkeletalMeshComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	const USkeletalMesh* Mesh = SkeletalMesh.Get();
	return Mesh ? Mesh->GetBounds().TransformBy(LocalToWorld) : Super::CalcBounds(LocalToWorld);
}

void USkeletalMeshComponent::UpdateBoundsForMove()
{
	const USkeletalMesh* Mesh = SkeletalMesh.Get();
	if (!Mesh)
	{
		UpdateBounds();
		return;
	}
	const FTransform& World = GetComponentTransform();
	const FBoxSphereBounds Local = Mesh->GetBounds();
	FTurnedBounds& Kept = TurnedBounds;
	// The comparisons are exact, so any change of rotation, scale or mesh bounds rebuilds the kept
	// value. A pure move skips this and only adds the new location below.
	if (!Kept.bKept || !(Kept.Rotation == World.GetRotation()) || !(Kept.Scale3D == World.GetScale3D()) || !(Kept.Local == Local))
	{
		Kept = FTurnedBounds{World.GetRotation(), World.GetScale3D(), Local, Local.TransformByUnplaced(World), true};
	}
	Bounds = Kept.Turned.WithOriginMovedBy(World.GetLocation());
}

bool USkeletalMeshComponent::DoesSocketExist(FName InSocketName) const
{
	FTransform Unused;
	return GetComponentSpaceSocket(InSocketName, Unused);
}

FTransform USkeletalMeshComponent::GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace) const
{
	FTransform Local;
	if (!GetComponentSpaceSocket(InSocketName, Local)) return Super::GetSocketTransform(InSocketName, TransformSpace);
	if (TransformSpace == RTS_Component) return Local;
	// The socket's transform is applied first, then the component's. Without an owning actor, a
	// request in actor space gets this world transform.
	const FTransform World = Local * GetComponentTransform();
	const AActor* Actor = GetOwner();
	return TransformSpace == RTS_Actor && Actor ? World.GetRelativeTransform(Actor->GetActorTransform()) : World;
}

void USkeletalMeshComponent::SetLeaderPoseComponent(USkeletalMeshComponent* NewLeader, bool, bool)
{
	// Walks up the chain of leaders; meeting this component there means the new link would close a
	// loop. Refusing such links is also what lets this walk end.
	for (const USkeletalMeshComponent* Leader = NewLeader; Leader; Leader = Leader->GetLeaderPoseComponent())
	{
		if (Leader == this) return;
	}
	LeaderPoseComponent = NewLeader;
}

void USkeletalMeshComponent::PlayAnimation(UAnimationAsset* NewAnimToPlay, bool bInLooping)
{
	// Must come first, because SetAnimation and Play do nothing in any other mode.
	SetAnimationMode(EAnimationMode::AnimationSingleNode);
	// Returning here keeps Play from restarting the previous clip when the new one is refused.
	if (!AcceptsClip(NewAnimToPlay)) return;
	SetAnimation(NewAnimToPlay);
	Play(bInLooping);
}

void USkeletalMeshComponent::SetAnimation(UAnimationAsset* NewAnimToPlay)
{
	// A null clip is accepted and clears the current one, leaving nothing to play.
	if (AnimationMode != EAnimationMode::AnimationSingleNode || !AcceptsClip(NewAnimToPlay)) return;
	Animation = NewAnimToPlay;
	Position = 0;
	bPlaying = false;
	UpdateTickWork();
}

void USkeletalMeshComponent::Play(bool bInLooping)
{
	// Position is not reset, so playing after Stop goes on from where the clip stood.
	if (AnimationMode != EAnimationMode::AnimationSingleNode || !Animation) return;
	bLooping = bInLooping;
	bPlaying = true;
	UpdateTickWork();
}

void USkeletalMeshComponent::Stop()
{
	bPlaying = false;
	UpdateTickWork();
}

void USkeletalMeshComponent::SetPlayRate(float Rate)
{
	if (std::isfinite(Rate)) PlayRate = Rate;
}

void USkeletalMeshComponent::SetPosition(float InPos, bool)
{
	// Without a clip the length is 0, so the position becomes 0 as well.
	Position = std::isfinite(InPos) ? FMath::Clamp(InPos, 0.f, ClipLength()) : 0.f;
}

void USkeletalMeshComponent::TickComponent(float DeltaTime)
{
	Super::TickComponent(DeltaTime);
	if (!bPlaying || !Animation) return;
	const float Length = ClipLength();
	const float Next = Position + DeltaTime * PlayRate;
	if (bLooping)
	{
		// Within one length past the end the subtraction is exact, so it equals fmod.
		if (Next >= 0 && Next < Length)
		{
			Position = Next;
			return;
		}
		if (Next >= Length && Next < 2 * Length)
		{
			Position = Next - Length;
			return;
		}
		// Handles steps of two lengths or more, backward play and empty clips. For a length of 2,
		// Next = 5 gives 1, while Next = -0.3 leaves a remainder of -0.3, which is raised to 1.7.
		const float Wrapped = Length > 0 ? std::fmod(Next, Length) : 0.f;
		Position = Wrapped < 0 ? Wrapped + Length : Wrapped;
		return;
	}
	Position = FMath::Clamp(Next, 0.f, Length);
	// The sign of the rate decides which end counts, so a clip starting forwards from 0 is not
	// stopped at once, and a rate of 0 never stops it.
	if ((PlayRate > 0 && Next >= Length) || (PlayRate < 0 && Next <= 0)) Stop();
}

const FReferenceSkeleton& USkeletalMeshComponent::RefSkeleton() const
{
	// Gives the bone queries a lasting empty skeleton to refer to when there is no mesh.
	static const FReferenceSkeleton NoBones;
	const USkeletalMesh* Mesh = SkeletalMesh.Get();
	return Mesh ? Mesh->GetRefSkeleton() : NoBones;
}

// Without a mesh, or with a clip or mesh that names no skeleton, nothing stands against it.
bool USkeletalMeshComponent::FitsMesh(const UAnimationAsset* Clip) const
{
	const USkeletalMesh* Mesh = SkeletalMesh.Get();
	if (!Clip || !Mesh || !Clip->GetSkeleton() || !Mesh->GetSkeleton()) return true;
	return Clip->GetSkeleton() == Mesh->GetSkeleton();
}

bool USkeletalMeshComponent::AcceptsClip(const UAnimationAsset* Clip) const
{
	if (FitsMesh(Clip)) return true;
	// Reached only with both a clip and a mesh, since FitsMesh returns true when either is null;
	// the dereferences rely on that.
	UE_LOG(LogTemp, Warning, TEXT("VELMORA_ANIMATION_SKELETON_MISMATCH clip=%s mesh=%s"), SafeLogText(Clip->GetName()),
		SafeLogText(SkeletalMesh->GetName()));
	return false;
}

float USkeletalMeshComponent::ClipLength() const
{
	const UAnimationAsset* Clip = Animation.Get();
	return Clip ? Clip->GetPlayLength() : 0.f;
}

bool USkeletalMeshComponent::GetComponentSpaceSocket(FName InSocketName, FTransform& Out) const
{
	const USkeletalMesh* Mesh = SkeletalMesh.Get();
	if (!Mesh || InSocketName.IsNone()) return false;
	const FReferenceSkeleton& Bones = Mesh->GetRefSkeleton();
	// Sockets are tried first, so one hides a bone of the same name. Its transform is relative to
	// its bone and is therefore combined with the bone's own.
	if (const USkeletalMeshSocket* Socket = Mesh->FindSocket(InSocketName))
	{
		Out = Socket->GetSocketLocalTransform() * Bones.GetComponentSpaceTransform(FindBoneIndex(Bones, Socket->BoneName));
		return true;
	}
	const int32 BoneIndex = FindBoneIndex(Bones, InSocketName);
	if (BoneIndex == INDEX_NONE) return false;
	Out = Bones.GetComponentSpaceTransform(BoneIndex);
	return true;
}

int32 USkeletalMeshComponent::FindBoneIndex(const FReferenceSkeleton& Bones, const FName& BoneName) const
{
	// Kept by the name's exact spelling; a few names at most are asked for.
	constexpr int32 MaxKept = 4;
	const auto& Spelling = BoneName.ToString().Native();
	for (FFoundBone& Found : FoundBones)
	{
		if (Found.Bones == &Bones && Found.NumBones == Bones.GetNum() && Found.Name.Native() == Spelling) return Found.Index;
	}
	const int32 Index = Bones.FindBoneIndex(BoneName);
	// Drops the oldest entry, so a fifth name pushes out the first one stored. Names that were not
	// found are kept too, with INDEX_NONE, until the bone count changes.
	if (FoundBones.Num() >= MaxKept) FoundBones.RemoveAt(0);
	FoundBones.Add(FFoundBone{BoneName.ToString(), &Bones, Bones.GetNum(), Index});
	return Index;
}
