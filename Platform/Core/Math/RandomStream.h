#pragma once
// Stand-in for the engine's FRandomStream: a seeded 32-bit linear congruential
// stream. Every draw first advances the seed (Seed * 196314165 + 907633515,
// modulo 2^32) and then reads the top 23 bits of the new seed.

#include "Core/CoreTypes.h"

#include <bit>

class FRandomStream
{
public:
	constexpr FRandomStream() = default;
	constexpr explicit FRandomStream(int32 InSeed) : Seed(uint32(InSeed)) {}

	constexpr void Initialize(int32 InSeed) { Seed = uint32(InSeed); }
	constexpr int32 GetCurrentSeed() const { return int32(Seed); }

	// A float in [0, 1): the seed's top 23 bits as the mantissa of a number in [1, 2), minus 1.
	constexpr float GetFraction()
	{
		MutateSeed();
		return std::bit_cast<float>(0x3F800000u | (Seed >> 9)) - 1.0f;
	}
	constexpr float FRand() { return GetFraction(); }

private:
	uint32 Seed = 0;

	constexpr void MutateSeed() { Seed = Seed * 196314165u + 907633515u; }
};
