// A hit pushes the model away from its source and lets it glide back: the
// body and held items move together by an offset that fades out.

#include "SkarvelEntityActor.h"

#include "Engine/Components/SkeletalMeshComponent.h"
#include "Engine/World.h"
#include "SkarvelHitReaction.h"

#include <cmath>

namespace
{
// The longest push, about a foot's length.
constexpr double MaxWeite = 16.0;
constexpr double WeiteJeSchaden = 0.02;

FVector RelativeOf(const USceneComponent* Component)
{
	return Component ? Component->GetRelativeLocation() : FVector::ZeroVector;
}

void Place(USceneComponent* Component, const FVector& Location)
{
	if (Component) Component->SetRelativeLocation(Location);
}
} // namespace

// Damage of 250 gives 5 cm, and the cap of 16 is reached at 800. Zero, negative and non-finite
// damage give 0, on which PlayHitReaction starts nothing.
double SkarvelHitReaction::Weite(double Damage)
{
	if (!std::isfinite(Damage) || !(Damage > 0)) return 0;
	return FMath::Min(MaxWeite, WeiteJeSchaden * Damage);
}

// Height is dropped so the push stays level; a source straight above or below gives the zero
// vector, which PlayHitReaction turns away.
FVector SkarvelHitReaction::Richtung(const FVector& Figure, const FVector& Source)
{
	FVector Away = Figure - Source;
	Away.Z = 0;
	return Away.GetSafeNormal(1e-8);
}

double SkarvelHitReaction::Weg(double Age, double Distance)
{
	if (!std::isfinite(Age) || Age < 0 || !(Distance > 0)) return 0;
	// The square lets the offset fade quickly at first and gently at the end: halfway through
	// Dauer a push of 16 is down to 4.
	const double K = FMath::Clamp(1.0 - Age / Dauer, 0.0, 1.0);
	return Distance * K * K;
}

bool SkarvelHitReaction::Laeuft(double Age)
{
	return std::isfinite(Age) && Age >= 0 && Age < Dauer;
}

void ASkarvelEntityActor::PlayHitReaction(const FVector& Source, double Damage)
{
	const double Distance = SkarvelHitReaction::Weite(Damage);
	if (Distance == 0 || !GetWorld()) return;
	const FVector Direction = SkarvelHitReaction::Richtung(GetActorLocation(), Source);
	if (Direction.IsNearlyZero(1e-4)) return;
	// A hit during a running one finds the model already offset. Saving that as rest would shift
	// the model for good, so the first rest stays until ClearHitReaction.
	if (!bRestSaved)
	{
		BodyRest = RelativeOf(Body);
		WeaponRest = RelativeOf(Weapon);
		OffhandRest = RelativeOf(Offhand);
		bRestSaved = true;
	}
	HitStrength = Distance;
	HitDirection = Direction;
	HitStartTime = WorldTime();
	bHitRunning = true;
}

bool ASkarvelEntityActor::IsPlayingHitReaction() const
{
	// Turns false once Dauer has passed, even if no tick has yet put the parts back.
	return GetWorld() && bHitRunning && SkarvelHitReaction::Laeuft(WorldTime() - HitStartTime);
}

void ASkarvelEntityActor::ClearHitReaction()
{
	HitStartTime = 0;
	HitStrength = 0;
	HitDirection = FVector::ZeroVector;
	bRestSaved = false;
	bHitRunning = false;
}

void ASkarvelEntityActor::TickHitReaction()
{
	if (!bHitRunning || !bRestSaved) return;
	const double Age = WorldTime() - HitStartTime;
	if (!SkarvelHitReaction::Laeuft(Age))
	{
		// The exact rest goes back before ClearHitReaction drops it, so no remainder adds up over
		// several hits.
		Place(Body, BodyRest);
		Place(Weapon, WeaponRest);
		Place(Offhand, OffhandRest);
		ClearHitReaction();
		return;
	}
	const FVector Offset = HitDirection * SkarvelHitReaction::Weg(Age, HitStrength);
	Place(Body, BodyRest + Offset);
	Place(Weapon, WeaponRest + Offset);
	Place(Offhand, OffhandRest + Offset);
}
