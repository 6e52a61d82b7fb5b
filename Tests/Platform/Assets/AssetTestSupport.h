#pragma once
// Shared set-up of the asset tests: which content folder the asset loader
// reads (this folder's fixture art, or the repository's own), and a world
// with one playing actor to put components on.

#include "Core/Misc/Paths.h"
#include "Engine/Components/SceneComponent.h"
#include "Engine/World.h"

#include <gtest/gtest.h>

inline void UseFixtureContent()
{
	FPaths::SetProjectContentDir(FString(VELMORA_SOURCE_DIR "/Tests/Platform/Assets/Content/"));
}

inline void UseProjectContent()
{
	FPaths::SetProjectContentDir(FString(VELMORA_SOURCE_DIR "/Content/"));
}

class FAssetWorldTest : public ::testing::Test
{
protected:
	UWorld* World = nullptr;
	AActor* Actor = nullptr;
	USceneComponent* Root = nullptr;

	void SetUp() override
	{
		UseFixtureContent();
		World = UWorld::CreateWorld();
		Actor = World->SpawnActor<AActor>();
		Root = NewObject<USceneComponent>(Actor, TEXT("Root"));
		Actor->SetRootComponent(Root);
		Root->RegisterComponent();
		World->BeginPlay();
	}
	void TearDown() override { World->DestroyWorld(); }

	// A registered instance component of the actor, attached below Parent (the root when null).
	template <typename T>
	T* Add(USceneComponent* Parent = nullptr, FName SocketName = NAME_None)
	{
		T* Component = NewObject<T>(Actor);
		Component->AttachToComponent(Parent ? Parent : Root, FAttachmentTransformRules::KeepRelativeTransform, SocketName);
		Component->RegisterComponent();
		Actor->AddInstanceComponent(Component);
		return Component;
	}
};

inline void ExpectNear(const FVector& Expected, const FVector& Actual, double Tolerance = 1e-6)
{
	EXPECT_NEAR(Expected.X, Actual.X, Tolerance);
	EXPECT_NEAR(Expected.Y, Actual.Y, Tolerance);
	EXPECT_NEAR(Expected.Z, Actual.Z, Tolerance);
}
