/*
 * Collision counts as enabled only when the component's own mode and its actor's switch both allow
 * it; without an owner the mode alone decides.
 */
#include "Engine/Components/PrimitiveComponent.h"

#include "Engine/GameFramework/Actor.h"

IMPLEMENT_VELMORA_CLASS(UPrimitiveComponent, "/Script/Engine") {}

bool UPrimitiveComponent::IsCollisionEnabled() const
{
	const AActor* Actor = GetOwner();
	return CollisionEnabled != ECollisionEnabled::NoCollision && (!Actor || Actor->GetActorEnableCollision());
}
