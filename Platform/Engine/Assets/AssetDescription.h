#pragma once
// What the asset loader knows of an asset before it is made: its kind, its
// object path and the data of that kind. The built-in engine assets and the
// art manifest files both come in this form.

#include "Core/Array.h"
#include "Core/Math/Transform.h"
#include "Core/Name.h"
#include "Core/String.h"
#include "Engine/Assets/MaterialInterface.h"
#include "Engine/BoxSphereBounds.h"

enum class EAssetKind : uint8
{
	Skeleton,
	StaticMesh,
	SkeletalMesh,
	AnimSequence,
	Material,
};

struct FBoneDescription
{
	FName Name;
	// INDEX_NONE for the root, else an earlier bone.
	int32 ParentIndex = INDEX_NONE;
	FTransform Pose;
};

struct FSocketDescription
{
	FName Name;
	FName BoneName;
	FTransform Relative;
};

struct FAssetDescription
{
	EAssetKind Kind = EAssetKind::StaticMesh;
	FString Path;
	// Where it was described ("Heroes.json", or "engine" for built-ins), for diagnostics.
	FString Source;
	// Meshes.
	FBoxSphereBounds Bounds;
	// One per material slot; empty for a slot without a material.
	TArray<FString> MaterialPaths;
	// Skeletal meshes and clips.
	FString SkeletonPath;
	TArray<FSocketDescription> Sockets;
	// Skeletons.
	TArray<FBoneDescription> Bones;
	// Clips.
	float PlayLength = 0;
	// Materials.
	TArray<FVectorParameterValue> VectorParameters;
};
