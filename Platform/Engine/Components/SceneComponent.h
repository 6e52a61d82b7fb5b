#pragma once
// Stand-in for the engine's scene component: a transform relative to its
// attach parent (or to the world when it has none), kept up to date in world
// space for it and everything attached below it, with visibility flags,
// component tags and world bounds. A socket is a named place on a parent;
// the plain scene component has none, meshes override the socket queries.

#include "Core/Math/Quat.h"
#include "Core/Math/Rotator.h"
#include "Core/Math/Transform.h"
#include "Core/Math/Vector.h"
#include "Engine/BoxSphereBounds.h"
#include "Engine/Components/ActorComponent.h"

class USceneComponent : public UActorComponent
{
	DECLARE_VELMORA_CLASS(USceneComponent, UActorComponent)
public:
	USceneComponent() = default;
	~USceneComponent() override;

	// Attaches keeping the relative transform; meant for constructors.
	void SetupAttachment(USceneComponent* InParent, FName InSocketName = NAME_None);
	// False (nothing changes) for a null parent, itself, or a component attached below it.
	bool AttachToComponent(
		USceneComponent* InParent, const FAttachmentTransformRules& AttachmentRules, FName InSocketName = NAME_None);
	void DetachFromComponent(const FDetachmentTransformRules& DetachmentRules);
	USceneComponent* GetAttachParent() const { return AttachParent; }
	const FName& GetAttachSocketName() const { return AttachSocketName; }
	// In the order they were attached.
	const TArray<USceneComponent*>& GetAttachChildren() const { return AttachChildren; }
	int32 GetNumChildrenComponents() const { return AttachChildren.Num(); }
	USceneComponent* GetChildComponent(int32 ChildIndex) const;
	void GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& OutChildren) const;
	bool IsAttachedTo(const USceneComponent* Other) const;

	virtual bool DoesSocketExist(FName InSocketName) const;
	// Without that socket: the component's own transform in the given space.
	virtual FTransform GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace = RTS_World) const;
	FVector GetSocketLocation(FName InSocketName) const { return GetSocketTransform(InSocketName).GetLocation(); }
	FRotator GetSocketRotation(FName InSocketName) const { return GetSocketTransform(InSocketName).Rotator(); }

	const FVector& GetRelativeLocation() const { return RelativeLocation; }
	const FRotator& GetRelativeRotation() const { return RelativeRotation; }
	const FVector& GetRelativeScale3D() const { return RelativeScale3D; }
	FTransform GetRelativeTransform() const { return FTransform(RelativeQuat, RelativeLocation, RelativeScale3D); }
	void SetRelativeLocation(const FVector& NewLocation);
	void SetRelativeRotation(const FRotator& NewRotation);
	void SetRelativeScale3D(const FVector& NewScale3D);
	void SetRelativeLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation);
	void SetRelativeTransform(const FTransform& NewTransform);

	const FTransform& GetComponentTransform() const { return ComponentToWorld; }
	const FTransform& GetComponentToWorld() const { return ComponentToWorld; }
	const FVector& GetComponentLocation() const { return ComponentToWorld.GetLocation(); }
	FRotator GetComponentRotation() const
	{
		return !AttachParent && bRotationReadsBack ? RelativeRotation : ComponentToWorld.Rotator();
	}
	const FQuat& GetComponentQuat() const { return ComponentToWorld.GetRotation(); }
	const FVector& GetComponentScale() const { return ComponentToWorld.GetScale3D(); }
	FVector GetForwardVector() const { return ComponentToWorld.TransformVectorNoScale(FVector(1, 0, 0)); }
	FVector GetRightVector() const { return ComponentToWorld.TransformVectorNoScale(FVector(0, 1, 0)); }
	FVector GetUpVector() const { return ComponentToWorld.TransformVectorNoScale(FVector(0, 0, 1)); }
	void SetWorldLocation(const FVector& NewLocation);
	void SetWorldRotation(const FRotator& NewRotation);
	void SetWorldScale3D(const FVector& NewScale3D);
	void SetWorldLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation);
	void SetWorldTransform(const FTransform& NewTransform);

	void SetVisibility(bool bNewVisibility, bool bPropagateToChildren = false);
	bool GetVisibleFlag() const { return bVisible; }
	void SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren = false);
	bool IsHiddenInGame() const { return bHiddenInGame; }
	// Visible and not hidden in game.
	bool IsVisible() const { return bVisible && !bHiddenInGame; }

	// Bounds of the component placed by LocalToWorld; a point at its origin here.
	virtual FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const;
	void UpdateBounds() { Bounds = CalcBounds(ComponentToWorld); }

	void DestroyComponent(bool bPromoteChildren = false) override;

	// A move reads and writes these lines: its rotation, transform and links,
	// and its bounds.
	void PrefetchPlacement() const;
	// The parts below it, once its own lines are in.
	void PrefetchChildrenList() const;
	void PrefetchChildrenPlacement() const;

protected:
	void OnRegister() override { UpdateComponentToWorld(); }
	// Recomputes the world transform of this component and all below it; a
	// mesh whose sockets move calls it so attached parts follow.
	void UpdateComponentToWorld();
	// The bounds after a move alone (no turn, no scale since the last full
	// update); they are computed anew unless a kind of component knows better.
	virtual void UpdateBoundsForMove() { UpdateBounds(); }

private:
	// First, so that a frame that only reads a place or a facing finds them
	// in the component's first lines; a move reads the lines after them.
	FRotator RelativeRotation = FRotator::ZeroRotator;
	FTransform ComponentToWorld;
	// The world place less the parent's (without a socket), as the last
	// composition summed it: when the parent only moves, adding its new place
	// gives what a full composition would, with no turn of the vector.
	FVector PlaceFromParent = FVector::ZeroVector;
	USceneComponent* AttachParent = nullptr;
	TArray<USceneComponent*> AttachChildren;
	// AttachSocketName is not None.
	bool bOnSocket = false;
	// RelativeQuat.Rotator() gives RelativeRotation (it was made so, or both
	// are still the identity), so a root need not convert its world rotation back.
	bool bRotationReadsBack = true;
	bool bVisible = true;
	bool bHiddenInGame = false;
	FVector RelativeLocation = FVector::ZeroVector;
	// RelativeRotation as a quaternion, kept with it: every transform update needs it.
	FQuat RelativeQuat = FQuat::Identity;
	FVector RelativeScale3D = FVector::OneVector;
	FName AttachSocketName;

	FTransform GetParentTransform() const;
	// This component's world transform from its relative one and its parent's.
	void ComposeComponentToWorld();
	// After a change of this component's place alone: the parts below it
	// only follow the new place.
	void UpdatePlace();
	// After a move alone of the parent's place.
	void FollowParentPlace();
	void StoreRelativeRotation(const FRotator& Rotation);
	// Given, Made is the rotator World's rotation was made from.
	void SetRelativeFromWorld(
		const FTransform& World, bool bLocation, bool bRotation, bool bScale, const FRotator* Made = nullptr);
	void RemoveFromParent();

public:
	// World bounds, kept up to date with the transform.
	FBoxSphereBounds Bounds;
};
