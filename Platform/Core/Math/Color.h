#pragma once
// Stand-in for the engine's colours: FLinearColor (linear RGBA floats) and FColor
// (8-bit, blue-green-red-alpha in memory as texture uploads expect), converted
// through the standard sRGB transfer function of IEC 61966-2-1.

#include "Core/CoreTypes.h"
#include "Core/String.h"

struct FColor;

struct FLinearColor
{
	float R = 0;
	float G = 0;
	float B = 0;
	float A = 0;

	static const FLinearColor White;
	static const FLinearColor Gray;
	static const FLinearColor Black;
	static const FLinearColor Transparent;
	static const FLinearColor Red;
	static const FLinearColor Green;
	static const FLinearColor Blue;
	static const FLinearColor Yellow;

	constexpr FLinearColor() = default;
	constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.0f) : R(InR), G(InG), B(InB), A(InA) {}
	// Red, green and blue from sRGB to linear; alpha = A / 255.
	FLinearColor(const FColor& Color);

	constexpr FLinearColor operator+(const FLinearColor& C) const { return {R + C.R, G + C.G, B + C.B, A + C.A}; }
	constexpr FLinearColor operator-(const FLinearColor& C) const { return {R - C.R, G - C.G, B - C.B, A - C.A}; }
	constexpr FLinearColor operator*(const FLinearColor& C) const { return {R * C.R, G * C.G, B * C.B, A * C.A}; }
	// Scales all four channels, alpha included.
	constexpr FLinearColor operator*(float Scale) const { return {R * Scale, G * Scale, B * Scale, A * Scale}; }
	constexpr FLinearColor operator/(float Scale) const { return {R / Scale, G / Scale, B / Scale, A / Scale}; }
	friend constexpr FLinearColor operator*(float Scale, const FLinearColor& C) { return C * Scale; }
	FLinearColor& operator+=(const FLinearColor& C) { return *this = *this + C; }
	FLinearColor& operator-=(const FLinearColor& C) { return *this = *this - C; }
	FLinearColor& operator*=(const FLinearColor& C) { return *this = *this * C; }
	FLinearColor& operator*=(float Scale) { return *this = *this * Scale; }
	constexpr bool operator==(const FLinearColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
	constexpr bool operator!=(const FLinearColor& C) const { return !(*this == C); }
	bool Equals(const FLinearColor& C, float Tolerance = 1.e-4f) const;

	// Channels clamped to [0, 1]; with bSRGB red, green and blue go through the
	// inverse transfer function, else they are stored linearly.
	FColor ToFColor(bool bSRGB) const;
};

struct FColor
{
	uint8 B = 0;
	uint8 G = 0;
	uint8 R = 0;
	uint8 A = 0;

	static const FColor White;
	static const FColor Black;
	static const FColor Transparent;
	static const FColor Red;
	static const FColor Green;
	static const FColor Blue;

	constexpr FColor() = default;
	constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255) : B(InB), G(InG), R(InR), A(InA) {}

	constexpr bool operator==(const FColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
	constexpr bool operator!=(const FColor& C) const { return !(*this == C); }

	// "RRGGBB" (opaque) or "RRGGBBAA", either with a leading "#", digits in
	// either case; any other text gives (0, 0, 0, 0).
	static FColor FromHex(const FString& Hex);
};

inline constexpr FLinearColor FLinearColor::White{1, 1, 1, 1};
inline constexpr FLinearColor FLinearColor::Gray{0.5f, 0.5f, 0.5f, 1};
inline constexpr FLinearColor FLinearColor::Black{0, 0, 0, 1};
inline constexpr FLinearColor FLinearColor::Transparent{0, 0, 0, 0};
inline constexpr FLinearColor FLinearColor::Red{1, 0, 0, 1};
inline constexpr FLinearColor FLinearColor::Green{0, 1, 0, 1};
inline constexpr FLinearColor FLinearColor::Blue{0, 0, 1, 1};
inline constexpr FLinearColor FLinearColor::Yellow{1, 1, 0, 1};

inline constexpr FColor FColor::White{255, 255, 255, 255};
inline constexpr FColor FColor::Black{0, 0, 0, 255};
inline constexpr FColor FColor::Transparent{0, 0, 0, 0};
inline constexpr FColor FColor::Red{255, 0, 0, 255};
inline constexpr FColor FColor::Green{0, 255, 0, 255};
inline constexpr FColor FColor::Blue{0, 0, 255, 255};
