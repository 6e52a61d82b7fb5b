#pragma once
// A fresh game world for one check of the world actors: playing, with the
// project's own content (art manifest, game data, model catalogue); the
// content folder that was in force before comes back afterwards.

#include "Core/Misc/Paths.h"
#include "Engine/World.h"

class FSkarvelCheckWorld
{
public:
	FSkarvelCheckWorld() : PreviousContent(FPaths::ProjectContentDir())
	{
		FPaths::SetProjectContentDir(FString(VELMORA_CONTENT_DIR));
		World->BeginPlay();
	}
	~FSkarvelCheckWorld()
	{
		World->DestroyWorld();
		FPaths::SetProjectContentDir(PreviousContent);
	}
	FSkarvelCheckWorld(const FSkarvelCheckWorld&) = delete;
	FSkarvelCheckWorld& operator=(const FSkarvelCheckWorld&) = delete;

	template <typename T>
	T* Spawn()
	{
		return World->SpawnActor<T>();
	}

	UWorld* const World = UWorld::CreateWorld();

private:
	const FString PreviousContent;
};
