/*
 * Takes a component from construction to destruction and keeps its owner's lists in step. The
 * constructor joins the owner, RegisterComponent brings the component into play, and
 * DestroyComponent ends play, unregisters and leaves the owner. Registration, tick enabling and
 * tick work all feed UpdateTickListing, which tells the owner only when the wanted state differs
 * from bTickListed. RouteBeginPlay and RouteEndPlay keep flags so that each passes its event on at
 * most once.
 */
#include "Engine/Components/ActorComponent.h"

#include "Engine/GameFramework/Actor.h"

IMPLEMENT_VELMORA_CLASS(UActorComponent, "/Script/Engine") {}

namespace
{
uint64 GLastComponentSerial = 0;
}

UActorComponent::UActorComponent() : CreationSerial(++GLastComponentSerial), Owner(GetTypedOuter<AActor>())
{
	// Derived constructors have not run yet, so the owner receives a component that is still
	// partly built.
	if (Owner) Owner->AddOwnedComponent(this);
}

// Outers are freed after what they own, so the owner is still there.
UActorComponent::~UActorComponent()
{
	if (!Owner) return;
	if (bTickListed) Owner->RemoveTickingComponent(this);
	Owner->RemoveOwnedComponent(this);
}

void UActorComponent::RegisterComponent()
{
	if (bRegistered || bBeingDestroyed || !Owner || !Owner->GetWorld()) return;
	// Set before the two calls below, because UpdateTickListing and RouteBeginPlay both test it.
	bRegistered = true;
	UpdateTickListing();
	OnRegister();
	// Catches up with an actor that is already playing.
	if (Owner->HasActorBegunPlay() && !Owner->IsActorBeingDestroyed()) RouteBeginPlay();
}

void UActorComponent::UnregisterComponent()
{
	if (!bRegistered) return;
	bRegistered = false;
	UpdateTickListing();
	OnUnregister();
}

void UActorComponent::DestroyComponent(bool)
{
	if (bBeingDestroyed) return;
	// Set first so that a DestroyComponent call made from inside EndPlay returns at once, and so
	// that RegisterComponent refuses from here on.
	bBeingDestroyed = true;
	// Play ends before unregistering, so EndPlay still sees a registered component.
	RouteEndPlay(EEndPlayReason::Destroyed);
	UnregisterComponent();
	if (Owner) Owner->RemoveOwnedComponent(this);
	MarkAsGarbage();
}

void UActorComponent::BeginPlay() {}

void UActorComponent::EndPlay(const EEndPlayReason::Type) {}

void UActorComponent::TickComponent(float) {}

void UActorComponent::SetComponentTickEnabled(bool bEnabled)
{
	PrimaryComponentTick.SetTickFunctionEnable(bEnabled);
	UpdateTickListing();
}

void UActorComponent::SetTickHasWork(bool bInHasWork)
{
	if (bTickHasWork == bInHasWork) return;
	bTickHasWork = bInHasWork;
	UpdateTickListing();
}

void UActorComponent::SetTickState(const void* Start, int32 Bytes)
{
	const auto Offset = static_cast<const char*>(Start) - reinterpret_cast<const char*>(this);
	// Offset and size are stored in 16 bits, so the state has to end within the first 65535 bytes
	// of the object.
	check(Offset >= 0 && Bytes >= 0 && Offset + Bytes <= 0xFFFF);
	TickStateOffset = uint16(Offset);
	TickStateBytes = uint16(Bytes);
}

void UActorComponent::UpdateTickListing()
{
	const bool bWanted = bRegistered && !bBeingDestroyed && Owner && bTickHasWork && PrimaryComponentTick.bCanEverTick
		&& PrimaryComponentTick.IsTickFunctionEnabled();
	if (bWanted == bTickListed) return;
	bTickListed = bWanted;
	if (bWanted)
	{
		Owner->AddTickingComponent(this);
	}
	else
	{
		Owner->RemoveTickingComponent(this);
	}
}

uint64 UActorComponent::LastCreationSerial()
{
	return GLastComponentSerial;
}

void UActorComponent::RouteBeginPlay()
{
	// An unregistered component leaves the flag unset, so it can still begin play once it is
	// registered.
	if (bHasBegunPlay || !bRegistered) return;
	bHasBegunPlay = true;
	BeginPlay();
}

void UActorComponent::RouteEndPlay(EEndPlayReason::Type Reason)
{
	// A component that never began play gets no EndPlay.
	if (!bHasBegunPlay || bHasEndedPlay) return;
	bHasEndedPlay = true;
	EndPlay(Reason);
}
