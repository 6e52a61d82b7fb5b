/*
 * Keeps a tree of attached components placed in the world. Setters store relative values, with
 * world values first converted by SetRelativeFromWorld, and then refresh this component before its
 * children, since a child's transform is computed from its parent's. A change of rotation or scale
 * takes the full way through UpdateComponentToWorld; a change of location alone takes UpdatePlace,
 * which lets children without a socket reuse their stored offset. AttachParent and the parent's
 * AttachChildren mirror each other and are changed together.
 */
#include "Engine/Components/SceneComponent.h"

#include "Engine/GameFramework/Actor.h"

IMPLEMENT_VELMORA_CLASS(USceneComponent, "/Script/Engine") {}

// Whatever still points here is let go, so no link outlives the component.
USceneComponent::~USceneComponent()
{
	RemoveFromParent();
	for (USceneComponent* Child : AttachChildren) Child->AttachParent = nullptr;
}

void USceneComponent::SetupAttachment(USceneComponent* InParent, FName InSocketName)
{
	AttachToComponent(InParent, FAttachmentTransformRules::KeepRelativeTransform, InSocketName);
}

bool USceneComponent::AttachToComponent(
	USceneComponent* InParent, const FAttachmentTransformRules& AttachmentRules, FName InSocketName)
{
	// The last test keeps the tree free of loops; the updates that recurse through AttachChildren
	// and the walk in IsAttachedTo would otherwise never end.
	if (!InParent || InParent == this || InParent->IsAttachedTo(this)) return false;
	const FTransform World = ComponentToWorld;
	RemoveFromParent();
	AttachParent = InParent;
	AttachSocketName = InSocketName;
	bOnSocket = !InSocketName.IsNone();
	InParent->AttachChildren.Add(this);

	// Needs the new link in place, because GetParentTransform reads AttachParent and bOnSocket.
	// With an unturned, unscaled parent at (10,0,0) and this component at (15,0,0) in the world,
	// the relative location is (5,0,0), which KeepWorld then stores.
	const FTransform Relative = World.GetRelativeTransform(GetParentTransform());
	// Location, rotation and scale each follow their own rule; a rule that is neither KeepRelative
	// nor KeepWorld snaps that part to its identity value.
	auto Pick = [](EAttachmentRule Rule, const auto& Kept, const auto& FromWorld, const auto& Snapped) {
		return Rule == EAttachmentRule::KeepRelative ? Kept : Rule == EAttachmentRule::KeepWorld ? FromWorld : Snapped;
	};
	RelativeLocation = Pick(AttachmentRules.LocationRule, RelativeLocation, Relative.GetLocation(), FVector::ZeroVector);
	StoreRelativeRotation(Pick(AttachmentRules.RotationRule, RelativeRotation, Relative.Rotator(), FRotator::ZeroRotator));
	RelativeScale3D = Pick(AttachmentRules.ScaleRule, RelativeScale3D, Relative.GetScale3D(), FVector::OneVector);
	UpdateComponentToWorld();
	return true;
}

void USceneComponent::DetachFromComponent(const FDetachmentTransformRules& DetachmentRules)
{
	if (!AttachParent) return;
	RemoveFromParent();
	// The link is already gone, so the old world transform is copied straight into the relative
	// values. Under another rule the relative values stay as they are and are read as world values
	// from now on, which can make the component jump.
	if (DetachmentRules.Rule == EDetachmentRule::KeepWorld) SetRelativeFromWorld(ComponentToWorld, true, true, true);
	UpdateComponentToWorld();
}

USceneComponent* USceneComponent::GetChildComponent(int32 ChildIndex) const
{
	return AttachChildren.IsValidIndex(ChildIndex) ? AttachChildren[ChildIndex] : nullptr;
}

void USceneComponent::GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& OutChildren) const
{
	OutChildren.Reset();
	OutChildren.Append(AttachChildren);
	if (!bIncludeAllDescendants) return;
	// The list grows while it is walked, so Num() is read again on each pass. This gives
	// breadth-first order: direct children first, then their children, level by level.
	for (int32 Index = 0; Index < OutChildren.Num(); ++Index) OutChildren.Append(OutChildren[Index]->AttachChildren);
}

bool USceneComponent::IsAttachedTo(const USceneComponent* Other) const
{
	// Starts at the parent, so a component does not count as attached to itself.
	for (const USceneComponent* Parent = AttachParent; Parent; Parent = Parent->AttachParent)
	{
		if (Parent == Other) return true;
	}
	return false;
}

bool USceneComponent::DoesSocketExist(FName) const
{
	return false;
}

FTransform USceneComponent::GetSocketTransform(FName, ERelativeTransformSpace TransformSpace) const
{
	switch (TransformSpace)
	{
	case RTS_Actor:
	{
		const AActor* Actor = GetOwner();
		return Actor ? ComponentToWorld.GetRelativeTransform(Actor->GetActorTransform()) : ComponentToWorld;
	}
	case RTS_Component: return FTransform::Identity;
	case RTS_World:
	default: return ComponentToWorld;
	}
}

