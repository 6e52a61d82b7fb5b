/*
 * Turns asset descriptions into objects the first time their path is asked for, and keeps them for
 * later loads. Load checks the path, has the art folder read when the path is a game one, and
 * passes on to Resolve, which finds the entry and has Make build it. FAssetMaker builds each kind
 * and calls back into Resolve for skeletons and materials, so one load can make several assets.
 * The entry's flags stop failed assets from being tried again and self-referring ones from
 * recursing.
 */
#include "Engine/Assets/AssetLoader.h"

#include "Core/Log.h"
#include "Core/Misc/Paths.h"
#include "CoreUObject/Package.h"
#include "Engine/Assets/AnimSequence.h"
#include "Engine/Assets/ArtManifest.h"
#include "Engine/Assets/BasicShapes.h"
#include "Engine/Assets/Material.h"
#include "Engine/Assets/ObjectPath.h"
#include "Engine/Assets/SkeletalMesh.h"
#include "Engine/Assets/Skeleton.h"
#include "Engine/Assets/StaticMesh.h"

namespace
{
// A "skeleton" report goes with an asset that stays null; a "socket" one concerns only that
// socket, and the mesh is still made.
void ReportBroken(const FAssetDescription& Description, const TCHAR* Reason)
{
	UE_LOG(LogTemp, Warning, TEXT("VELMORA_ART_ASSET_BROKEN file=%s path=%s reason=%s"), SafeLogText(Description.Source),
		SafeLogText(Description.Path), Reason);
}

// Makes one asset of its description inside its package; dependencies come through Resolve.
struct FAssetMaker
{
	const FAssetDescription& Description;
	UObject* Package;
	FName Name;
	// Bound to FAssetLoader::Resolve, so a dependency shared by several assets is made once.
	TFunction<UObject*(const FString&)> Resolve;

	UObject* Skeleton() const
	{
		USkeleton* Skeleton = NewObject<USkeleton>(Package, Name);
		for (const FBoneDescription& Bone : Description.Bones) Skeleton->AddBone(Bone.Name, Bone.ParentIndex, Bone.Pose);
		return Skeleton;
	}

	UObject* StaticMesh() const
	{
		const TArray<TObjectPtr<UMaterialInterface>> Materials = SlotMaterials();
		UStaticMesh* Mesh = NewObject<UStaticMesh>(Package, Name);
		Mesh->SetBounds(Description.Bounds);
		Mesh->SetMaterials(Materials);
		return Mesh;
	}

	UObject* SkeletalMesh() const
	{
		USkeleton* Skeleton = OwnSkeleton();
		// Nothing has been created yet, so a missing skeleton leaves no half-made mesh in the
		// package.
		if (!Skeleton) return nullptr;
		const TArray<TObjectPtr<UMaterialInterface>> Materials = SlotMaterials();
		USkeletalMesh* Mesh = NewObject<USkeletalMesh>(Package, Name);
		// Needed before the sockets, because AddSocket looks their bones up in this skeleton.
		Mesh->SetSkeleton(Skeleton);
		Mesh->SetBounds(Description.Bounds);
		Mesh->SetMaterials(Materials);
		for (const FSocketDescription& Socket : Description.Sockets)
		{
			if (!Mesh->AddSocket(Socket.Name, Socket.BoneName, Socket.Relative)) ReportBroken(Description, TEXT("socket"));
		}
		return Mesh;
	}

	UObject* AnimSequence() const
	{
		USkeleton* Skeleton = OwnSkeleton();
		if (!Skeleton) return nullptr;
		UAnimSequence* Clip = NewObject<UAnimSequence>(Package, Name);
		Clip->SetSkeleton(Skeleton);
		Clip->SetPlayLength(Description.PlayLength);
		return Clip;
	}

	UObject* Material() const
	{
		UMaterial* Material = NewObject<UMaterial>(Package, Name);
		for (const FVectorParameterValue& Value : Description.VectorParameters)
		{
			Material->SetVectorParameterDefault(Value.ParameterName, Value.ParameterValue);
		}
		return Material;
	}

	USkeleton* OwnSkeleton() const
	{
		USkeleton* Skeleton = Cast<USkeleton>(Resolve(Description.SkeletonPath));
		if (!Skeleton) ReportBroken(Description, TEXT("skeleton"));
		return Skeleton;
	}

	// A slot without a path, or whose path does not resolve, holds null.
	TArray<TObjectPtr<UMaterialInterface>> SlotMaterials() const
	{
		TArray<TObjectPtr<UMaterialInterface>> Result;
		for (const FString& Path : Description.MaterialPaths)
		{
			// Null is added too, so that slot numbers match the description: the paths "" and
			// "/Game/M.M" give null in slot 0 and the material in slot 1.
			Result.Add(Path.IsEmpty() ? nullptr : Cast<UMaterialInterface>(Resolve(Path)));
		}
		return Result;
	}
};
} // namespace

