#include "Core/Math/RandomStream.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// The stream's rule written out independently: advance, then the top 23 bits
// as the mantissa of a float in [1, 2), minus 1.
struct FReferenceStream
{
	uint32 Seed;

	float Next()
	{
		Seed = uint32(uint64(Seed) * 196314165ull + 907633515ull);
		const uint32 Bits = 0x3F800000u | (Seed >> 9);
		float Value;
		std::memcpy(&Value, &Bits, sizeof(Value));
		return Value - 1.0f;
	}
};
}

TEST(MathRandomStream, DrawsFollowTheSeedUpdateBitForBit)
{
	const int32 Seeds[] = {0, 1, 1234, -1, int32(0x80000000u), int32((7u * 19349663u) ^ (3u * 73856093u) ^ 83492791u)};
	for (const int32 Seed : Seeds)
	{
		FRandomStream Stream(Seed);
		FReferenceStream Reference{uint32(Seed)};
		for (int32 Draw = 0; Draw < 100; ++Draw)
		{
			const float Expected = Reference.Next();
			const float Got = Draw % 2 ? Stream.FRand() : Stream.GetFraction();
			ASSERT_EQ(Got, Expected) << "seed " << Seed << " draw " << Draw;
			ASSERT_GE(Got, 0.0f);
			ASSERT_LT(Got, 1.0f);
		}
		EXPECT_EQ(uint32(Stream.GetCurrentSeed()), Reference.Seed);
	}
}

TEST(MathRandomStream, KnownFirstValues)
{
	FRandomStream Stream(0);
	EXPECT_EQ(Stream.GetFraction(), 1772721.0f / 8388608.0f);
	EXPECT_EQ(uint32(Stream.GetCurrentSeed()), 907633515u);

	// A seed whose successor is 0xFFFFFFFF (0x2356AE1D is the multiplier's
	// inverse modulo 2^32) gives the largest fraction, still below 1.
	FRandomStream Top(int32(uint32((0xFFFFFFFFull - 907633515ull) * 0x2356AE1Dull)));
	EXPECT_EQ(Top.GetFraction(), 1.0f - 1.0f / 8388608.0f);
	EXPECT_EQ(uint32(Top.GetCurrentSeed()), 0xFFFFFFFFu);
}

TEST(MathRandomStream, InitializeRestartsTheSequence)
{
	FRandomStream Stream(42);
	const float First = Stream.GetFraction();
	Stream.GetFraction();
	Stream.Initialize(42);
	EXPECT_EQ(Stream.GetFraction(), First);
}
