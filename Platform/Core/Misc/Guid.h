#pragma once
// Stand-in for the engine's GUID: 128 random bits from the OS's random source
// (a version-4 UUID). Only the text forms the game writes are offered.

#include "Core/String.h"

enum class EGuidFormats : uint8
{
	// 32 upper-case hexadecimal digits.
	Digits,
	// 32 lower-case hexadecimal digits.
	DigitsLower,
};

struct FGuid
{
	uint32 A = 0;
	uint32 B = 0;
	uint32 C = 0;
	uint32 D = 0;

	FGuid() = default;
	FGuid(uint32 InA, uint32 InB, uint32 InC, uint32 InD) : A(InA), B(InB), C(InC), D(InD) {}

	// Never the invalid all-zero GUID.
	static FGuid NewGuid();
	bool IsValid() const { return (A | B | C | D) != 0; }
	FString ToString(EGuidFormats Format = EGuidFormats::Digits) const;

	friend bool operator==(const FGuid& X, const FGuid& Y) { return X.A == Y.A && X.B == Y.B && X.C == Y.C && X.D == Y.D; }
};
