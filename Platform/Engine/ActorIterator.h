#pragma once
// Stand-in for the engine's actor iterator: the world's live actors of a
// class, in spawn order. It walks a snapshot, so spawning or destroying
// while iterating is safe; actors destroyed meanwhile are skipped.

#include "Engine/World.h"

template <typename T>
class TActorIterator
{
public:
	explicit TActorIterator(const UWorld* World, const UClass* InClass = T::StaticClass()) : Class(InClass)
	{
		if (World)
		{
			for (AActor* Actor : World->GetActors()) Actors.Add(Actor);
		}
		SkipToMatch();
	}

	explicit operator bool() const { return Actors.IsValidIndex(Index); }
	T* operator*() const { return static_cast<T*>(Actors[Index].Get()); }
	T* operator->() const { return **this; }
	TActorIterator& operator++()
	{
		++Index;
		SkipToMatch();
		return *this;
	}

private:
	TArray<TWeakObjectPtr<AActor>> Actors;
	const UClass* Class;
	int32 Index = 0;

	void SkipToMatch()
	{
		while (Actors.IsValidIndex(Index) && !(Actors[Index].IsValid() && Actors[Index]->IsA(Class))) ++Index;
	}
};
