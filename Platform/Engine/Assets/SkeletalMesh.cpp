/*
 * Answers slot, bone and socket lookups for a mesh whose bones are those of its skeleton. Sockets
 * are checked against that skeleton when added, so it must be set first; the mesh becomes the
 * outer of each socket it makes.
 */
#include "Engine/Assets/SkeletalMesh.h"

IMPLEMENT_VELMORA_CLASS(USkeletalMeshSocket, "/Script/Engine") {}

IMPLEMENT_VELMORA_CLASS(USkeletalMesh, "/Script/Engine")
{
	VELMORA_PROPERTY(Skeleton, Private);
	VELMORA_PROPERTY(Materials, Private);
	VELMORA_PROPERTY(Sockets, Private);
}

const FReferenceSkeleton& USkeletalMesh::GetRefSkeleton() const
{
	// Shared by all meshes without a skeleton, and static so that the returned reference outlives
	// the call.
	static const FReferenceSkeleton NoBones;
	const USkeleton* Owner = Skeleton.Get();
	return Owner ? Owner->GetReferenceSkeleton() : NoBones;
}

UMaterialInterface* USkeletalMesh::GetMaterial(int32 MaterialIndex) const
{
	return Materials.IsValidIndex(MaterialIndex) ? Materials[MaterialIndex].Get() : nullptr;
}

USkeletalMeshSocket* USkeletalMesh::FindSocket(const FName& InSocketName) const
{
	for (const TObjectPtr<USkeletalMeshSocket>& Socket : Sockets)
	{
		if (Socket && Socket->SocketName == InSocketName) return Socket.Get();
	}
	return nullptr;
}

USkeletalMeshSocket* USkeletalMesh::AddSocket(const FName& InSocketName, const FName& InBoneName, const FTransform& Relative)
{
	if (InSocketName.IsNone() || FindSocket(InSocketName) || GetRefSkeleton().FindBoneIndex(InBoneName) == INDEX_NONE)
		return nullptr;
	USkeletalMeshSocket* Socket = NewObject<USkeletalMeshSocket>(this, InSocketName);
	if (!Socket) return nullptr;
	Socket->SocketName = InSocketName;
	Socket->BoneName = InBoneName;
	// The transform is stored in parts, which GetSocketLocalTransform puts together again.
	Socket->RelativeLocation = Relative.GetLocation();
	Socket->RelativeRotation = Relative.Rotator();
	Socket->RelativeScale = Relative.GetScale3D();
	Sockets.Add(Socket);
	return Socket;
}
