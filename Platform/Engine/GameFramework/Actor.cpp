/*
 * Runs an actor's life in its world: components register and begin play, the actor and its
 * components tick, and Destroy ends play before marking the object as garbage. Begin and end pass
 * through DispatchBeginPlay and RouteEndPlay, whose flags keep either from happening twice.
 * UpdateTickListing keeps the actor in the world's tick list just while it or a component has a
 * tick switched on. Place queries and moves go to the root component. The prefetch steps at the
 * end only warm the cache for TickActor and change no state.
 */
#include "Engine/GameFramework/Actor.h"

#include "Engine/Components/ActorComponent.h"
#include "Engine/TimerManager.h"
#include "Engine/World.h"

#include <algorithm>
#include <cstdint>

IMPLEMENT_VELMORA_CLASS(AActor, "/Script/Engine") {}

AActor::~AActor()
{
	UWorld* World = SpawnSerial != 0 ? GetWorld() : nullptr;
	if (!World) return;
	if (bTickListed) World->TickList.Remove(this);
	World->Actors.Remove(this);
}

void AActor::BeginPlay()
{
	// Walks a copy, since a component's begin of play may add or remove components; IsValid then
	// skips those destroyed meanwhile.
	const TArray<UActorComponent*> Components = OwnedComponents;
	for (UActorComponent* Component : Components)
	{
		if (IsValid(Component)) Component->RouteBeginPlay();
	}
}

void AActor::Tick(float) {}

void AActor::SetActorTickEnabled(bool bEnabled)
{
	PrimaryActorTick.SetTickFunctionEnable(bEnabled);
	UpdateTickListing();
}

void AActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	if (UWorld* World = GetWorld()) World->GetTimerManager().ClearAllTimersForObject(this);
	const TArray<UActorComponent*> Components = OwnedComponents;
	for (UActorComponent* Component : Components)
	{
		if (IsValid(Component)) Component->RouteEndPlay(EndPlayReason);
	}
}

bool AActor::Destroy()
{
	if (bBeingDestroyed) return true;
	// Set before EndPlay runs, so a Destroy called from there returns at once instead of
	// recursing.
	bBeingDestroyed = true;
	// Play ends before the components are marked as garbage; afterwards EndPlay's IsValid test
	// would skip them.
	RouteEndPlay(EEndPlayReason::Destroyed);
	for (UActorComponent* Component : OwnedComponents)
	{
		Component->UnregisterComponent();
		Component->MarkAsGarbage();
	}
	MarkAsGarbage();
	UpdateTickListing();
	if (UWorld* World = GetWorld(); World && SpawnSerial != 0) World->bActorsDestroyed = true;
	return true;
}

void AActor::SetLifeSpan(float InLifespan)
{
	UWorld* World = GetWorld();
	// Written as a negated comparison so that NaN cancels too, as 0 and negative values do.
	if (!World || !(InLifespan > 0))
	{
		LifeSpanEnd = 0;
		if (World && LifeSpanOrder != 0) World->CancelLifeSpan(this);
		return;
	}
	// Kept as an end time: 5 seconds asked for at world time 10 give 15, and LifeSpanExpired holds
	// from 15 on. Another call replaces the end.
	LifeSpanEnd = World->GetTimeSeconds() + InLifespan;
	World->WatchLifeSpan(this);
}

float AActor::GetLifeSpan() const
{
	const UWorld* World = GetWorld();
	return World && LifeSpanEnd > 0 ? float(FMath::Max(0.0, LifeSpanEnd - World->GetTimeSeconds())) : 0.f;
}

bool AActor::SetRootComponent(USceneComponent* NewRootComponent)
{
	// Null is accepted and leaves the actor without a place; a component owned by another actor is
	// refused.
	if (NewRootComponent && NewRootComponent->GetOwner() != this) return false;
	RootComponent = NewRootComponent;
	return true;
}

FVector AActor::GetActorLocation() const
{
	return RootComponent ? RootComponent->GetComponentLocation() : FVector::ZeroVector;
}

FRotator AActor::GetActorRotation() const
{
	return RootComponent ? RootComponent->GetComponentRotation() : FRotator::ZeroRotator;
}

FVector AActor::GetActorScale3D() const
{
	return RootComponent ? RootComponent->GetComponentScale() : FVector::OneVector;
}

FTransform AActor::GetActorTransform() const
{
	return RootComponent ? RootComponent->GetComponentTransform() : FTransform::Identity;
}

FVector AActor::GetActorForwardVector() const
{
	return RootComponent ? RootComponent->GetForwardVector() : FVector(1, 0, 0);
}

bool AActor::SetActorLocation(const FVector& NewLocation)
{
	if (!RootComponent) return false;
	RootComponent->SetWorldLocation(NewLocation);
	return true;
}

