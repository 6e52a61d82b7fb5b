// The reader's edges: numbers beyond the double range, nesting, surrogates,
// invalid UTF-8 and the kinds of root a caller asks for.

#include "JsonTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using JsonTest::Condensed;
using JsonTest::ParseUtf8;

namespace
{
// Puts Inner between Depth repeats of Open and of Close: a depth of 2 with brackets around 1 gives
// [[1]]. An Open with two brackets in it nests two levels per repeat.
std::string Nested(int32 Depth, const char* Open, const char* Inner, const char* Close)
{
	std::string Text;
	for (int32 Index = 0; Index < Depth; ++Index) Text += Open;
	Text += Inner;
	for (int32 Index = 0; Index < Depth; ++Index) Text += Close;
	return Text;
}
}

TEST(JsonReader, MagnitudesBeyondTheDoubleRangeReadAsInfinityOrZero)
{
	constexpr double Inf = std::numeric_limits<double>::infinity();
	// Overflow and underflow are valid input and give infinity or zero with the sign kept. A zero
	// stays zero whatever its exponent, so 0e99999 must not become infinity. Values inside the
	// range must equal the C++ literal exactly, without a tolerance.
	const struct
	{
		const char* Text;
		double Expected;
	} Cases[] = {
		{"1e400", Inf},
		{"-1e400", -Inf},
		{"123456789e99999999999999", Inf},
		{"1e-400", 0.0},
		{"-0.000001e-400", -0.0},
		{"0e99999", 0.0},
		{"1.7976931348623157e308", 1.7976931348623157e308},
		{"4.9406564584124654e-324", 4.9406564584124654e-324},
		{"100000000000000000000", 1e20},
		{"12.25", 12.25},
		{"-3.5E+2", -350},
		{"0.30000000000000004", 0.30000000000000004},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Text);
		const TSharedPtr<FJsonValue> Value = ParseUtf8(Case.Text);
		ASSERT_TRUE(Value);
		EXPECT_EQ(Value->AsNumber(), Case.Expected);
		// 0.0 == -0.0 holds, so only the sign bit tells whether -0.000001e-400 was read as -0.0.
		EXPECT_EQ(std::signbit(Value->AsNumber()), std::signbit(Case.Expected));
	}
}

TEST(JsonReader, RefusesNestingDeeperThan512)
{
	EXPECT_TRUE(ParseUtf8(Nested(512, "[", "1", "]")));
	EXPECT_FALSE(ParseUtf8(Nested(513, "[", "1", "]")));
	// Objects and arrays share one depth count: 256 repeats open 512 levels and pass, 257 open 514
	// and are refused.
	EXPECT_TRUE(ParseUtf8(Nested(256, "{\"a\":[", "0", "]}")));
	EXPECT_FALSE(ParseUtf8(Nested(257, "{\"a\":[", "0", "]}")));
	// Without closing brackets this is refused in any case; what matters is that the call returns
	// and does not use up the stack on 200000 levels.
	EXPECT_FALSE(ParseUtf8(std::string(200000, '[')));
}

TEST(JsonReader, EscapesGiveTheirUnitsAndLoneSurrogatesSurvive)
{
	// The same character twice, once as an escaped surrogate pair and once as four UTF-8 bytes.
	// Both must end up as the same two UTF-16 units.
	const TSharedPtr<FJsonValue> Pair = ParseUtf8("\"\\ud83d\\ude00 \xF0\x9F\x98\x80\"");
	ASSERT_TRUE(Pair);
	EXPECT_TRUE(Pair->AsString().Equals(FString(std::u16string(u"\U0001F600 \U0001F600"))));
	const TSharedPtr<FJsonValue> Lone = ParseUtf8("[\"a\\udc00b\"]");
	ASSERT_TRUE(Lone);
	const FString Text = Lone->AsArray()[0]->AsString();
	// a, the lone low surrogate and b: the unit is neither dropped nor replaced.
	ASSERT_EQ(Text.Len(), 3);
	EXPECT_EQ(Text[1], TCHAR(0xDC00));
	// Written back as an escape, so that no unit is lost on the way to UTF-8.
	EXPECT_TRUE(Condensed(Lone).Equals(FString(TEXT("[\"a\\udc00b\"]"))));
	const TSharedPtr<FJsonValue> Escapes = ParseUtf8(R"("\"\\\/\b\f\n\r\t\u00e4")");
	ASSERT_TRUE(Escapes);
	EXPECT_TRUE(Escapes->AsString().Equals(FString(TEXT("\"\\/\b\f\n\r\tä"))));
}

