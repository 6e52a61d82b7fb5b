/*
 * Gives each render test a new world that has begun play, with one actor and an empty root
 * component, and destroys it afterwards. The helpers hang components under that root, load basic
 * shapes and make coloured materials. They use the content folder, actor and root that SetUp
 * prepares, so they belong in test bodies.
 */
#pragma once
// A world with one playing actor to put meshes and lights on, reading the
// repository's content (the basic shapes and the art manifest).

#include "Core/Misc/Paths.h"
#include "Engine/Assets/AssetLoader.h"
#include "Engine/Assets/BasicShapes.h"
#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "Engine/Assets/StaticMesh.h"
#include "Engine/Components/SceneComponent.h"
#include "Engine/World.h"

#include <gtest/gtest.h>

class FRenderWorldTest : public ::testing::Test
{
protected:
	UWorld* World = nullptr;
	AActor* Actor = nullptr;
	USceneComponent* Root = nullptr;

	void SetUp() override
	{
		// Set before anything is loaded, so that assets are looked up in the repository's content.
		FPaths::SetProjectContentDir(FString(VELMORA_SOURCE_DIR "/Content/"));
		World = UWorld::CreateWorld();
		Actor = World->SpawnActor<AActor>();
		Root = NewObject<USceneComponent>(Actor, TEXT("Root"));
		Actor->SetRootComponent(Root);
		Root->RegisterComponent();
		World->BeginPlay();
	}
	void TearDown() override { World->DestroyWorld(); }

	template <typename T>
	T* Add(const FVector& Location = FVector::ZeroVector)
	{
		T* Component = NewObject<T>(Actor);
		Component->AttachToComponent(Root, FAttachmentTransformRules::KeepRelativeTransform);
		// The location is relative to Root, which stays at the origin, so it is also the world
		// location.
		Component->SetRelativeLocation(Location);
		Component->RegisterComponent();
		Actor->AddInstanceComponent(Component);
		return Component;
	}

	static UStaticMesh* Shape(const TCHAR* Name)
	{
		// The name appears twice, as package and as object: "Cube" gives
		// /Engine/BasicShapes/Cube.Cube.
		return LoadObject<UStaticMesh>(nullptr, *FString::Printf(TEXT("/Engine/BasicShapes/%s.%s"), Name, Name));
	}

	UMaterialInterface* Colored(const FLinearColor& Color) const
	{
		UMaterialInstanceDynamic* Material
			= UMaterialInstanceDynamic::Create(LoadObject<UMaterialInterface>(nullptr, FBasicShapes::MaterialPath), Actor);
		Material->SetVectorParameterValue(TEXT("Color"), Color);
		return Material;
	}
};