bool AActor::SetActorRotation(const FRotator& NewRotation)
{
	if (!RootComponent) return false;
	RootComponent->SetWorldRotation(NewRotation);
	return true;
}

bool AActor::SetActorLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation)
{
	if (!RootComponent) return false;
	RootComponent->SetWorldLocationAndRotation(NewLocation, NewRotation);
	return true;
}

void AActor::SetActorScale3D(const FVector& NewScale3D)
{
	if (RootComponent) RootComponent->SetWorldScale3D(NewScale3D);
}

bool AActor::SetActorTransform(const FTransform& NewTransform)
{
	if (!RootComponent) return false;
	RootComponent->SetWorldTransform(NewTransform);
	return true;
}

double AActor::GetDistanceTo(const AActor* Other) const
{
	return Other ? FVector::Dist(GetActorLocation(), Other->GetActorLocation()) : 0.0;
}

void AActor::AddInstanceComponent(UActorComponent* Component)
{
	if (Component && Component->GetOwner() == this) InstanceComponents.AddUnique(Component);
}

UActorComponent* AActor::FindComponentByClass(const UClass* ComponentClass) const
{
	for (UActorComponent* Component : OwnedComponents)
	{
		if (Component->IsA(ComponentClass)) return Component;
	}
	return nullptr;
}

FTimerManager& AActor::GetWorldTimerManager() const
{
	UWorld* World = GetWorld();
	check(World);
	return World->GetTimerManager();
}

void AActor::RemoveOwnedComponent(UActorComponent* Component)
{
	OwnedComponents.Remove(Component);
	InstanceComponents.Remove(Component);
	// Clears the root too, so the place queries fall back to their defaults rather than follow a
	// component the actor no longer owns.
	if (RootComponent.Get() == Component) RootComponent = nullptr;
}

void AActor::RegisterAllComponents()
{
	const TArray<UActorComponent*> Components = OwnedComponents;
	for (UActorComponent* Component : Components) Component->RegisterComponent();
}

void AActor::DispatchBeginPlay()
{
	// An actor destroyed before its play began never begins it, and RouteEndPlay then skips
	// EndPlay as well.
	if (bHasBegunPlay || bBeingDestroyed) return;
	bHasBegunPlay = true;
	BeginPlay();
}

void AActor::RouteEndPlay(EEndPlayReason::Type Reason)
{
	if (!bHasBegunPlay || bHasEndedPlay) return;
	bHasEndedPlay = true;
	EndPlay(Reason);
}

void AActor::SetTickState(const void* Start, int32 Bytes)
{
	// Start must lie inside this object. The range is kept as a 16-bit offset and size, so it has
	// to end within the first 65535 bytes.
	const auto Offset = static_cast<const char*>(Start) - reinterpret_cast<const char*>(this);
	check(Offset >= 0 && Bytes >= 0 && Offset + Bytes <= 0xFFFF);
	TickStateOffset = uint16(Offset);
	TickStateBytes = uint16(Bytes);
}

void AActor::AddTickingComponent(UActorComponent* Component)
{
	// Inserting by creation serial keeps the list sorted, which TickActor's early stop and the
	// binary search rely on.
	const int32 Index = TickingComponentsAfter(Component->CreationSerial);
	const char* const State
		= Component->TickStateBytes != 0 ? reinterpret_cast<const char*>(Component) + Component->TickStateOffset : nullptr;
	TickingComponents.Insert(FTickingComponent{Component, State, Component->TickStateBytes}, Index);
	++TickingComponentsChanges;
	if (TickingComponents.Num() == 1) UpdateTickListing();
}

void AActor::RemoveTickingComponent(UActorComponent* Component)
{
	TickingComponents.RemoveAll([Component](const FTickingComponent& Entry) { return Entry.Component == Component; });
	++TickingComponentsChanges;
	if (TickingComponents.IsEmpty()) UpdateTickListing();
}

int32 AActor::TickingComponentsAfter(uint64 CreationSerial) const
{
	// Finds the first entry with a larger serial: with 3, 5, 9 in the list, 5 gives index 2, and
	// so does a missing 7.
	const std::vector<FTickingComponent>& Items = TickingComponents.Native();
	const auto Found = std::upper_bound(Items.begin(), Items.end(), CreationSerial,
		[](uint64 Serial, const FTickingComponent& Entry) { return Serial < Entry.Component->CreationSerial; });
	return int32(Found - Items.begin());
}

void AActor::UpdateTickListing()
{
	// A pause plays no part here: a paused actor stays listed, and ShouldTick turns it away each
	// frame.
	const bool bOwnTick = PrimaryActorTick.bCanEverTick && PrimaryActorTick.IsTickFunctionEnabled();
	const bool bWanted = SpawnSerial != 0 && !bBeingDestroyed && (bOwnTick || !TickingComponents.IsEmpty());
	UWorld* World = GetWorld();
	if (bWanted == bTickListed || !World) return;
	bTickListed = bWanted;
	if (bWanted)
	{
		World->TickList.Add(this);
	}
	else
	{
		World->TickList.Remove(this);
	}
}

