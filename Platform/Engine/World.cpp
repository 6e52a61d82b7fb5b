/*
 * Drives the life of a world's actors from spawn to release. Each spawn overload ends in SpawnAt,
 * which builds, lists, places and initialises the actor; Tick then moves time on, runs timers and
 * actor ticks, ends expired life spans and frees what was destroyed. Life spans sit in a heap
 * whose outdated entries stay in place until they are popped or pruned, and IsCurrent tells them
 * apart.
 */
#include "Engine/World.h"

#include "Core/Log.h"
#include "Engine/GameFramework/GameModeBase.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameViewportClient.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_VELMORA_CLASS(UWorld, "/Script/Engine") {}

UWorld::UWorld() : TimerManager(MakeUnique<FTimerManager>()) {}

UWorld* UWorld::CreateWorld(const FName& WorldName)
{
	return NewObject<UWorld>(nullptr, UWorld::StaticClass(), WorldName);
}

void UWorld::DestroyWorld(EEndPlayReason::Type Reason)
{
	// Makes SpawnAt refuse from here on, so an EndPlay cannot add actors that the copied list
	// would miss.
	bEnding = true;
	const TArray<AActor*> Ending = Actors;
	for (AActor* Actor : Ending)
	{
		// An EndPlay may destroy other actors; each ends play only once.
		if (IsValid(Actor)) Actor->RouteEndPlay(Reason);
	}
	TimerManager->ClearAllTimers();
	TickList.Reset();
	Actors.Reset();
	FreeObject(this);
}

AActor* UWorld::SpawnActor(
	UClass* Class, const FVector* Location, const FRotator* Rotation, const FActorSpawnParameters& SpawnParameters)
{
	if (!Location && !Rotation) return SpawnAt(Class, nullptr, SpawnParameters);
	const FTransform Transform(Rotation ? *Rotation : FRotator::ZeroRotator, Location ? *Location : FVector::ZeroVector);
	return SpawnAt(Class, &Transform, SpawnParameters);
}

AActor* UWorld::SpawnActor(UClass* Class, const FTransform& Transform, const FActorSpawnParameters& SpawnParameters)
{
	return SpawnAt(Class, &Transform, SpawnParameters);
}

AActor* UWorld::SpawnAt(UClass* Class, const FTransform* Transform, const FActorSpawnParameters& SpawnParameters)
{
	if (bEnding || !Class || !Class->IsChildOf(AActor::StaticClass()) || !Class->CanConstruct()) return nullptr;
	const FName& ActorName = SpawnParameters.Name;
	if (!ActorName.IsNone() && FindInnerObject(ActorName))
	{
		UE_LOG(LogTemp, Warning, TEXT("VELMORA_SPAWN_NAME_TAKEN name=%s"), SafeLogText(ActorName.ToString()));
		return nullptr;
	}
	AActor* Actor = Cast<AActor>(StaticConstructObject(Class, AActor::StaticClass(), this, ActorName));
	if (!Actor) return nullptr;
	Actors.Add(Actor);
	Actor->SpawnSerial = ++LastSpawnSerial;
	Actor->UpdateTickListing();
	if (APlayerController* Controller = Cast<APlayerController>(Actor)) PlayerControllers.Add(Controller);
	if (USceneComponent* Root = Actor->GetRootComponent(); Root && Transform)
	{
		FTransform Placed = *Transform;
		// The spawn scale multiplies the one the root already has: 2 on the root and 3 in the
		// transform give 6.
		Placed.SetScale3D(Root->GetRelativeScale3D() * Transform->GetScale3D());
		Root->SetWorldTransform(Placed);
	}
	Actor->SetOwner(SpawnParameters.Owner);
	Actor->RegisterAllComponents();
	Actor->PostInitializeComponents();
	if (bBegunPlay) Actor->DispatchBeginPlay();
	return Actor->IsActorBeingDestroyed() ? nullptr : Actor;
}

void UWorld::BeginPlay()
{
	if (bBegunPlay) return;
	// Set before the loop, so an actor spawned by a BeginPlay starts inside its own spawn; the
	// copied list leaves it out, and it is not started twice.
	bBegunPlay = true;
	const TArray<AActor*> Present = Actors;
	for (AActor* Actor : Present)
	{
		if (IsValid(Actor)) Actor->DispatchBeginPlay();
	}
}

