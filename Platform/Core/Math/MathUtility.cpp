#include "Core/Math/MathUtility.h"

#include "Core/Math/Box.h"
#include "Core/Math/Rotator.h"
#include "Core/Math/Vector.h"
#include "Core/Math/Vector2D.h"

#include <array>

FVector FMath::VInterpTo(const FVector& Current, const FVector& Target, double DeltaTime, double Speed)
{
	if (Speed <= 0) return Target;
	const FVector Dist = Target - Current;
	if (Dist.SizeSquared() < UE_KINDA_SMALL_NUMBER) return Target;
	return Current + Dist * Clamp(DeltaTime * Speed, 0.0, 1.0);
}

FRotator FMath::RInterpTo(const FRotator& Current, const FRotator& Target, double DeltaTime, double Speed)
{
	// Most calls are already there: the turn below would come to the same.
	if (Current == Target) return Target.GetNormalized();
	const FRotator Delta = (Target - Current).GetNormalized();
	if (Speed <= 0 || Delta.IsNearlyZero(UE_KINDA_SMALL_NUMBER)) return Target.GetNormalized();
	return (Current + Delta * Clamp(DeltaTime * Speed, 0.0, 1.0)).GetNormalized();
}

// Gradient noise after Perlin's improved noise (2002): a permutation hashes
// each lattice corner to one of the four diagonal gradients (±1, ±1), the
// corner contributions are blended with the quintic fade 6t^5 - 15t^4 + 10t^3.
// With diagonal gradients the result stays within [-1, 1]. The permutation is
// a Fisher-Yates shuffle of 0..255 driven by the random stream's LCG from a
// fixed seed, so it is fixed for all time.
namespace
{
constexpr std::array<uint8, 256> MakeNoisePermutation()
{
	std::array<uint8, 256> Table{};
	for (int32 Index = 0; Index < 256; ++Index) Table[size_t(Index)] = uint8(Index);
	uint32 State = 0x2545F491u;
	for (uint32 Index = 255; Index > 0; --Index)
	{
		State = State * 196314165u + 907633515u;
		const uint32 Other = uint32((uint64(State) * (Index + 1)) >> 32);
		const uint8 Kept = Table[Index];
		Table[Index] = Table[Other];
		Table[Other] = Kept;
	}
	return Table;
}

constexpr std::array<uint8, 256> NoisePermutation = MakeNoisePermutation();

// The lattice coordinate modulo 256, for any finite floor value.
uint32 LatticeIndex(double Floor)
{
	return uint32(int32(std::fmod(Floor, 256.0)) + 256) & 255u;
}

double Fade(double T)
{
	return T * T * T * (T * (T * 6.0 - 15.0) + 10.0);
}

double CornerGradient(uint32 LatticeX, uint32 LatticeY, double Dx, double Dy)
{
	const uint32 Hash = NoisePermutation[(NoisePermutation[LatticeX & 255u] + LatticeY) & 255u];
	return ((Hash & 1u) ? -Dx : Dx) + ((Hash & 2u) ? -Dy : Dy);
}
}

float FMath::PerlinNoise2D(const FVector2D& Location)
{
	if (!std::isfinite(Location.X) || !std::isfinite(Location.Y)) return 0.0f;
	const double FloorX = std::floor(Location.X);
	const double FloorY = std::floor(Location.Y);
	const uint32 X0 = LatticeIndex(FloorX);
	const uint32 Y0 = LatticeIndex(FloorY);
	const uint32 X1 = (X0 + 1) & 255u;
	const uint32 Y1 = (Y0 + 1) & 255u;
	const double Dx = Location.X - FloorX;
	const double Dy = Location.Y - FloorY;
	const double U = Fade(Dx);
	const double V = Fade(Dy);
	const double Bottom = Lerp(CornerGradient(X0, Y0, Dx, Dy), CornerGradient(X1, Y0, Dx - 1, Dy), U);
	const double Top = Lerp(CornerGradient(X0, Y1, Dx, Dy - 1), CornerGradient(X1, Y1, Dx - 1, Dy - 1), U);
	return float(Lerp(Bottom, Top, V));
}

namespace
{
double Axis(const FVector& V, int32 Index)
{
	return Index == 0 ? V.X : (Index == 1 ? V.Y : V.Z);
}

constexpr double BoxSideThreshold = 0.1;
}

bool FMath::LineBoxIntersection(const FBox& Box, const FVector& Start, const FVector& End, const FVector& StartToEnd)
{
	if (!Box.IsValid() || Start.ContainsNaN() || End.ContainsNaN()) return false;
	bool bStartInside = true;
	double EntryTime = 0;
	for (int32 Index = 0; Index < 3; ++Index)
	{
		const double S = Axis(Start, Index);
		const double E = Axis(End, Index);
		const double Low = Axis(Box.Min, Index);
		const double High = Axis(Box.Max, Index);
		if (S >= Low && S <= High) continue;
		bStartInside = false;
		if ((S < Low && E < Low) || (S > High && E > High)) return false;
		const double Side = S < Low ? Low : High;
		EntryTime = Max(EntryTime, (Side - S) / Axis(StartToEnd, Index));
	}
	if (bStartInside) return true;
	if (!(EntryTime >= 0 && EntryTime <= 1)) return false;
	const FVector Hit = Start + StartToEnd * EntryTime;
	for (int32 Index = 0; Index < 3; ++Index)
	{
		const double H = Axis(Hit, Index);
		if (!(H > Axis(Box.Min, Index) - BoxSideThreshold && H < Axis(Box.Max, Index) + BoxSideThreshold)) return false;
	}
	return true;
}

bool FMath::LineBoxIntersection(const FBox& Box, const FVector& Start, const FVector& End)
{
	return LineBoxIntersection(Box, Start, End, End - Start);
}
