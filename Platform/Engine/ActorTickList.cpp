/*
 * Keeps ticking actors sorted by spawn serial, so that Tick can walk them in that order while
 * their ticks add and remove others. Remove only empties an entry; during a walk compaction waits
 * until the end, so indexes move only through inserts, which Shifts reveals.
 */
#include "Engine/ActorTickList.h"

#include "Engine/GameFramework/Actor.h"

#include <algorithm>

void FActorTickList::Add(AActor* Actor)
{
	const uint64 Serial = Actor->SpawnSerial;
	// Appending moves no existing entry, so Shifts stays as it is.
	if (Entries.IsEmpty() || Entries.Last().Serial < Serial)
	{
		Entries.Add(EntryFor(Actor));
		return;
	}
	const int32 Index = LowerBound(Serial);
	if (Index < Entries.Num() && Entries[Index].Serial == Serial)
	{
		// The entry was empty after a Remove and is filled again, so it no longer counts as left.
		if (!Entries[Index].Actor) --Left;
		Entries[Index] = EntryFor(Actor);
		return;
	}
	Entries.Insert(EntryFor(Actor), Index);
	++Shifts;
}

void FActorTickList::Remove(AActor* Actor)
{
	const int32 Index = LowerBound(Actor->SpawnSerial);
	if (Index >= Entries.Num() || Entries[Index].Actor != Actor) return;
	// The serial stays, because the binary search needs it in the empty entry too.
	Entries[Index] = FEntry{nullptr, Entries[Index].Serial};
	++Left;
	if (!bWalking) CompactIfSparse();
}

void FActorTickList::Reset()
{
	Entries.Reset();
	Left = 0;
	++Shifts;
}

void FActorTickList::Tick(float DeltaSeconds, bool bPaused, uint64 LastSerial)
{
	bWalking = true;
	for (int32 Index = 0; Index < Entries.Num(); ++Index)
	{
		PrefetchActor(Index + 4 * PrefetchSteps);
		Prefetch(Index + 3 * PrefetchSteps, &AActor::PrefetchComponentList);
		Prefetch(Index + 2 * PrefetchSteps, &AActor::PrefetchComponents);
		Prefetch(Index + PrefetchSteps, &AActor::PrefetchAttachedParts);
		// A copy, since a tick may add actors and reallocate the array.
		const FEntry Entry = Entries[Index];
		if (Entry.Serial > LastSerial) break;
		if (!Entry.Actor) continue;
		const uint64 SeenShifts = Shifts;
		Entry.Actor->TickActor(DeltaSeconds, bPaused);
		// An earlier actor joined: the entry just ticked moved on.
		if (Shifts != SeenShifts) Index = LowerBound(Entry.Serial);
	}
	bWalking = false;
	CompactIfSparse();
}

FActorTickList::FEntry FActorTickList::EntryFor(AActor* Actor) const
{
	const char* const State
		= Actor->TickStateBytes != 0 ? reinterpret_cast<const char*>(Actor) + Actor->TickStateOffset : nullptr;
	return FEntry{Actor, Actor->SpawnSerial, State, Actor->TickStateBytes};
}

// From the entry alone: the actor's own memory is not there yet.
void FActorTickList::PrefetchActor(int32 Index) const
{
	if (Index >= Entries.Num() || !Entries[Index].Actor) return;
	const FEntry& Entry = Entries[Index];
	AActor::PrefetchActor(Entry.Actor, Entry.TickState, Entry.TickStateBytes);
}

void FActorTickList::Prefetch(int32 Index, void (AActor::*Step)() const) const
{
	if (Index < Entries.Num() && Entries[Index].Actor) (Entries[Index].Actor->*Step)();
}

int32 FActorTickList::LowerBound(uint64 Serial) const
{
	const std::vector<FEntry>& Items = Entries.Native();
	const auto Found = std::lower_bound(
		Items.begin(), Items.end(), Serial, [](const FEntry& Entry, uint64 Wanted) { return Entry.Serial < Wanted; });
	return int32(Found - Items.begin());
}

// Left entries are skipped cheaply; compacting each time one leaves would
// move the whole list for every destroyed actor.
void FActorTickList::CompactIfSparse()
{
	// Compacts once a quarter is empty: 3 of 12 will do, 2 of 12 will not.
	if (Left == 0 || Left * 4 < Entries.Num()) return;
	Entries.RemoveAll([](const FEntry& Entry) { return Entry.Actor == nullptr; });
	Left = 0;
	++Shifts;
}
