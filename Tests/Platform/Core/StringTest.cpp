/*
 * Pins down how FString formats, compares, searches, slices, converts and parses, and how the
 * containers treat it as a key. One rule runs through the file: comparison ignores case unless
 * ESearchCase::CaseSensitive is asked for, and hashing, map lookup and set membership have to
 * agree with that. Lengths and positions count UTF-16 units, while most expectations that leave
 * FString do so as UTF-8 through ToUtf8. The tests share no state, so they can run in any order.
 */
#include "Core/String.h"
#include "Core/Array.h"
#include "Core/Map.h"

#include "ExactText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(String, PrintfMatchesCInTheCLocale)
{
	struct FCase
	{
		FString Got;
		const char* Expected;
	};
	// Ties round to even, so 42.5 gives 42 and 43.5 gives 44, while 0.05 gives 0.1 because its
	// nearest double lies just above the tie. A negative value rounded to zero keeps its sign.
	// Widths and precisions of %s count UTF-16 units, not UTF-8 bytes: Ü takes one place of three.
	// The last row goes beyond C, where a double passed to %d is undefined: here it is truncated.
	const FCase Cases[] = {
		{FString::Printf(TEXT("%.0f"), 42.5), "42"},
		{FString::Printf(TEXT("%.0f"), 43.5), "44"},
		{FString::Printf(TEXT("%g"), 1e6), "1e+06"},
		{FString::Printf(TEXT("%g"), 0.0001), "0.0001"},
		{FString::Printf(TEXT("%g"), 123456.0), "123456"},
		{FString::Printf(TEXT("%.1f"), 0.05), "0.1"},
		{FString::Printf(TEXT("%.1f"), -0.04), "-0.0"},
		{FString::Printf(TEXT("%d von %d"), 3, 120), "3 von 120"},
		{FString::Printf(TEXT("%5.1f|%-4d|%04d"), 3.14159, 7, 42), "  3.1|7   |0042"},
		{FString::Printf(TEXT("%s=%s"), FString(TEXT("Menü")), TEXT("ä")), "Menü=ä"},
		{FString::Printf(TEXT("%lld %u %x"), int64(-5), 7u, 255), "-5 7 ff"},
		{FString::Printf(TEXT("%x"), -1), "ffffffff"},
		{FString::Printf(TEXT("100 %%")), "100 %"},
		{FString::Printf(TEXT("%f"), std::numeric_limits<double>::infinity()), "inf"},
		{FString::Printf(TEXT("%-6s|%3s"), TEXT("ab"), TEXT("Ü")), "ab    |  Ü"},
		{FString::Printf(TEXT("%.2s"), TEXT("Äbc")), "Äb"},
		{FString::Printf(TEXT("%c"), TCHAR(u'ß')), "ß"},
		{FString::Printf(TEXT("%d"), 3.9), "3"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Got.ToUtf8(), Case.Expected);
	}
}

