#pragma once
// Stand-in for the engine's actor component: a part of an actor, owned by it
// (the actor is its outer, or an outer of its outer). Registering puts it
// into play: it begins play with its actor, or at once when the actor is
// already playing. Destroying ends its play, unregisters it and drops it from
// its actor; its memory goes at the world's next safe point.

#include "Core/Name.h"
#include "CoreUObject/Object.h"
#include "Engine/EngineTypes.h"

class AActor;

class UActorComponent : public UObject
{
	DECLARE_VELMORA_CLASS(UActorComponent, UObject)
public:
	UActorComponent();
	~UActorComponent() override;

	FActorComponentTickFunction PrimaryComponentTick;
	bool ComponentHasTag(const FName& Tag) const { return ComponentTags.Contains(Tag); }

	AActor* GetOwner() const { return Owner; }
	template <typename T>
	T* GetOwner() const
	{
		return Cast<T>(Owner);
	}

	// Needs an owner in a world; does nothing otherwise or when registered already.
	void RegisterComponent();
	void UnregisterComponent();
	bool IsRegistered() const { return bRegistered; }

	// Children of a scene component are detached, or with bPromoteChildren
	// attached to its parent.
	virtual void DestroyComponent(bool bPromoteChildren = false);
	bool IsBeingDestroyed() const { return bBeingDestroyed; }

	virtual void BeginPlay();
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
	bool HasBegunPlay() const { return bHasBegunPlay; }
	virtual void TickComponent(float DeltaTime);
	void SetComponentTickEnabled(bool bEnabled);
	bool IsComponentTickEnabled() const { return PrimaryComponentTick.IsTickFunctionEnabled(); }

protected:
	virtual void OnRegister() {}
	virtual void OnUnregister() {}
	// A component whose tick would do nothing (a mesh with no clip running)
	// says so, and the frame's walk passes it by until it has work again.
	void SetTickHasWork(bool bInHasWork);
	// Where in the object the tick's own state lies, beyond its first lines:
	// the frame's walk asks for that memory ahead of the tick. For constructors.
	void SetTickState(const void* Start, int32 Bytes);

private:
	friend class AActor;

	// Beside the tick function: the frame's walk reads them together.
	bool bRegistered = false;
	bool bTickListed = false;
	bool bTickHasWork = true;
	bool bHasBegunPlay = false;
	bool bHasEndedPlay = false;
	bool bBeingDestroyed = false;
	uint16 TickStateOffset = 0;
	uint16 TickStateBytes = 0;
	// Creation order among all components; its owner's ticking list is sorted by it.
	uint64 CreationSerial = 0;
	AActor* Owner = nullptr;

	void RouteBeginPlay();
	void RouteEndPlay(EEndPlayReason::Type Reason);
	// On its owner's ticking list while registered, not destroyed, its tick is on and has work.
	void UpdateTickListing();
	static uint64 LastCreationSerial();

public:
	TArray<FName> ComponentTags;
};
