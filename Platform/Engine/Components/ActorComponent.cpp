#include "Engine/Components/ActorComponent.h"

#include "Engine/GameFramework/Actor.h"

IMPLEMENT_VELMORA_CLASS(UActorComponent, "/Script/Engine") {}

UActorComponent::UActorComponent() : Owner(GetTypedOuter<AActor>())
{
	if (Owner) Owner->AddOwnedComponent(this);
}

// Outers are freed after what they own, so the owner is still there.
UActorComponent::~UActorComponent()
{
	if (Owner) Owner->RemoveOwnedComponent(this);
}

void UActorComponent::RegisterComponent()
{
	if (bRegistered || bBeingDestroyed || !Owner || !Owner->GetWorld()) return;
	bRegistered = true;
	OnRegister();
	if (Owner->HasActorBegunPlay() && !Owner->IsActorBeingDestroyed()) RouteBeginPlay();
}

void UActorComponent::UnregisterComponent()
{
	if (!bRegistered) return;
	bRegistered = false;
	OnUnregister();
}

void UActorComponent::DestroyComponent(bool)
{
	if (bBeingDestroyed) return;
	bBeingDestroyed = true;
	RouteEndPlay(EEndPlayReason::Destroyed);
	UnregisterComponent();
	if (Owner) Owner->RemoveOwnedComponent(this);
	MarkAsGarbage();
}

void UActorComponent::BeginPlay() {}

void UActorComponent::EndPlay(const EEndPlayReason::Type) {}

void UActorComponent::TickComponent(float) {}

void UActorComponent::RouteBeginPlay()
{
	if (bHasBegunPlay || !bRegistered) return;
	bHasBegunPlay = true;
	BeginPlay();
}

void UActorComponent::RouteEndPlay(EEndPlayReason::Type Reason)
{
	if (!bHasBegunPlay || bHasEndedPlay) return;
	bHasEndedPlay = true;
	EndPlay(Reason);
}
