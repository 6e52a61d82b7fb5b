#pragma once
// Part of the stand-in for the engine's world: the actors that tick (their
// own tick or one of their components'), in spawn order, kept up to date as
// ticks are switched on and off, so a frame walks only those. Actors join
// and leave during the walk: a leaver stops at once, a joiner spawned
// before the frame ticks when its turn comes, one spawned during it waits
// for the next frame.

#include "Core/Array.h"
#include "Core/CoreTypes.h"

class AActor;

class FActorTickList
{
public:
	// By the actor's spawn serial; adding a listed actor changes nothing.
	void Add(AActor* Actor);
	void Remove(AActor* Actor);
	void Reset();
	// Ticks every listed actor spawned up to LastSerial.
	void Tick(float DeltaSeconds, bool bPaused, uint64 LastSerial);

private:
	struct FEntry
	{
		// Null once the actor left; the entry goes at the next compaction.
		AActor* Actor = nullptr;
		uint64 Serial = 0;
		// The actor's tick state, to ask for with the actor.
		const char* TickState = nullptr;
		int32 TickStateBytes = 0;
	};

	TArray<FEntry> Entries;
	int32 Left = 0;
	// Counts inserts before the end, which shift the walk's place.
	uint64 Shifts = 0;
	bool bWalking = false;

	// Turns between the prefetch steps for an actor.
	static constexpr int32 PrefetchSteps = 4;

	int32 LowerBound(uint64 Serial) const;
	FEntry EntryFor(AActor* Actor) const;
	void PrefetchActor(int32 Index) const;
	void Prefetch(int32 Index, void (AActor::*Step)() const) const;
	void CompactIfSparse();
};
