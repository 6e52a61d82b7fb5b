/*
 * Converts colors between 8-bit sRGB and linear floats, and parses hex text. Decoding reads a
 * table built once on first use; encoding computes the curve and rounds. Alpha is only scaled,
 * never sent through the curve.
 */
#include "Core/Math/Color.h"

#include "Core/Math/MathUtility.h"

#include <array>

namespace
{
// The sRGB transfer function of IEC 61966-2-1, one entry per 8-bit value.
const std::array<float, 256>& SrgbToLinearTable()
{
	static const std::array<float, 256> Table = [] {
		std::array<float, 256> Values{};
		for (int32 Index = 0; Index < 256; ++Index)
		{
			const double C = Index / 255.0;
			Values[size_t(Index)] = float(C <= 0.04045 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4));
		}
		return Values;
	}();
	return Table;
}

double LinearToSrgb(double C)
{
	return C <= 0.0031308 ? C * 12.92 : 1.055 * std::pow(C, 1.0 / 2.4) - 0.055;
}

uint8 QuantizeUnit(double C)
{
	// Clamps first, then rounds to the nearest step: 0.5 gives 127.5, and adding 0.5 before the
	// floor gives 128.
	return uint8(FMath::SaturateToInt32(std::floor(FMath::Clamp(C, 0.0, 1.0) * 255.0 + 0.5)));
}

int32 HexDigitValue(TCHAR C)
{
	if (C >= u'0' && C <= u'9') return C - u'0';
	if (C >= u'a' && C <= u'f') return C - u'a' + 10;
	if (C >= u'A' && C <= u'F') return C - u'A' + 10;
	return -1;
}
}

FLinearColor::FLinearColor(const FColor& Color)
	: R(SrgbToLinearTable()[Color.R]), G(SrgbToLinearTable()[Color.G]), B(SrgbToLinearTable()[Color.B]), A(Color.A / 255.0f)
{
}

bool FLinearColor::Equals(const FLinearColor& C, float Tolerance) const
{
	return FMath::Abs(R - C.R) <= Tolerance && FMath::Abs(G - C.G) <= Tolerance && FMath::Abs(B - C.B) <= Tolerance
		&& FMath::Abs(A - C.A) <= Tolerance;
}

FColor FLinearColor::ToFColor(bool bSRGB) const
{
	const auto Channel = [bSRGB](float C) { return QuantizeUnit(bSRGB ? LinearToSrgb(C) : C); };
	return FColor(Channel(R), Channel(G), Channel(B), QuantizeUnit(A));
}

// Reads RRGGBB or RRGGBBAA with an optional "#"; "#FF8000" gives 255, 128, 0 and alpha 255. Wrong
// lengths or digits give all zeros, which callers cannot tell from a valid "00000000".
FColor FColor::FromHex(const FString& Hex)
{
	const int32 Start = Hex.StartsWith(TEXT("#"), ESearchCase::CaseSensitive) ? 1 : 0;
	const int32 Digits = Hex.Len() - Start;
	if (Digits != 6 && Digits != 8) return FColor(0, 0, 0, 0);
	// Alpha starts opaque, and only the eight-digit form overwrites it.
	uint8 Bytes[4] = {0, 0, 0, 255};
	for (int32 Index = 0; Index < Digits; Index += 2)
	{
		const int32 High = HexDigitValue(Hex[Start + Index]);
		const int32 Low = HexDigitValue(Hex[Start + Index + 1]);
		if (High < 0 || Low < 0) return FColor(0, 0, 0, 0);
		Bytes[Index / 2] = uint8(High * 16 + Low);
	}
	return FColor(Bytes[0], Bytes[1], Bytes[2], Bytes[3]);
}
