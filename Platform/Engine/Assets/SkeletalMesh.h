#pragma once
// Stand-in for the engine's skeletal mesh asset: a model bound to a skeleton,
// with its bounds in its own space, its material slots and its sockets (named
// places fixed to a bone). The mesh's reference skeleton is its skeleton's.

#include "Core/Math/Rotator.h"
#include "CoreUObject/Object.h"
#include "Engine/Assets/MaterialInterface.h"
#include "Engine/Assets/ReferenceSkeleton.h"
#include "Engine/Assets/Skeleton.h"
#include "Engine/BoxSphereBounds.h"

class USkeletalMeshSocket : public UObject
{
	DECLARE_VELMORA_CLASS(USkeletalMeshSocket, UObject)
public:
	FName SocketName;
	FName BoneName;
	FVector RelativeLocation = FVector::ZeroVector;
	FRotator RelativeRotation = FRotator::ZeroRotator;
	FVector RelativeScale = FVector::OneVector;

	// The socket relative to its bone.
	FTransform GetSocketLocalTransform() const { return FTransform(RelativeRotation, RelativeLocation, RelativeScale); }
};

class USkeletalMesh : public UObject
{
	DECLARE_VELMORA_CLASS(USkeletalMesh, UObject)
public:
	USkeleton* GetSkeleton() const { return Skeleton; }
	void SetSkeleton(USkeleton* InSkeleton) { Skeleton = InSkeleton; }
	// Empty without a skeleton.
	const FReferenceSkeleton& GetRefSkeleton() const;

	FBoxSphereBounds GetBounds() const { return Bounds; }
	void SetBounds(const FBoxSphereBounds& InBounds) { Bounds = InBounds; }

	const TArray<TObjectPtr<UMaterialInterface>>& GetMaterials() const { return Materials; }
	UMaterialInterface* GetMaterial(int32 MaterialIndex) const;
	void SetMaterials(const TArray<TObjectPtr<UMaterialInterface>>& InMaterials) { Materials = InMaterials; }

	// Null when the mesh has no socket of that name (bones are not sockets).
	USkeletalMeshSocket* FindSocket(const FName& InSocketName) const;
	int32 NumSockets() const { return Sockets.Num(); }
	USkeletalMeshSocket* GetSocketByIndex(int32 Index) const
	{
		return Sockets.IsValidIndex(Index) ? Sockets[Index].Get() : nullptr;
	}
	// Null (nothing added) when the name is taken or the skeleton has no such bone.
	USkeletalMeshSocket* AddSocket(const FName& InSocketName, const FName& InBoneName, const FTransform& Relative);

private:
	TObjectPtr<USkeleton> Skeleton;
	FBoxSphereBounds Bounds;
	TArray<TObjectPtr<UMaterialInterface>> Materials;
	TArray<TObjectPtr<USkeletalMeshSocket>> Sockets;
};