TEST(String, CaseFoldingCoversLatinOneAndExtendedA)
{
	EXPECT_TRUE(FString(TEXT("MENÜ")).Equals(TEXT("Menü"), ESearchCase::IgnoreCase));
	EXPECT_FALSE(FString(TEXT("MENÜ")).Equals(TEXT("Menü"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(FString(TEXT("MENÜ")) == FString(TEXT("menü"))); // == ignores case, as the engine's does
	// Upper-casing maps unit to unit, so ß stays as it is instead of growing to SS. Left(0) adds
	// only an empty text in front.
	EXPECT_TEXT_EQ(FString(TEXT("ŁÓDŹ straße")).ToUpper(), FString(TEXT("ŁÓDŹ STRASSE")).Left(0) + TEXT("ŁÓDŹ STRAßE"));
	EXPECT_TRUE(FString(TEXT("ŁÓDŹ")).ToLower().Equals(TEXT("łódź"), ESearchCase::CaseSensitive));
	// The two forms lie in different blocks, Ÿ at U+0178 in Extended-A and ÿ at U+00FF in Latin-1,
	// so a fixed offset within one block would miss this pair.
	EXPECT_TRUE(FString(TEXT("Ÿ")).ToLower().Equals(TEXT("ÿ"), ESearchCase::CaseSensitive));
	// Texts that are equal under == must hash alike, or a hashed lookup would miss a key spelled
	// in another case.
	EXPECT_EQ(GetTypeHash(FString(TEXT("ÄRGER"))), GetTypeHash(FString(TEXT("ärger"))));
	// Folding decides the order: a comes before b, but the unit 'a' (0x61) is greater than 'B'
	// (0x42).
	EXPECT_LT(FString(TEXT("apfel")).Compare(TEXT("Birne"), ESearchCase::IgnoreCase), 0);
	EXPECT_GT(FString(TEXT("apfel")).Compare(TEXT("Birne"), ESearchCase::CaseSensitive), 0);
}

TEST(String, SearchingAndSlicing)
{
	const FString Text(TEXT("Velmora.Net.ConnectionQuality"));
	EXPECT_EQ(Text.Find(TEXT("net")), 8); // the default ignores case
	EXPECT_EQ(Text.Find(TEXT("net"), ESearchCase::CaseSensitive), INDEX_NONE);
	// Searching from the end still returns an index counted from the start: the dots are at 7 and
	// 11.
	EXPECT_EQ(Text.Find(TEXT("."), ESearchCase::IgnoreCase, ESearchDir::FromEnd), 11);
	EXPECT_TRUE(Text.StartsWith(TEXT("velmora"))); // the default ignores case
	EXPECT_FALSE(Text.StartsWith(TEXT("velmora"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Text.EndsWith(TEXT("QUALITY"))); // the default ignores case
	EXPECT_TEXT_EQ(Text.Left(7), FString(TEXT("Velmora")));
	EXPECT_TEXT_EQ(Text.Mid(8, 3), FString(TEXT("Net")));
	EXPECT_TEXT_EQ(Text.Right(7), FString(TEXT("Quality")));
	// Counts and positions out of range are clamped, so a negative length or a start past the end
	// yields the empty text.
	EXPECT_TEXT_EQ(Text.Left(-3), FString());
	EXPECT_TEXT_EQ(Text.Mid(100), FString());
	EXPECT_TEXT_EQ(Text.LeftChop(7), FString(TEXT("Velmora.Net.Connection")));
	EXPECT_TEXT_EQ(FString(TEXT(" \t alice \n")).TrimStartAndEnd(), FString(TEXT("alice")));

	FString Left, Right;
	// The split happens at the last dot, index 11, and the separator goes to neither half.
	EXPECT_TRUE(Text.Split(TEXT("."), &Left, &Right, ESearchCase::IgnoreCase, ESearchDir::FromEnd));
	EXPECT_TEXT_EQ(Left, FString(TEXT("Velmora.Net")));
	EXPECT_TEXT_EQ(Right, FString(TEXT("ConnectionQuality")));

	TArray<FString> Parts;
	// The flag drops empty pieces: "a,,b," holds a, an empty piece, b and a trailing empty piece,
	// so 2 or 4. The second call gets the array the first one filled and still returns 4.
	EXPECT_EQ(FString(TEXT("a,,b,")).ParseIntoArray(Parts, TEXT(","), true), 2);
	EXPECT_EQ(FString(TEXT("a,,b,")).ParseIntoArray(Parts, TEXT(","), false), 4);
	EXPECT_TEXT_EQ(FString(TEXT("aXbxc")).Replace(TEXT("x"), TEXT("-")), FString(TEXT("a-b-c")));
	EXPECT_TEXT_EQ(FString(TEXT("aXbxc")).Replace(TEXT("x"), TEXT("-"), ESearchCase::CaseSensitive), FString(TEXT("aXb-c")));
}

// A literal is compared in place; every answer must be the one its FString gives.
TEST(String, LiteralComparesAnswerAsTheirTexts)
{
	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* Literal;
	};
	// The pairs cover equal texts, a prefix in both directions, letters beyond ASCII, empty texts
	// on either side and a difference in the last unit only.
	const FCase Cases[] = {{TEXT("chest"), TEXT("chest")}, {TEXT("Chest"), TEXT("cHEST")}, {TEXT("chest"), TEXT("chests")},
		{TEXT("chests"), TEXT("chest")}, {TEXT("MENÜ"), TEXT("menü")}, {TEXT("Łódź"), TEXT("łÓDŹ")}, {TEXT(""), TEXT("")},
		{TEXT("a"), TEXT("")}, {TEXT(""), TEXT("a")}, {TEXT("abc"), TEXT("abd")}};
	for (const FCase& Case : Cases)
	{
		const FString Text(Case.Text);
		const FString Literal(Case.Literal);
		SCOPED_TRACE(Text.ToUtf8() + " / " + Literal.ToUtf8());
		for (const ESearchCase Search : {ESearchCase::CaseSensitive, ESearchCase::IgnoreCase})
		{
			// Each line sets the overload taking a raw literal against the one taking an FString;
			// the test asks only that they agree, not what the answer is.
			EXPECT_EQ(Text.Equals(Case.Literal, Search), Text.Equals(Literal, Search));
			EXPECT_EQ(Text.StartsWith(Case.Literal, Search), Text.StartsWith(Literal, Search));
			EXPECT_EQ(Text.EndsWith(Case.Literal, Search), Text.EndsWith(Literal, Search));
		}
		EXPECT_EQ(Text == Case.Literal, Text == Literal);
	}
	// A null literal reads as the empty text.
	const TCHAR* const None = nullptr;
	EXPECT_TRUE(FString().Equals(None));
	EXPECT_FALSE(FString(TEXT("a")) == None);
	EXPECT_TRUE(FString(TEXT("a")).StartsWith(None));
	// Ignoring case orders by the folded units, not by the units themselves.
	EXPECT_EQ(FString(TEXT("a")).Compare(TEXT("B"), ESearchCase::IgnoreCase), -1);
	EXPECT_EQ(FString(TEXT("a")).Compare(TEXT("B"), ESearchCase::CaseSensitive), 1);
	// Ä and ä fold to the same unit, so the second one decides, and b is greater than a.
	EXPECT_EQ(FString(TEXT("Äb")).Compare(TEXT("äa"), ESearchCase::IgnoreCase), 1);
}

TEST(String, Utf8EdgesRefuseInvalidInputAndRepairLoneSurrogates)
{
	// A failed conversion must leave the target alone, so it starts with a text that can be
	// recognised afterwards.
	FString Out(TEXT("unchanged"));
	// C3 opens a two-byte sequence, but 28 is not a continuation byte.
	EXPECT_FALSE(FString::FromUtf8("\xC3\x28", Out));
	EXPECT_FALSE(FString::FromUtf8("\xED\xA0\x80", Out)); // encoded surrogate
	EXPECT_FALSE(FString::FromUtf8("\xC0\xAF", Out));     // overlong
	// This decodes to U+110000, one past the last Unicode code point.
	EXPECT_FALSE(FString::FromUtf8("\xF4\x90\x80\x80", Out));
	EXPECT_TRUE(Out.Equals(TEXT("unchanged")));

	EXPECT_TRUE(FString::FromUtf8("G\xC3\xA4ste \xF0\x9F\x98\x80", Out));
	EXPECT_EQ(Out.Len(), 8); // the emoji is two UTF-16 units
	EXPECT_EQ(Out.ToUtf8(), "G\xC3\xA4ste \xF0\x9F\x98\x80");

	const TCHAR Lone[] = {u'a', TCHAR(0xD800), u'b', 0};
	// A surrogate without its partner becomes U+FFFD, EF BF BD in UTF-8. The literal is in two
	// pieces because a hex escape takes in every hex digit after it, and b is one.
	EXPECT_EQ(FString(Lone).ToUtf8(),
		"a\xEF\xBF\xBD"
		"b");
}

TEST(String, NumbersReadAndWrite)
{
	// A sign and one decimal point are accepted; an exponent, a second point or an empty text is
	// not.
	EXPECT_TRUE(FString(TEXT("-12.5")).IsNumeric());
	EXPECT_FALSE(FString(TEXT("1.2.3")).IsNumeric());
	EXPECT_FALSE(FString(TEXT("")).IsNumeric());
	EXPECT_FALSE(FString(TEXT("1e5")).IsNumeric());
	// Atoi and Atod skip leading blanks and stop at the first character that does not fit. Without
	// any digits the result is 0, and a value too large is held at INT32_MAX.
	EXPECT_EQ(FCString::Atoi(TEXT(" 42\n")), 42);
	EXPECT_EQ(FCString::Atoi(TEXT("abc")), 0);
	EXPECT_EQ(FCString::Atoi(TEXT("99999999999")), INT32_MAX);
	EXPECT_DOUBLE_EQ(FCString::Atod(TEXT("2.5x")), 2.5);
	// A whole number keeps one decimal, so the text still reads as a float.
	EXPECT_TEXT_EQ(FString::SanitizeFloat(2.0), FString(TEXT("2.0")));
	EXPECT_TEXT_EQ(FString::SanitizeFloat(0.1), FString(TEXT("0.1")));
	int32 Parsed = 0;
	// Unlike Atoi, this parser needs the whole text to be a number, and its return value tells
	// failure from a real 0.
	EXPECT_FALSE(LexTryParseString(Parsed, TEXT("12a")));
	EXPECT_TRUE(LexTryParseString(Parsed, TEXT("-7")));
	EXPECT_EQ(Parsed, -7);
}

TEST(Containers, MapFindsKeysIgnoringCaseAndKeepsInsertionOrder)
{
	TMap<FString, int32> Map;
	Map.Add(TEXT("Key"), 1);
	Map.Add(TEXT("zeta"), 2);
	Map.Add(TEXT("alpha"), 3);
	ASSERT_NE(Map.Find(TEXT("KEY")), nullptr);
	EXPECT_EQ(*Map.Find(TEXT("KEY")), 1);
	// Adding a key that differs only in case replaces the value but keeps the first spelling and
	// its place, hence "Key=10" at the front of the joined text.
	Map.Add(TEXT("KEY"), 10);
	EXPECT_EQ(Map.Num(), 3);

	TArray<FString> Order;
	for (const auto& Pair : Map) Order.Add(Pair.Key + FString::Printf(TEXT("=%d"), Pair.Value));
	EXPECT_EQ(FString::Join(Order, TEXT(",")).ToUtf8(), "Key=10,zeta=2,alpha=3");

	EXPECT_EQ(Map.Remove(TEXT("ZETA")), 1);
	EXPECT_EQ(Map.FindRef(TEXT("alpha")), 3);
	// FindRef answers a missing key with the default value, so a stored 0 and a missing key look
	// alike; Find tells them apart.
	EXPECT_EQ(Map.FindRef(TEXT("missing")), 0);

	TSet<FString> Set{TEXT("Menü"), TEXT("MENÜ"), TEXT("b")};
	EXPECT_EQ(Set.Num(), 2);
	EXPECT_TRUE(Set.Contains(TEXT("menü")));
}

TEST(String, PathJoinPutsExactlyOneSlash)
{
	EXPECT_TEXT_EQ(FString(TEXT("/a")) / TEXT("b"), FString(TEXT("/a/b")));
	EXPECT_TEXT_EQ(FString(TEXT("/a/")) / TEXT("/b"), FString(TEXT("/a/b")));
	// An empty left side adds no slash, which would turn a relative path into an absolute one.
	EXPECT_TEXT_EQ(FString(TEXT("")) / TEXT("b"), FString(TEXT("b")));
}