FAssetLoader& FAssetLoader::Get()
{
	static FAssetLoader Loader;
	return Loader;
}

FAssetLoader::FAssetLoader()
{
	EngineAssets.Add(FBasicShapes::Describe());
}

// The first description of a path wins; a later one of the same path (in any letter case) is refused.
void FAssetLoader::FAssetSet::Add(const TArray<FAssetDescription>& Descriptions)
{
	Root = NewObject<UPackage>();
	for (const FAssetDescription& Description : Descriptions)
	{
		if (Entries.Find(Description.Path))
		{
			UE_LOG(LogTemp, Warning, TEXT("VELMORA_ART_ENTRY_REFUSED file=%s entry=%s reason=duplicate"),
				SafeLogText(Description.Source), SafeLogText(Description.Path));
			continue;
		}
		Entries.Add(Description.Path, FEntry{Description});
	}
}

UObject* FAssetLoader::Load(const UClass* Class, const FString& Path)
{
	FObjectPath Parts;
	if (!FObjectPath::Split(Path, Parts))
	{
		UE_LOG(LogTemp, Warning, TEXT("VELMORA_ASSET_PATH_REFUSED path=%s"), SafeLogText(Path));
		return nullptr;
	}
	if (Parts.IsGame()) ReadArtFor(FPaths::Combine(FPaths::ProjectContentDir(), TEXT("Art")));
	UObject* Object = Resolve(Path);
	// An object of the wrong class is still kept by its entry, for a later load with the right
	// class.
	if (Object && Class && Object->IsA(Class)) return Object;
	UE_LOG(LogTemp, Verbose, TEXT("VELMORA_ASSET_MISSING path=%s class=%s"), SafeLogText(Path),
		Class ? Class->GetName() : FString(TEXT("None")));
	return nullptr;
}

void FAssetLoader::ReadArtFor(const FString& Folder)
{
	// The flag, not the number of entries, records a finished read, so a folder without art is not
	// read again on each load.
	if (bArtRead && Folder == ArtFolder) return;
	ArtAssets = FAssetSet();
	ArtAssets.Add(FArtManifest::ReadFolder(Folder));
	ArtFolder = Folder;
	bArtRead = true;
}

// A broken description (its skeleton missing) is reported once and stays null.
UObject* FAssetLoader::Resolve(const FString& Path)
{
	FAssetSet& Set = Path.StartsWith(TEXT("/Game/")) ? ArtAssets : EngineAssets;
	FEntry* Entry = Set.Entries.Find(Path);
	if (!Entry || Entry->bBroken || Entry->bMaking) return nullptr;
	if (!Entry->Object)
	{
		Entry->bMaking = true;
		// Make can come back here for dependencies, but that only looks entries up, so Entry stays
		// valid. A mesh naming itself as its skeleton meets bMaking, gets null, and ends up marked
		// broken.
		Entry->Object = Make(Entry->Description, Set.Root);
		Entry->bMaking = false;
		Entry->bBroken = !Entry->Object;
	}
	return Entry->Object;
}

UObject* FAssetLoader::Make(const FAssetDescription& Description, UPackage* Root)
{
	FObjectPath Parts;
	// Dependency paths reach Resolve without Load's check, so the form of the path is checked
	// here.
	if (!FObjectPath::Split(Description.Path, Parts)) return nullptr;
	const FName PackageName(Parts.PackageName);
	// Assets of one package share it: "/Game/A/B.C" and "/Game/A/B.D" both go into "/Game/A/B".
	UObject* Package = Root->FindInnerObject(PackageName);
	if (!Package) Package = NewObject<UPackage>(Root, PackageName);
	const FAssetMaker Maker{Description, Package, FName(Parts.ObjectName), [this](const FString& Path) { return Resolve(Path); }};
	switch (Description.Kind)
	{
	case EAssetKind::Skeleton: return Maker.Skeleton();
	case EAssetKind::StaticMesh: return Maker.StaticMesh();
	case EAssetKind::SkeletalMesh: return Maker.SkeletalMesh();
	case EAssetKind::AnimSequence: return Maker.AnimSequence();
	case EAssetKind::Material: return Maker.Material();
	}
	return nullptr;
}

UObject* StaticLoadObject(UClass* Class, UObject*, const TCHAR* Name)
{
	return Name ? FAssetLoader::Get().Load(Class, FString(Name)) : nullptr;
}