void AActor::TickActor(float DeltaSeconds, bool bPaused)
{
	if (!bHasBegunPlay || bBeingDestroyed || IsGarbage()) return;
	if (PrimaryActorTick.ShouldTick(bPaused))
	{
		const USceneComponent* Root = RootComponent.GetRaw();
		const FVector Before = Root ? Root->GetComponentLocation() : FVector::ZeroVector;
		Tick(DeltaSeconds);
		// Read again, since Tick may have replaced or cleared the root, or destroyed the actor.
		Root = bBeingDestroyed ? nullptr : RootComponent.GetRaw();
		bRootMoved = Root && !(Root->GetComponentLocation() == Before);
	}
	else
	{
		bRootMoved = false;
	}
	// Components made from here on tick from the next frame; one switched
	// on or off during the walk is taken or skipped as its turn comes.
	const uint64 LastSerial = UActorComponent::LastCreationSerial();
	for (int32 Index = 0; Index < TickingComponents.Num() && !bBeingDestroyed; ++Index)
	{
		UActorComponent* Component = TickingComponents[Index].Component;
		// Taken before the tick, because afterwards the entry may be gone and the serial is needed
		// to find the place again.
		const uint64 Serial = Component->CreationSerial;
		// The list is sorted by serial, so the entries after this one are new as well and the walk
		// can stop.
		if (Serial > LastSerial) break;
		if (!Component->PrimaryComponentTick.ShouldTick(bPaused)) continue;
		const uint32 SeenChanges = TickingComponentsChanges;
		Component->TickComponent(DeltaSeconds);
		// With 3, 5, 9 listed and 5 just ticked, removing 3 leaves 5, 9: the search gives 1, Index
		// becomes 0 and the loop's increment moves on to 9. Without this, 9 would miss its tick.
		if (TickingComponentsChanges != SeenChanges) Index = TickingComponentsAfter(Serial) - 1;
	}
}

namespace
{
// Every cache line the bytes touch.
void PrefetchBytes(const void* Start, int32 Bytes)
{
	const char* const Begin = static_cast<const char*>(Start);
	for (int32 Offset = 0; Offset < Bytes; Offset += 64) __builtin_prefetch(Begin + Offset);
	// Start need not sit on a line boundary: 100 bytes that begin 60 bytes into a line reach a
	// third line, which the steps at 0 and 64 miss.
	__builtin_prefetch(Begin + Bytes - 1);
}
} // namespace

// The hot fields of actors and components come first: the walk asks for
// those lines only and leaves the rest of the objects out of the cache.
// Without a tick state of its own, an actor's first lines, where a
// subclass's fields begin, stand in for it.
void AActor::PrefetchActor(const AActor* Actor, const char* TickState, int32 TickStateBytes)
{
	const char* const Start = reinterpret_cast<const char*>(Actor);
	if (!TickState)
	{
		PrefetchBytes(Start, 448);
		return;
	}
	// Covers the object's start through TickStateBytes, and so the ticking list's header and the
	// flags that TickActor tests first.
	PrefetchBytes(Start, int32(reinterpret_cast<const char*>(&Actor->TickStateBytes + 1) - Start));
	PrefetchBytes(TickState, TickStateBytes);
}

void AActor::PrefetchComponentList() const
{
	if (!TickingComponents.IsEmpty())
	{
		PrefetchBytes(TickingComponents.GetData(), TickingComponents.Num() * int32(sizeof(FTickingComponent)));
	}
	// Standing actors read only the root's place; moving ones its whole placement.
	const USceneComponent* Root = RootComponent.GetRaw();
	if (!Root) return;
	if (bRootMoved)
	{
		Root->PrefetchPlacement();
	}
	else
	{
		PrefetchBytes(&Root->GetComponentLocation(), 24);
	}
}

void AActor::PrefetchComponents() const
{
	for (const FTickingComponent& Entry : TickingComponents)
	{
		// Its tick switch, creation serial and relative rotation.
		PrefetchBytes(Entry.Component, 192);
		if (Entry.TickState) PrefetchBytes(Entry.TickState, Entry.TickStateBytes);
	}
	// The children list is asked for here so that PrefetchAttachedParts can follow it a step later
	// without waiting.
	if (const USceneComponent* Root = RootComponent.GetRaw(); Root && bRootMoved) Root->PrefetchChildrenList();
}

// The parts a move of the root carries along.
void AActor::PrefetchAttachedParts() const
{
	if (const USceneComponent* Root = RootComponent.GetRaw(); Root && bRootMoved) Root->PrefetchChildrenPlacement();
}
