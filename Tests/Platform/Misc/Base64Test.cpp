/*
 * Checks Base64 in both directions: known pairs, binary data of several lengths, and texts the
 * decoder must refuse. Decoding is strict, so each byte sequence has a single accepted text, and a
 * refusal leaves the output array as it was.
 */
#include "Core/Misc/Base64.h"

#include <gtest/gtest.h>

TEST(MiscBase64, EncodesAndDecodesTheRfcVectors)
{
	struct FCase
	{
		const char* Plain;
		const TCHAR* Encoded;
	};
	const FCase Cases[] = {
		{"", TEXT("")},
		{"f", TEXT("Zg==")},
		{"fo", TEXT("Zm8=")},
		{"foo", TEXT("Zm9v")},
		{"foob", TEXT("Zm9vYg==")},
		{"fooba", TEXT("Zm9vYmE=")},
		{"foobar", TEXT("Zm9vYmFy")},
	};
	for (const FCase& Case : Cases)
	{
		// Upper and lower case letters stand for different values, so ignoring case would hide
		// wrong output.
		EXPECT_TRUE(FBase64::Encode(FString(Case.Plain)).Equals(Case.Encoded, ESearchCase::CaseSensitive));
		TArray<uint8> Bytes;
		ASSERT_TRUE(FBase64::Decode(Case.Encoded, Bytes)) << FString(Case.Encoded);
		EXPECT_EQ(std::string(Bytes.GetData(), Bytes.GetData() + Bytes.Num()), Case.Plain);
	}
}

TEST(MiscBase64, EveryByteValueRoundTrips)
{
	TArray<uint8> All;
	for (int32 Value = 0; Value < 256; ++Value) All.Add(uint8(Value));
	// Lengths 0, 37 and 74 leave remainders 0, 1 and 2 modulo 3, which covers each amount of
	// padding.
	for (int32 Count = 0; Count <= 256; Count += 37)
	{
		const TArray<uint8> Part(All.GetData(), Count);
		const FString Text = FBase64::Encode(Part);
		// Each started group of three bytes takes four characters: 37 bytes give 13 groups and 52
		// characters.
		EXPECT_EQ(Text.Len(), (Count + 2) / 3 * 4);
		TArray<uint8> Back;
		ASSERT_TRUE(FBase64::Decode(Text, Back));
		EXPECT_EQ(Back, Part);
	}
	// These bytes produce both symbols of the standard alphabet, + and /.
	EXPECT_TRUE(FBase64::Encode(TArray<uint8>{0xFB, 0xFF}).Equals(TEXT("+/8="), ESearchCase::CaseSensitive));
}

TEST(MiscBase64, RefusesAnythingButTheCanonicalText)
{
	const TCHAR* Refused[] = {
		TEXT("!!!!"),       // outside the alphabet
		TEXT("Zm9v Yg=="),  // blank
		TEXT("Zm9v\nYg=="), // line break
		TEXT("Zm9vYg"),     // padding missing
		TEXT("Zm9vY"),      // length
		TEXT("Zh=="),       // unused bits set (canonical: "Zg==")
		TEXT("Zm9="),       // unused bits set (canonical: "Zm8=")
		TEXT("Zg=a"),       // data after padding
		TEXT("Z==="),       // too much padding
		TEXT("===="),
		TEXT("Zg==Zm8="), // padding inside
		TEXT("Zm9v-_8="), // URL alphabet
		TEXT("Zm9vYgÄ="), // beyond ASCII
	};
	for (const TCHAR* Text : Refused)
	{
		// Starts filled, so that clearing or partly writing the output would show.
		TArray<uint8> Bytes = {42};
		EXPECT_FALSE(FBase64::Decode(Text, Bytes)) << FString(Text);
		EXPECT_EQ(Bytes, TArray<uint8>{42}) << FString(Text);
	}
}
