#pragma once
// Stand-in for the engine's actor: an object of a world with components, a
// root component that carries its transform, an optional tick and a begin
// and end of play. Destroy ends its play at once, marks it (and its
// components) as garbage, so weak pointers fail from that moment, and leaves
// the freeing to the world's next safe point. A life span destroys it after
// that much world time.

#include "Core/Math/Rotator.h"
#include "Core/Math/Transform.h"
#include "Core/Math/Vector.h"
#include "CoreUObject/Object.h"
#include "Engine/Components/SceneComponent.h"
#include "Engine/EngineTypes.h"
#include "Engine/TimerManager.h"

class UActorComponent;

class AActor : public UObject
{
	DECLARE_VELMORA_CLASS(AActor, UObject)
public:
	AActor() = default;
	explicit AActor(const FObjectInitializer& Initializer) : UObject(Initializer) {}
	// An actor freed without Destroy (only marked as garbage) leaves its world's lists here.
	~AActor() override;

	FActorTickFunction PrimaryActorTick;

	// After its components are registered, inside the spawn.
	virtual void PostInitializeComponents() {}
	virtual void BeginPlay();
	virtual void Tick(float DeltaSeconds);
	// Clears the actor's object timers and ends its components' play.
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
	bool HasActorBegunPlay() const { return bHasBegunPlay; }
	void SetActorTickEnabled(bool bEnabled);
	bool IsActorTickEnabled() const { return PrimaryActorTick.IsTickFunctionEnabled(); }

	// True also when it was destroyed before.
	bool Destroy();
	bool IsActorBeingDestroyed() const { return bBeingDestroyed; }
	// Seconds of world time; 0 or less cancels a running one.
	void SetLifeSpan(float InLifespan);
	// The world time left, 0 without a life span.
	float GetLifeSpan() const;

	USceneComponent* GetRootComponent() const { return RootComponent; }
	bool SetRootComponent(USceneComponent* NewRootComponent);

	// Without a root component the actor has no place: zero, and setters do nothing.
	FVector GetActorLocation() const;
	FRotator GetActorRotation() const;
	FVector GetActorScale3D() const;
	FTransform GetActorTransform() const;
	FVector GetActorForwardVector() const;
	bool SetActorLocation(const FVector& NewLocation);
	bool SetActorRotation(const FRotator& NewRotation);
	bool SetActorLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation);
	void SetActorScale3D(const FVector& NewScale3D);
	bool SetActorTransform(const FTransform& NewTransform);
	double GetDistanceTo(const AActor* Other) const;

	void SetActorHiddenInGame(bool bNewHidden) { bHidden = bNewHidden; }
	bool IsHidden() const { return bHidden; }
	void SetActorEnableCollision(bool bNewEnabled) { bActorEnableCollision = bNewEnabled; }
	bool GetActorEnableCollision() const { return bActorEnableCollision; }

	// Reads as null once the owner is destroyed.
	void SetOwner(AActor* NewOwner) { Owner = NewOwner; }
	AActor* GetOwner() const { return Owner.Get(); }
	template <typename T>
	T* GetOwner() const
	{
		return Cast<T>(GetOwner());
	}

	// Components made at run time and listed as the actor's instance components.
	void AddInstanceComponent(UActorComponent* Component);
	void RemoveInstanceComponent(UActorComponent* Component) { InstanceComponents.Remove(Component); }
	const TArray<UActorComponent*>& GetInstanceComponents() const { return InstanceComponents; }
	// Every live component of the actor that is a T, in creation order.
	template <typename T>
	void GetComponents(TArray<T*>& OutComponents) const
	{
		OutComponents.Reset();
		for (UActorComponent* Component : OwnedComponents)
		{
			if (T* Typed = Cast<T>(Component)) OutComponents.Add(Typed);
		}
	}
	UActorComponent* FindComponentByClass(const UClass* ComponentClass) const;
	template <typename T>
	T* FindComponentByClass() const
	{
		return static_cast<T*>(FindComponentByClass(T::StaticClass()));
	}

	FTimerManager& GetWorldTimerManager() const;

protected:
	TObjectPtr<USceneComponent> RootComponent;

	// Where a subclass keeps what its tick reads each frame: the frame's walk
	// asks for that memory ahead of the tick. For constructors.
	void SetTickState(const void* Start, int32 Bytes);

private:
	friend class UWorld;
	friend class UActorComponent;
	friend class FActorTickList;

	struct FTickingComponent
	{
		UActorComponent* Component = nullptr;
		// The component's tick state, to ask for with the component.
		const char* TickState = nullptr;
		int32 TickStateBytes = 0;
	};

	// What the frame's walk reads first, together, next to the root.
	// The registered components whose tick is on and has work, in creation order.
	TArray<FTickingComponent> TickingComponents;
	// Counts changes of TickingComponents, which shift a walk's place.
	uint32 TickingComponentsChanges = 0;
	bool bBeingDestroyed = false;
	bool bHasBegunPlay = false;
	bool bHasEndedPlay = false;
	bool bTickListed = false;
	// The root's place changed in the last tick: the walk then asks ahead
	// for all the lines a move reads.
	bool bRootMoved = false;
	uint16 TickStateOffset = 0;
	uint16 TickStateBytes = 0;
	TArray<UActorComponent*> OwnedComponents;
	TArray<UActorComponent*> InstanceComponents;
	// Its place in the world's spawn order; 0 until spawned.
	uint64 SpawnSerial = 0;
	TWeakObjectPtr<AActor> Owner;
	double LifeSpanEnd = 0;
	// Its place among the world's life spans; 0 while it has none there.
	uint64 LifeSpanOrder = 0;
	bool bHidden = false;
	bool bActorEnableCollision = true;

	void AddOwnedComponent(UActorComponent* Component) { OwnedComponents.Add(Component); }
	void RemoveOwnedComponent(UActorComponent* Component);
	void AddTickingComponent(UActorComponent* Component);
	void RemoveTickingComponent(UActorComponent* Component);
	int32 TickingComponentsAfter(uint64 CreationSerial) const;
	// In the world's tick list while spawned, not destroyed, and its own or a component's tick is on.
	void UpdateTickListing();
	void RegisterAllComponents();
	void DispatchBeginPlay();
	void RouteEndPlay(EEndPlayReason::Type Reason);
	void TickActor(float DeltaSeconds, bool bPaused);
	// A frame of many actors waits on memory more than it computes: the tick
	// list asks for an actor's memory some turns ahead, in four steps, each
	// reading only what the step before brought in.
	static void PrefetchActor(const AActor* Actor, const char* TickState, int32 TickStateBytes);
	void PrefetchComponentList() const;
	void PrefetchComponents() const;
	void PrefetchAttachedParts() const;
	bool LifeSpanExpired(double WorldTime) const { return LifeSpanEnd > 0 && WorldTime >= LifeSpanEnd; }
};
