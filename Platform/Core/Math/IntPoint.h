#pragma once
// Stand-in for the engine's FIntPoint: a pair of 32-bit signed integers
// (grid cells, pixel sizes), usable as a TMap or TSet key. Arithmetic wraps
// around like the engine's on overflow, computed in unsigned types.

#include "Core/CoreTypes.h"

#include <functional>

struct FIntPoint
{
	int32 X = 0;
	int32 Y = 0;

	static const FIntPoint ZeroValue;

	constexpr FIntPoint() = default;
	constexpr FIntPoint(int32 InX, int32 InY) : X(InX), Y(InY) {}

	constexpr FIntPoint operator+(const FIntPoint& P) const
	{
		return {Wrap(uint32(X) + uint32(P.X)), Wrap(uint32(Y) + uint32(P.Y))};
	}
	constexpr FIntPoint operator-(const FIntPoint& P) const
	{
		return {Wrap(uint32(X) - uint32(P.X)), Wrap(uint32(Y) - uint32(P.Y))};
	}
	constexpr FIntPoint operator*(int32 Scale) const
	{
		return {Wrap(uint32(X) * uint32(Scale)), Wrap(uint32(Y) * uint32(Scale))};
	}
	FIntPoint& operator+=(const FIntPoint& P) { return *this = *this + P; }
	FIntPoint& operator-=(const FIntPoint& P) { return *this = *this - P; }
	constexpr bool operator==(const FIntPoint& P) const { return X == P.X && Y == P.Y; }
	constexpr bool operator!=(const FIntPoint& P) const { return !(*this == P); }

private:
	static constexpr int32 Wrap(uint32 Value) { return int32(Value); }
};

inline constexpr FIntPoint FIntPoint::ZeroValue{0, 0};

inline uint32 GetTypeHash(const FIntPoint& P)
{
	// Mixes both halves so that neighbouring cells spread over the buckets.
	uint64 Key = (uint64(uint32(P.X)) << 32) | uint32(P.Y);
	Key ^= Key >> 33;
	Key *= 0xff51afd7ed558ccdull;
	Key ^= Key >> 33;
	return uint32(Key);
}

template <>
struct std::hash<FIntPoint>
{
	size_t operator()(const FIntPoint& P) const { return GetTypeHash(P); }
};
