#pragma once
// Stand-in for the engine's loading of assets by object path: the built-in
// engine assets (FBasicShapes) and the game's art (FArtManifest, read from
// the content folder's "Art/"). Paths resolve ignoring case. A path that is
// not there, names an asset of another class, or is refused by FObjectPath
// loads as null, as in the engine, and the caller falls back. Each asset is
// made on its first load and kept by the loader for the rest of the process;
// the manifest is read again only when the content folder changes. Game
// thread only.

#include "Core/Map.h"
#include "CoreUObject/Class.h"
#include "CoreUObject/Object.h"
#include "Engine/Assets/AssetDescription.h"

class UPackage;

class FAssetLoader
{
public:
	static FAssetLoader& Get();

	// The asset at Path when it is a Class (or derived from it), else null.
	UObject* Load(const UClass* Class, const FString& Path);

private:
	struct FEntry
	{
		FAssetDescription Description;
		UObject* Object = nullptr;
		bool bBroken = false;
		// Being made: a description that needs itself gets null, not a loop.
		bool bMaking = false;
	};

	struct FAssetSet
	{
		TMap<FString, FEntry> Entries;
		// Owns the packages, which own the assets.
		UPackage* Root = nullptr;

		void Add(const TArray<FAssetDescription>& Descriptions);
	};

	FAssetSet EngineAssets;
	FAssetSet ArtAssets;
	FString ArtFolder;
	bool bArtRead = false;

	FAssetLoader();
	void ReadArtFor(const FString& Folder);
	UObject* Resolve(const FString& Path);
	UObject* Make(const FAssetDescription& Description, UPackage* Root);
};

// In the engine's form; Outer is not used, as every object path is whole.
UObject* StaticLoadObject(UClass* Class, UObject* InOuter, const TCHAR* Name);

template <typename T>
T* LoadObject(UObject* Outer, const TCHAR* Name)
{
	return static_cast<T*>(StaticLoadObject(T::StaticClass(), Outer, Name));
}