TEST(JsonReader, RefusesInvalidUtf8AtTheByteEdge)
{
	const char* const Cases[] = {
		"\"\xFF\"",
		"\"\xC0\xAF\"",         // overlong '/'
		"\"\xED\xA0\x80\"",     // an encoded surrogate
		"\"\xF4\x90\x80\x80\"", // beyond U+10FFFF
		"\"\xE2\x82\"",         // cut short
		"{\"k\xE4y\":1}",       // Latin-1 in a key
	};
	for (const char* Case : Cases)
	{
		// Bad bytes fail the whole text and are not swapped for a replacement character, in keys
		// as well as in values.
		EXPECT_FALSE(ParseUtf8(Case)) << Case;
	}
	// The counterpart: complete three-byte and two-byte sequences are accepted.
	EXPECT_TRUE(ParseUtf8("\"\xE2\x82\xAC \xC3\xA4\""));
}

TEST(JsonReader, TakesOnlyOneValueOfTheAskedKind)
{
	TSharedPtr<FJsonObject> Object;
	TArray<TSharedPtr<FJsonValue>> Elements;
	TSharedPtr<FJsonValue> Value;
	// The type of the output decides which root is accepted: an array is refused for an object, an
	// object for an array, while an FJsonValue pointer also takes a bare number.
	EXPECT_FALSE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(TEXT("[1]")), Object));
	EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(TEXT(" [1, 2] ")), Elements));
	EXPECT_EQ(Elements.Num(), 2);
	EXPECT_FALSE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(TEXT("{}")), Elements));
	EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(TEXT("42")), Value));
	EXPECT_EQ(Value->AsNumber(), 42);
	for (const TCHAR* Refused : {TEXT(""), TEXT(" "), TEXT("{} {}"), TEXT("{\"a\":1,}"), TEXT("\xFEFF{}"), TEXT("[01]")})
	{
		// Starts as the 42 read above. After a refusal it must still be the same pointer, so a
		// failed read does not clear what the caller had.
		TSharedPtr<FJsonValue> Kept = Value;
		EXPECT_FALSE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Refused), Kept)) << FString(Refused);
		EXPECT_EQ(Kept, Value);
	}
}

TEST(JsonReader, BothEntriesReadTheSameDocument)
{
	const std::string Bytes = "{\"name\":\"Brünhild \xF0\x9F\x98\x80\",\"pos\":[12.25,-3.5],\"ok\":true,\"none\":null,\"n\":1e5}";
	FString Text;
	ASSERT_TRUE(FString::FromUtf8(Bytes, Text));
	const TSharedPtr<FJsonValue> FromBytes = ParseUtf8(Bytes);
	const TSharedPtr<FJsonObject> FromText = JsonTest::ParseObject(Text);
	ASSERT_TRUE(FromBytes && FromText);
	EXPECT_TRUE(Condensed(FromBytes).Equals(Condensed(FromText)));
	// The text comes back unchanged except for 1e5, because numbers are written from their value
	// and not from their source spelling.
	EXPECT_TRUE(Condensed(FromText).Equals(Text.Replace(TEXT("1e5"), TEXT("100000"))));
}

// A view is read where it stands, exactly to its end: no terminator is looked for.
TEST(JsonReader, ReadsAViewOfALargerText)
{
	const FString Text = TEXT("{\"a\":[1,2]} trailing");
	TSharedPtr<FJsonObject> Object;
	// The first 11 characters are exactly the object. The full text has more behind the value and
	// 10 characters lack the closing brace, so both are refused below.
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::CreateFromView(Text.View().substr(0, 11)), Object));
	EXPECT_TRUE(Condensed(Object).Equals(FString(TEXT("{\"a\":[1,2]}")), ESearchCase::CaseSensitive));
	EXPECT_FALSE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::CreateFromView(Text.View()), Object));
	EXPECT_FALSE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::CreateFromView(Text.View().substr(0, 10)), Object));
	TSharedPtr<FJsonValue> Value;
	// A UTF-8 view is measured in bytes: ä takes two, so the array ends after 6 and xyz stays
	// outside.
	const std::string Bytes = "[\"\xC3\xA4\"]xyz";
	ASSERT_TRUE(
		FJsonSerializer::Deserialize(TJsonReaderFactory<UTF8CHAR>::CreateFromView(std::string_view(Bytes).substr(0, 6)), Value));
	EXPECT_TRUE(Value->AsArray()[0]->AsString().Equals(FString(TEXT("ä")), ESearchCase::CaseSensitive));
}

// Entries repeat their keys: every object keeps each key's own spelling, also keys
// alike in length and in their first, middle and last characters.
TEST(JsonReader, RepeatedKeysKeepTheirSpellings)
{
	const TSharedPtr<FJsonValue> Root
		= ParseUtf8("[{\"abxc\":1,\"ayxc\":2,\"Abxc\":3},{\"ayxc\":4,\"abxc\":5},{\"abxc\":6,\"\":7,\"abxc\\u0021\":8}]");
	ASSERT_TRUE(Root);
	EXPECT_TRUE(
		Condensed(Root).Equals(FString(TEXT("[{\"Abxc\":3,\"ayxc\":2},{\"ayxc\":4,\"abxc\":5},{\"abxc\":6,\"\":7,\"abxc!\":8}]")),
			ESearchCase::CaseSensitive));
}
