#pragma once
// The knock-back of a hit: how far a figure is pushed, in which direction,
// and how the push fades within its short duration. Pure rules, so the
// entity actor and its check share them.

#include "Core/Math/Vector.h"

namespace SkarvelHitReaction
{
// Seconds from the hit until the figure stands at rest again.
inline constexpr double Dauer = 0.22;

// Centimetres: 0 for a damage that is no finite number above 0.
double Weite(double Damage);
// From the source toward the figure, horizontal, unit length; zero when
// the two stand on one vertical.
FVector Richtung(const FVector& Figure, const FVector& Source);
// The push at that age: the full distance at the hit, falling to 0 at Dauer.
double Weg(double Age, double Distance);
bool Laeuft(double Age);
} // namespace SkarvelHitReaction