void USceneComponent::SetRelativeLocation(const FVector& NewLocation)
{
	RelativeLocation = NewLocation;
	UpdatePlace();
}

void USceneComponent::SetRelativeRotation(const FRotator& NewRotation)
{
	StoreRelativeRotation(NewRotation);
	UpdateComponentToWorld();
}

void USceneComponent::SetRelativeScale3D(const FVector& NewScale3D)
{
	RelativeScale3D = NewScale3D;
	UpdateComponentToWorld();
}

void USceneComponent::SetRelativeLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation)
{
	RelativeLocation = NewLocation;
	StoreRelativeRotation(NewRotation);
	UpdateComponentToWorld();
}

void USceneComponent::SetRelativeTransform(const FTransform& NewTransform)
{
	RelativeLocation = NewTransform.GetLocation();
	StoreRelativeRotation(NewTransform.Rotator());
	RelativeScale3D = NewTransform.GetScale3D();
	UpdateComponentToWorld();
}

void USceneComponent::SetWorldLocation(const FVector& NewLocation)
{
	if (!AttachParent)
	{
		// A root's relative place is its world place.
		RelativeLocation = NewLocation;
		UpdatePlace();
		return;
	}
	FTransform World = ComponentToWorld;
	World.SetLocation(NewLocation);
	// Only the location is taken from the conversion. The stored rotation and scale stay
	// untouched, which is what allows the cheaper UpdatePlace afterwards.
	SetRelativeFromWorld(World, true, false, false);
	UpdatePlace();
}

void USceneComponent::SetWorldRotation(const FRotator& NewRotation)
{
	FTransform World = ComponentToWorld;
	World.SetRotation(NewRotation.Quaternion());
	// NewRotation is passed along so that a component without a parent can keep that exact rotator
	// when the quaternion reads back as the same value.
	SetRelativeFromWorld(World, false, true, false, &NewRotation);
	UpdateComponentToWorld();
}

void USceneComponent::SetWorldScale3D(const FVector& NewScale3D)
{
	FTransform World = ComponentToWorld;
	World.SetScale3D(NewScale3D);
	SetRelativeFromWorld(World, false, false, true);
	UpdateComponentToWorld();
}

void USceneComponent::SetWorldLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation)
{
	FTransform World = ComponentToWorld;
	World.SetLocation(NewLocation);
	World.SetRotation(NewRotation.Quaternion());
	SetRelativeFromWorld(World, true, true, false, &NewRotation);
	UpdateComponentToWorld();
}

void USceneComponent::SetWorldTransform(const FTransform& NewTransform)
{
	SetRelativeFromWorld(NewTransform, true, true, true);
	UpdateComponentToWorld();
}

void USceneComponent::SetVisibility(bool bNewVisibility, bool bPropagateToChildren)
{
	bVisible = bNewVisibility;
	if (!bPropagateToChildren) return;
	for (USceneComponent* Child : AttachChildren) Child->SetVisibility(bNewVisibility, true);
}

void USceneComponent::SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren)
{
	bHiddenInGame = bNewHidden;
	if (!bPropagateToChildren) return;
	for (USceneComponent* Child : AttachChildren) Child->SetHiddenInGame(bNewHidden, true);
}

FBoxSphereBounds USceneComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	return FBoxSphereBounds(LocalToWorld.GetLocation(), FVector::ZeroVector, 0);
}

void USceneComponent::DestroyComponent(bool bPromoteChildren)
{
	if (IsBeingDestroyed()) return;
	// A copy, because attaching or detaching a child removes it from AttachChildren during the
	// loop.
	const TArray<USceneComponent*> Children = AttachChildren;
	for (USceneComponent* Child : Children)
	{
		// Promotion needs a parent to promote to. Without one the children become roots, and in
		// both cases they keep their world transform.
		if (bPromoteChildren && AttachParent)
		{
			Child->AttachToComponent(AttachParent, FAttachmentTransformRules::KeepWorldTransform);
		}
		else
		{
			Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
		}
	}
	// Comes after the loop, since the children need AttachParent while they are being promoted.
	DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
	Super::DestroyComponent(bPromoteChildren);
}

void USceneComponent::PrefetchPlacement() const
{
	// Covers the members declared from RelativeRotation through AttachChildren, so it depends on
	// their order in the class.
	const char* const Begin = reinterpret_cast<const char*>(&RelativeRotation);
	const char* const End = reinterpret_cast<const char*>(&AttachChildren + 1);
	for (const char* Line = Begin; Line < End; Line += 64) __builtin_prefetch(Line);
	// Begin may lie in the middle of a cache line, so 64-byte steps can miss the last one. If
	// Begin is 60 bytes into a line and the range is 70 bytes long, the steps touch offsets 60 and
	// 124, but the last byte is at 129, in a third line.
	__builtin_prefetch(End - 1);
	__builtin_prefetch(&Bounds, 1);
	__builtin_prefetch(reinterpret_cast<const char*>(&Bounds + 1) - 1, 1);
}