void UWorld::Tick(float InDeltaSeconds)
{
	// NaN, infinite and negative steps count as 0, so TimeSeconds never runs backwards.
	DeltaSeconds = std::isfinite(InDeltaSeconds) && InDeltaSeconds > 0 ? InDeltaSeconds : 0.f;
	if (!bPaused)
	{
		TimeSeconds += DeltaSeconds;
		TimerManager->Tick(DeltaSeconds);
	}
	// Actors spawned during the ticks tick from the next frame on; destroyed ones stop at once.
	TickList.Tick(DeltaSeconds, bPaused, LastSpawnSerial);
	if (!bPaused) EndLifeSpans();
	if (bActorsDestroyed)
	{
		bActorsDestroyed = false;
		// Has to come before FreeGarbageObjects, or Actors would keep pointers to freed actors.
		Actors.RemoveAll([](AActor* Actor) {
			if (!Actor->IsGarbage()) return false;
			Actor->SpawnSerial = 0;
			return true;
		});
	}
	FreeGarbageObjects(this);
}

void UWorld::EndLifeSpans()
{
	// The order is dropped only if LifeSpanEnd is still 0 or less; an actor cancelled and then
	// given a new life span before this check keeps its earlier place.
	for (const TWeakObjectPtr<AActor>& Entry : CancelledLifeSpans)
	{
		AActor* Actor = Entry.Get();
		if (Actor && Actor->LifeSpanEnd <= 0) Actor->LifeSpanOrder = 0;
	}
	CancelledLifeSpans.Reset();

	std::vector<FLifeSpanEntry>& Heap = LifeSpans.Native();
	while (!Heap.empty() && Heap.front().End <= TimeSeconds)
	{
		std::pop_heap(Heap.begin(), Heap.end(), EndsLater);
		FLifeSpanEntry Entry = std::move(Heap.back());
		Heap.pop_back();
		if (!IsCurrent(Entry)) continue;
		// A life span set twice to the same end leaves two matching entries; zeroing the order at
		// the first makes the second fail IsCurrent, so the actor is collected once.
		Entry.Actor->LifeSpanOrder = 0;
		Expired.Add(std::move(Entry));
	}
	if (Expired.IsEmpty()) return;
	// The heap yields entries by end time, but those due in the same tick end by order: with order
	// 1 ending at 5.0 and order 2 at 4.9, a tick reaching 5.0 pops the second first and still ends
	// the first one first.
	Expired.Sort([](const FLifeSpanEntry& A, const FLifeSpanEntry& B) { return A.Order < B.Order; });
	// An EndPlay may destroy, extend or cancel the ones after it.
	for (const FLifeSpanEntry& Entry : Expired)
	{
		AActor* Actor = Entry.Actor.Get();
		if (Actor && Actor->LifeSpanExpired(TimeSeconds)) Actor->Destroy();
	}
	Expired.Reset();
}

void UWorld::WatchLifeSpan(AActor* Actor)
{
	if (Actor->LifeSpanOrder == 0) Actor->LifeSpanOrder = ++LastLifeSpanOrder;
	LifeSpans.Add(FLifeSpanEntry{Actor->LifeSpanEnd, Actor->LifeSpanOrder, Actor});
	std::push_heap(LifeSpans.Native().begin(), LifeSpans.Native().end(), EndsLater);
	if (LifeSpans.Num() > LifeSpanPruneAt) PruneLifeSpans();
}

void UWorld::CancelLifeSpan(AActor* Actor)
{
	CancelledLifeSpans.Add(Actor);
}

// A life span set again leaves its earlier entry behind.
void UWorld::PruneLifeSpans()
{
	LifeSpans.RemoveAll([](const FLifeSpanEntry& Entry) { return !IsCurrent(Entry); });
	// Removing entries can break the heap order that push_heap and pop_heap rely on, so it is
	// rebuilt.
	std::make_heap(LifeSpans.Native().begin(), LifeSpans.Native().end(), EndsLater);
	// The limit grows with the entries kept: 100 left put the next prune past 264, so a large live
	// list is not rescanned on each add.
	LifeSpanPruneAt = 2 * LifeSpans.Num() + 64;
}

bool UWorld::IsCurrent(const FLifeSpanEntry& Entry)
{
	const AActor* Actor = Entry.Actor.Get();
	return Actor && Actor->LifeSpanOrder == Entry.Order && Actor->LifeSpanEnd == Entry.End;
}

AGameModeBase* UWorld::SetGameMode(UClass* GameModeClass)
{
	AGameModeBase* Spawned = SpawnActor<AGameModeBase>(GameModeClass);
	if (Spawned) GameMode = Spawned;
	return Spawned;
}

AGameModeBase* UWorld::GetAuthGameMode() const
{
	return GameMode.Get();
}

APlayerController* UWorld::GetFirstPlayerController() const
{
	for (const TWeakObjectPtr<APlayerController>& Controller : PlayerControllers)
	{
		// Controllers are listed in spawn order and destroyed ones may linger, so this finds the
		// earliest spawned one still valid.
		if (Controller.IsValid()) return Controller.Get();
	}
	return nullptr;
}

UGameViewportClient* UWorld::GetGameViewport() const
{
	return GameViewport.Get();
}

void UWorld::SetGameViewport(UGameViewportClient* InGameViewport)
{
	GameViewport = InGameViewport;
}
