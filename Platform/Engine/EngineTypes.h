#pragma once
// Stand-in for the engine's shared actor and component vocabulary: end-of-play
// reasons, collision switches, attachment rules and tick settings.

#include "Core/CoreTypes.h"

namespace EEndPlayReason
{
enum Type : uint8
{
	Destroyed,
	LevelTransition,
	EndPlayInEditor,
	RemovedFromWorld,
	Quit,
};
}

namespace ECollisionEnabled
{
enum Type : uint8
{
	NoCollision,
	QueryOnly,
	PhysicsOnly,
	QueryAndPhysics,
};
}

enum ERelativeTransformSpace : uint8
{
	RTS_World,
	RTS_Actor,
	RTS_Component,
};

enum class EAttachmentRule : uint8
{
	KeepRelative,
	KeepWorld,
	SnapToTarget,
};

struct FAttachmentTransformRules
{
	EAttachmentRule LocationRule = EAttachmentRule::KeepRelative;
	EAttachmentRule RotationRule = EAttachmentRule::KeepRelative;
	EAttachmentRule ScaleRule = EAttachmentRule::KeepRelative;
	bool bWeldSimulatedBodies = false;

	constexpr FAttachmentTransformRules(EAttachmentRule Location, EAttachmentRule Rotation, EAttachmentRule Scale, bool bWeld)
		: LocationRule(Location), RotationRule(Rotation), ScaleRule(Scale), bWeldSimulatedBodies(bWeld)
	{
	}
	constexpr FAttachmentTransformRules(EAttachmentRule Rule, bool bWeld) : FAttachmentTransformRules(Rule, Rule, Rule, bWeld) {}

	static const FAttachmentTransformRules KeepRelativeTransform;
	static const FAttachmentTransformRules KeepWorldTransform;
	static const FAttachmentTransformRules SnapToTargetNotIncludingScale;
	static const FAttachmentTransformRules SnapToTargetIncludingScale;
};

inline constexpr FAttachmentTransformRules FAttachmentTransformRules::KeepRelativeTransform{EAttachmentRule::KeepRelative, false};
inline constexpr FAttachmentTransformRules FAttachmentTransformRules::KeepWorldTransform{EAttachmentRule::KeepWorld, false};
inline constexpr FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetNotIncludingScale{
	EAttachmentRule::SnapToTarget, EAttachmentRule::SnapToTarget, EAttachmentRule::KeepWorld, false};
inline constexpr FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetIncludingScale{
	EAttachmentRule::SnapToTarget, false};

enum class EDetachmentRule : uint8
{
	KeepRelative,
	KeepWorld,
};

struct FDetachmentTransformRules
{
	EDetachmentRule Rule = EDetachmentRule::KeepRelative;

	constexpr explicit FDetachmentTransformRules(EDetachmentRule InRule) : Rule(InRule) {}

	static const FDetachmentTransformRules KeepRelativeTransform;
	static const FDetachmentTransformRules KeepWorldTransform;
};

inline constexpr FDetachmentTransformRules FDetachmentTransformRules::KeepRelativeTransform{EDetachmentRule::KeepRelative};
inline constexpr FDetachmentTransformRules FDetachmentTransformRules::KeepWorldTransform{EDetachmentRule::KeepWorld};

// Whether an actor or component ticks: never unless it can ever tick, then
// while enabled; during a pause only with bTickEvenWhenPaused. bCanEverTick
// belongs in the constructor: the world lists what ticks when an actor is
// spawned or a component registered. The switch goes through the actor's or
// component's SetActorTickEnabled / SetComponentTickEnabled, which keep
// that list.
struct FTickFunction
{
	bool bCanEverTick = false;
	bool bTickEvenWhenPaused = false;

	bool IsTickFunctionEnabled() const { return bEnabled; }
	bool ShouldTick(bool bPaused) const { return bCanEverTick && bEnabled && (!bPaused || bTickEvenWhenPaused); }

private:
	friend class AActor;
	friend class UActorComponent;

	bool bEnabled = true;

	void SetTickFunctionEnable(bool bInEnabled) { bEnabled = bInEnabled; }
};

using FActorTickFunction = FTickFunction;
using FActorComponentTickFunction = FTickFunction;
