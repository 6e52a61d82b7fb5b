/*
 * Checks how eight-bit colours are read from hex text, laid out in memory and converted to and
 * from linear floats. The parser feeds the conversion checks as well, so a text it refuses reaches
 * them as a fully transparent colour. The tests share no state and can run in any order.
 */
#include "Core/Math/Color.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(MathColor, FromHexReadsSixOrEightDigitsWithOrWithoutHash)
{
	struct FCase
	{
		const TCHAR* Text;
		FColor Expected;
	};
	// A refused text yields four zero bytes. Alpha 0 sets that apart from six-digit input, which
	// gets alpha 255.
	const FColor Unreadable(0, 0, 0, 0);
	const FCase Cases[] = {
		{TEXT("#ff5500"), FColor(255, 85, 0, 255)},
		{TEXT("FF5500"), FColor(255, 85, 0, 255)},
		{TEXT("#80d6ef"), FColor(128, 214, 239, 255)},
		{TEXT("#FF0000"), FColor(255, 0, 0, 255)},
		{TEXT("11223344"), FColor(0x11, 0x22, 0x33, 0x44)},
		{TEXT("#aBcDeF80"), FColor(0xAB, 0xCD, 0xEF, 0x80)},
		{TEXT(""), Unreadable},
		{TEXT("#"), Unreadable},
		{TEXT("ff550"), Unreadable},
		{TEXT("#ff55001"), Unreadable},
		{TEXT("#fff"), Unreadable},
		{TEXT("gg0000"), Unreadable},
		{TEXT(" ff5500"), Unreadable},
		{TEXT("ff5500 "), Unreadable},
		{TEXT("##ff5500"), Unreadable},
		{TEXT("+f5500"), Unreadable},
		{TEXT("ff５500"), Unreadable},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FColor::FromHex(Case.Text), Case.Expected) << FString(Case.Text);
	}
}

TEST(MathColor, BytesAreBlueGreenRedAlphaInMemory)
{
	// The copy below takes exactly four bytes, so padding or wider channels would make the byte
	// order checks meaningless.
	static_assert(sizeof(FColor) == 4);
	const FColor Color(1, 2, 3, 4);
	uint8 Bytes[4];
	std::memcpy(Bytes, &Color, sizeof(Bytes));
	EXPECT_EQ(Bytes[0], 3);
	EXPECT_EQ(Bytes[1], 2);
	EXPECT_EQ(Bytes[2], 1);
	EXPECT_EQ(Bytes[3], 4);
}

TEST(MathColor, SrgbToLinearUsesTheStandardTransferFunction)
{
	struct FCase
	{
		uint8 Byte;
		float Linear;
	};
	// Reference values of the IEC 61966-2-1 curve; 10 lies on its linear segment.
	const FCase Cases[] = {
		{0, 0.0f},
		{10, 0.00303527f},
		{11, 0.00334654f},
		{85, 0.0908417f},
		{128, 0.2158605f},
		{188, 0.5028865f},
		{255, 1.0f},
	};
	for (const FCase& Case : Cases)
	{
		const FLinearColor Linear(FColor(Case.Byte, Case.Byte, Case.Byte, Case.Byte));
		EXPECT_NEAR(Linear.R, Case.Linear, 1e-7f) << int32(Case.Byte);
		EXPECT_EQ(Linear.G, Linear.R);
		EXPECT_EQ(Linear.B, Linear.R);
		// For 128 this is about 0.502, against 0.216 in the colour channels.
		EXPECT_EQ(Linear.A, Case.Byte / 255.0f) << "alpha stays linear";
	}
	const FLinearColor Fire = FColor::FromHex(TEXT("ff5500"));
	EXPECT_TRUE(Fire.Equals(FLinearColor(1.0f, 0.0908417f, 0.0f, 1.0f), 1e-6f));
	EXPECT_EQ(FLinearColor(FColor::FromHex(TEXT("nope"))), FLinearColor::Transparent);
}

TEST(MathColor, LinearBackToEightBit)
{
	for (int32 Value = 0; Value < 256; ++Value)
	{
		// Red and alpha take each of the 256 values once, so the curve and its inverse must not
		// lose a single step.
		const FColor Color(uint8(Value), uint8(255 - Value), uint8(Value / 2), uint8(Value));
		EXPECT_EQ(FLinearColor(Color).ToFColor(true), Color) << Value;
	}
	// Without the curve, 0.5 * 255 = 127.5 must come out as 128, while 1.5 and -0.2 are clamped to
	// 255 and 0.
	EXPECT_EQ(FLinearColor(0.5f, 1.5f, -0.2f, 0.5f).ToFColor(false), FColor(128, 255, 0, 128));
}
