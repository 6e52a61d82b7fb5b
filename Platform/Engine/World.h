#pragma once
// Stand-in for the engine's world: it owns its actors (and every object made
// with it as outer), keeps world time, runs the timers, and ticks. One
// World->Tick is step (3) of the frame: timers, then every ticking actor in
// spawn order, then expired life spans, then the safe point where destroyed
// actors and components are freed. World time stands still while paused;
// tests step it with Tick. DestroyWorld ends play for every actor first and
// frees afterwards, so no pointer dangles while EndPlay runs.

#include "Core/Math/Rotator.h"
#include "Core/Math/Transform.h"
#include "Core/Math/Vector.h"
#include "Core/SharedPointer.h"
#include "CoreUObject/Object.h"
#include "Engine/ActorTickList.h"
#include "Engine/EngineTypes.h"
#include "Engine/GameFramework/Actor.h"
#include "Engine/TimerManager.h"

class AActor;
class AGameModeBase;
class APlayerController;
class UGameViewportClient;

struct FActorSpawnParameters
{
	// A name the world holds already makes the spawn fail.
	FName Name;
	AActor* Owner = nullptr;
};

class UWorld : public UObject
{
	DECLARE_VELMORA_CLASS(UWorld, UObject)
public:
	UWorld();

	// A new world that has not begun play, kept until its DestroyWorld.
	static UWorld* CreateWorld(const FName& WorldName = NAME_None);
	// Ends play (every EndPlay first), clears the timers, then frees the
	// world with everything in it. The pointer is invalid afterwards.
	void DestroyWorld(EEndPlayReason::Type Reason = EEndPlayReason::Quit);

	UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

	// Constructs the actor, places its root, registers its components and,
	// once play has begun, runs its BeginPlay before returning. Null for a
	// class that is no actor class or cannot be made, a name that is taken,
	// a world that is ending, or an actor destroyed during its own spawn.
	// Without location and rotation the root keeps the place its constructor
	// gave it; with one of them the other is taken as zero.
	AActor* SpawnActor(UClass* Class, const FVector* Location = nullptr, const FRotator* Rotation = nullptr,
		const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	AActor* SpawnActor(
		UClass* Class, const FTransform& Transform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	template <typename T>
	T* SpawnActor(const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return SpawnChecked<T>(T::StaticClass(), nullptr, SpawnParameters);
	}
	template <typename T>
	T* SpawnActor(UClass* Class, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return SpawnChecked<T>(Class, nullptr, SpawnParameters);
	}
	template <typename T>
	T* SpawnActor(
		const FVector& Location, const FRotator& Rotation, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		const FTransform Transform(Rotation, Location);
		return SpawnChecked<T>(T::StaticClass(), &Transform, SpawnParameters);
	}
	template <typename T>
	T* SpawnActor(UClass* Class, const FVector& Location, const FRotator& Rotation,
		const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		const FTransform Transform(Rotation, Location);
		return SpawnChecked<T>(Class, &Transform, SpawnParameters);
	}
	template <typename T>
	T* SpawnActor(
		UClass* Class, const FTransform& Transform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return SpawnChecked<T>(Class, &Transform, SpawnParameters);
	}

	// The actors in spawn order; one destroyed during this frame stays listed,
	// failing IsValid, until the frame's safe point.
	const TArray<AActor*>& GetActors() const { return Actors; }

	// Begins play for every actor already there, in spawn order; later spawns
	// begin play inside their spawn.
	void BeginPlay();
	bool HasBegunPlay() const { return bBegunPlay; }
	void Tick(float DeltaSeconds);

	double GetTimeSeconds() const { return TimeSeconds; }
	// The frame time of the last tick, also while paused.
	float GetDeltaSeconds() const { return DeltaSeconds; }
	void SetPaused(bool bInPaused) { bPaused = bInPaused; }
	bool IsPaused() const { return bPaused; }

	FTimerManager& GetTimerManager() const { return *TimerManager; }

	// Spawns the authoritative game mode; null when the class is no game mode.
	AGameModeBase* SetGameMode(UClass* GameModeClass);
	AGameModeBase* GetAuthGameMode() const;
	template <typename T>
	T* GetAuthGameMode() const
	{
		return Cast<T>(GetAuthGameMode());
	}
	APlayerController* GetFirstPlayerController() const;
	template <typename T>
	T* GetFirstPlayerController() const
	{
		return Cast<T>(GetFirstPlayerController());
	}
	UGameViewportClient* GetGameViewport() const;
	void SetGameViewport(UGameViewportClient* InGameViewport);

private:
	friend class AActor;

	// An actor's life span end as it was set; entries whose actor has since
	// changed or dropped its life span are skipped.
	struct FLifeSpanEntry
	{
		double End = 0;
		uint64 Order = 0;
		TWeakObjectPtr<AActor> Actor;
	};

	TArray<AActor*> Actors;
	FActorTickList TickList;
	uint64 LastSpawnSerial = 0;
	// Set by a destroy; the safe point then drops the destroyed actors from Actors.
	bool bActorsDestroyed = false;
	// A min-heap on End; expired actors end in the order their life spans began.
	TArray<FLifeSpanEntry> LifeSpans;
	TArray<FLifeSpanEntry> Expired;
	// Cancelled since the last life span check; they lose their order there.
	TArray<TWeakObjectPtr<AActor>> CancelledLifeSpans;
	uint64 LastLifeSpanOrder = 0;
	// Past this many entries the stale ones are dropped.
	int32 LifeSpanPruneAt = 64;
	TArray<TWeakObjectPtr<APlayerController>> PlayerControllers;
	TWeakObjectPtr<AGameModeBase> GameMode;
	TWeakObjectPtr<UGameViewportClient> GameViewport;
	TUniquePtr<FTimerManager> TimerManager;
	double TimeSeconds = 0;
	float DeltaSeconds = 0;
	bool bBegunPlay = false;
	bool bPaused = false;
	bool bEnding = false;

	template <typename T>
	T* SpawnChecked(UClass* Class, const FTransform* Transform, const FActorSpawnParameters& SpawnParameters)
	{
		if (!Class || !Class->IsChildOf(T::StaticClass())) return nullptr;
		return static_cast<T*>(SpawnAt(Class, Transform, SpawnParameters));
	}

	AActor* SpawnAt(UClass* Class, const FTransform* Transform, const FActorSpawnParameters& SpawnParameters);

	void WatchLifeSpan(AActor* Actor);
	void CancelLifeSpan(AActor* Actor);
	void EndLifeSpans();
	void PruneLifeSpans();
	static bool IsCurrent(const FLifeSpanEntry& Entry);
	static bool EndsLater(const FLifeSpanEntry& A, const FLifeSpanEntry& B) { return A.End > B.End; }
};
