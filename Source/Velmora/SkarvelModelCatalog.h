#pragma once
// Optional model data beside the fixed model rules: generated enemy models
// by model name and object meshes by object kind, from "Raw/model_catalog.json".
// The file is read at most once per process; without a usable entry the
// fixed paths and heights stay in force.

#include "Core/SharedPointer.h"
#include "Core/String.h"
#include "Json/JsonObject.h"

class FSkarvelModelCatalog
{
public:
	struct Entry
	{
		// Package path of the mesh, without the object suffix.
		FString MeshPath;
		// Ends in "/"; the clips lie below it.
		FString Folder;
		FString Idle;
		FString Move;
		FString Attack;
		// 0: no height of its own.
		float HeightCm = 0.f;
		bool bValid = false;
	};

	// The parsed catalogue; null before loading and when the file is missing or invalid.
	static TSharedPtr<FJsonObject> Root;
	static bool bTriedLoad;

	static bool Load();
	static Entry FromJson(const TSharedPtr<FJsonObject>& Object, const FString& DefaultMesh, const FString& DefaultPrefix);
	static Entry Meshy(const FString& Name);
	static Entry Object(const FString& Kind);
};