void USceneComponent::PrefetchChildrenList() const
{
	if (!AttachChildren.IsEmpty()) __builtin_prefetch(AttachChildren.GetData());
}

void USceneComponent::PrefetchChildrenPlacement() const
{
	// Reads the child pointers themselves, which is why PrefetchChildrenList is useful some time
	// before it.
	for (const USceneComponent* Child : AttachChildren) Child->PrefetchPlacement();
}

void USceneComponent::UpdateComponentToWorld()
{
	// The order matters: the bounds are computed from the new ComponentToWorld, and the children
	// compose against it.
	ComposeComponentToWorld();
	UpdateBounds();
	for (USceneComponent* Child : AttachChildren) Child->UpdateComponentToWorld();
}

// The same sums as GetRelativeTransform() * GetParentTransform(), keeping the
// turned place for FollowParentPlace.
void USceneComponent::ComposeComponentToWorld()
{
	if (!AttachParent)
	{
		ComponentToWorld = GetRelativeTransform();
		return;
	}
	if (bOnSocket)
	{
		// PlaceFromParent is not refreshed here; parts on a socket never use it, as
		// FollowParentPlace sends them through the full update.
		ComponentToWorld = GetRelativeTransform() * GetParentTransform();
		return;
	}
	const FTransform& Parent = AttachParent->ComponentToWorld;
	// With an unturned parent at (100,0,0) of scale 2 and a relative location of (5,0,0), this is
	// (10,0,0) and the world place becomes (110,0,0).
	PlaceFromParent = Parent.TransformVector(RelativeLocation);
	ComponentToWorld = FTransform(
		Parent.GetRotation() * RelativeQuat, PlaceFromParent + Parent.GetLocation(), RelativeScale3D * Parent.GetScale3D());
}

// A socket may stand anywhere on its parent, so a part on one takes the full way.
void USceneComponent::UpdatePlace()
{
	if (bOnSocket)
	{
		UpdateComponentToWorld();
		return;
	}
	// Rotation and scale have not changed, so the children's stored offsets still hold and only
	// their places need to be moved.
	ComposeComponentToWorld();
	UpdateBoundsForMove();
	for (USceneComponent* Child : AttachChildren) Child->FollowParentPlace();
}

void USceneComponent::FollowParentPlace()
{
	if (bOnSocket)
	{
		UpdateComponentToWorld();
		return;
	}
	// Valid only while the parent's rotation and scale and this component's relative values are
	// those of the last composition; changing any of them must go through a method that composes
	// again. If the offset is (10,0,0) and the parent moves to (120,0,0), this gives (130,0,0).
	ComponentToWorld.SetLocation(PlaceFromParent + AttachParent->ComponentToWorld.GetLocation());
	UpdateBoundsForMove();
	for (USceneComponent* Child : AttachChildren) Child->FollowParentPlace();
}

FTransform USceneComponent::GetParentTransform() const
{
	if (!AttachParent) return FTransform::Identity;
	return bOnSocket ? AttachParent->GetSocketTransform(AttachSocketName) : AttachParent->ComponentToWorld;
}

void USceneComponent::SetRelativeFromWorld(
	const FTransform& World, bool bLocation, bool bRotation, bool bScale, const FRotator* Made)
{
	const FTransform Relative = AttachParent ? World.GetRelativeTransform(GetParentTransform()) : World;
	// Only the requested parts are written, so the others do not pick up rounding from the
	// conversion.
	if (bLocation) RelativeLocation = Relative.GetLocation();
	if (bRotation)
	{
		const FRotator Rotation = Relative.Rotator();
		// Without a parent the relative rotation is World's, made from Made:
		// when it reads back as Made, converting it again gives it once more.
		if (!AttachParent && Made && Rotation == *Made)
		{
			RelativeRotation = Rotation;
			RelativeQuat = Relative.GetRotation();
			bRotationReadsBack = true;
		}
		else
		{
			StoreRelativeRotation(Rotation);
		}
	}
	if (bScale) RelativeScale3D = Relative.GetScale3D();
}

// The rotator and its quaternion must change together, since transforms are composed from
// RelativeQuat alone. Clearing the flag makes GetComponentRotation convert from the quaternion
// instead of returning the stored rotator.
void USceneComponent::StoreRelativeRotation(const FRotator& Rotation)
{
	RelativeRotation = Rotation;
	RelativeQuat = Rotation.Quaternion();
	bRotationReadsBack = false;
}

void USceneComponent::RemoveFromParent()
{
	if (!AttachParent) return;
	// Undoes both sides of the link but leaves ComponentToWorld alone, so callers can still read
	// the old world transform and must refresh it themselves.
	AttachParent->AttachChildren.Remove(this);
	AttachParent = nullptr;
	AttachSocketName = NAME_None;
	bOnSocket = false;
}
