#include "Engine/World.h"

#include "Core/Log.h"
#include "Engine/GameFramework/GameModeBase.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameViewportClient.h"

#include <cmath>

IMPLEMENT_VELMORA_CLASS(UWorld, "/Script/Engine") {}

UWorld::UWorld() : TimerManager(MakeUnique<FTimerManager>()) {}

UWorld* UWorld::CreateWorld(const FName& WorldName)
{
	return NewObject<UWorld>(nullptr, UWorld::StaticClass(), WorldName);
}

void UWorld::DestroyWorld(EEndPlayReason::Type Reason)
{
	bEnding = true;
	const TArray<AActor*> Ending = Actors;
	for (AActor* Actor : Ending)
	{
		// An EndPlay may destroy other actors; each ends play only once.
		if (IsValid(Actor)) Actor->RouteEndPlay(Reason);
	}
	TimerManager->ClearAllTimers();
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
	if (APlayerController* Controller = Cast<APlayerController>(Actor)) PlayerControllers.Add(Controller);
	if (USceneComponent* Root = Actor->GetRootComponent(); Root && Transform)
	{
		FTransform Placed = *Transform;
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
	bBegunPlay = true;
	const TArray<AActor*> Present = Actors;
	for (AActor* Actor : Present)
	{
		if (IsValid(Actor)) Actor->DispatchBeginPlay();
	}
}

void UWorld::Tick(float InDeltaSeconds)
{
	DeltaSeconds = std::isfinite(InDeltaSeconds) && InDeltaSeconds > 0 ? InDeltaSeconds : 0.f;
	if (!bPaused)
	{
		TimeSeconds += DeltaSeconds;
		TimerManager->Tick(DeltaSeconds);
	}
	TickActors(DeltaSeconds);
	if (!bPaused) EndLifeSpans();
	Actors.RemoveAll([](const AActor* Actor) { return Actor->IsGarbage(); });
	FreeGarbageObjects(this);
}

// Actors spawned during the ticks tick from the next frame on; destroyed ones stop at once.
void UWorld::TickActors(float Delta)
{
	TArray<TWeakObjectPtr<AActor>> Ticking;
	Ticking.Reserve(Actors.Num());
	for (AActor* Actor : Actors)
	{
		if (!Actor->IsGarbage()) Ticking.Add(Actor);
	}
	for (const TWeakObjectPtr<AActor>& Actor : Ticking)
	{
		if (AActor* Live = Actor.Get()) Live->TickActor(Delta, bPaused);
	}
}

void UWorld::EndLifeSpans()
{
	const TArray<TWeakObjectPtr<AActor>> Watched = std::move(LifeSpanActors);
	LifeSpanActors.Reset();
	for (const TWeakObjectPtr<AActor>& Entry : Watched)
	{
		AActor* Actor = Entry.Get();
		if (!Actor || Actor->LifeSpanEnd <= 0) continue;
		if (Actor->LifeSpanExpired(TimeSeconds))
		{
			Actor->Destroy();
		}
		else
		{
			WatchLifeSpan(Actor);
		}
	}
}

void UWorld::WatchLifeSpan(AActor* Actor)
{
	const TWeakObjectPtr<AActor> Entry(Actor);
	if (!LifeSpanActors.Contains(Entry)) LifeSpanActors.Add(Entry);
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
