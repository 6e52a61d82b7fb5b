// The writer's exact output: the pretty and condensed forms, escapes and numbers.

#include "JsonTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using JsonTest::Condensed;
using JsonTest::ParseUtf8;

namespace
{
// Both exact-form tests serialise this object, so the order of the Set calls is the order of the
// fields in their expected texts. Moving, adding or changing a field here means editing both.
TSharedPtr<FJsonObject> SmallObject()
{
	const TSharedRef<FJsonObject> Inner = MakeShared<FJsonObject>();
	Inner->SetArrayField(TEXT("deep"), {});
	Inner->SetBoolField(TEXT("flag"), false);
	const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	// The quote, backslash, newline and tab must come out escaped, while the slash and ü must come
	// out as they are.
	Object->SetStringField(TEXT("name"), TEXT("Sa\"g\\a\n\t/ü"));
	Object->SetNumberField(TEXT("count"), 17);
	Object->SetNumberField(TEXT("ratio"), 2.5);
	Object->SetNumberField(TEXT("big"), 1e300);
	// JSON has no notation for NaN, so the expected texts show this field as null instead of
	// leaving it out.
	Object->SetNumberField(TEXT("bad"), std::numeric_limits<double>::quiet_NaN());
	Object->SetArrayField(TEXT("list"),
		{MakeShared<FJsonValueNumber>(1), MakeShared<FJsonValueString>(TEXT("x")), MakeShared<FJsonValueBoolean>(true),
			MakeShared<FJsonValueNull>(), MakeShared<FJsonValueObject>(MakeShared<FJsonObject>())});
	Object->SetObjectField(TEXT("inner"), Inner);
	return Object;
}

// Uses the factory's default print policy, which is the indented one. The success check is not
// fatal, so the caller still gets whatever text was written and can show it.
FString Pretty(const TSharedPtr<FJsonObject>& Object)
{
	FString Out;
	EXPECT_TRUE(FJsonSerializer::Serialize(Object, TJsonWriterFactory<>::Create(&Out)));
	return Out;
}
}

TEST(JsonWriter, PrettyFormIsExact)
{
	// One tab per nesting level and one entry per line. Empty containers stay closed on their own
	// line as {} and [], and no line break follows the last brace.
	const FString Expected = TEXT("{\n"
								  "\t\"name\": \"Sa\\\"g\\\\a\\n\\t/ü\",\n"
								  "\t\"count\": 17,\n"
								  "\t\"ratio\": 2.5,\n"
								  "\t\"big\": 1e+300,\n"
								  "\t\"bad\": null,\n"
								  "\t\"list\": [\n"
								  "\t\t1,\n"
								  "\t\t\"x\",\n"
								  "\t\ttrue,\n"
								  "\t\tnull,\n"
								  "\t\t{}\n"
								  "\t],\n"
								  "\t\"inner\": {\n"
								  "\t\t\"deep\": [],\n"
								  "\t\t\"flag\": false\n"
								  "\t}\n"
								  "}");
	EXPECT_TRUE(Pretty(SmallObject()).Equals(Expected, ESearchCase::CaseSensitive)) << Pretty(SmallObject());
	EXPECT_TRUE(Pretty(MakeShared<FJsonObject>()).Equals(TEXT("{}")));
}

TEST(JsonWriter, CondensedFormIsExact)
{
	EXPECT_TRUE(Condensed(SmallObject())
					.Equals(TEXT("{\"name\":\"Sa\\\"g\\\\a\\n\\t/ü\",\"count\":17,\"ratio\":2.5,\"big\":1e+300,\"bad\":null,"
								 "\"list\":[1,\"x\",true,null,{}],\"inner\":{\"deep\":[],\"flag\":false}}"),
						ESearchCase::CaseSensitive));
}

TEST(JsonWriter, EscapesOnlyWhatMustBeEscaped)
{
	const struct
	{
		// UTF-16 units rather than a TCHAR literal, so that an unpaired surrogate can be put
		// together unit by unit.
		std::u16string Text;
		const TCHAR* Written;
	} Cases[] = {
		{u"\x01\x1f\x7f", TEXT("\"\\u0001\\u001f\x7f\"")},
		{u"\b\f\r", TEXT("\"\\b\\f\\r\"")},
		{u"a/b\u2028ß", TEXT("\"a/b\u2028ß\"")},
		{u"\U0001F600", TEXT("\"\U0001F600\"")},
		{std::u16string{char16_t(0xD83D), u'x'}, TEXT("\"\\ud83dx\"")},
		{std::u16string{u'x', char16_t(0xDE00)}, TEXT("\"x\\ude00\"")},
	};
	for (const auto& Case : Cases)
	{
		const FString Written = Condensed(TSharedPtr<FJsonValue>(MakeShared<FJsonValueString>(FString(Case.Text))));
		EXPECT_TRUE(Written.Equals(Case.Written, ESearchCase::CaseSensitive)) << Written;
		// The written text is a bare string, so it is wrapped as the value of "v" to form an
		// object that can be parsed. This shows that even the lone surrogates survive the round
		// trip.
		const TSharedPtr<FJsonValue> Back = JsonTest::ParseObject(TEXT("{\"v\":") + Written + TEXT("}"))->TryGetField(TEXT("v"));
		EXPECT_TRUE(Back->AsString().Equals(FString(Case.Text), ESearchCase::CaseSensitive));
	}
}

TEST(JsonWriter, NumbersAreShortestAndReadBackExactly)
{
	// Covers the change from plain digits (1e15) to an exponent (1e21), the two-digit exponent in
	// 1e-07, the smallest and largest positive doubles, and the sign of negative zero. Infinity
	// becomes null, as NaN does.
	const struct
	{
		double Number;
		const TCHAR* Written;
	} Cases[] = {
		{0.1, TEXT("0.1")},
		{1.0 / 3.0, TEXT("0.3333333333333333")},
		{-1.5, TEXT("-1.5")},
		{1e15, TEXT("1000000000000000")},
		{9007199254740992.0, TEXT("9007199254740992")},
		{1e21, TEXT("1e+21")},
		{1e-7, TEXT("1e-07")},
		{5e-324, TEXT("5e-324")},
		{1.7976931348623157e308, TEXT("1.7976931348623157e+308")},
		{-0.0, TEXT("-0")},
		{std::numeric_limits<double>::infinity(), TEXT("null")},
	};
	for (const auto& Case : Cases)
	{
		const FString Written = Condensed(TSharedPtr<FJsonValue>(MakeShared<FJsonValueNumber>(Case.Number)));
		EXPECT_TRUE(Written.Equals(Case.Written)) << Written;
	}

	// The fixed seed makes the generator yield the same sequence on each run, so a failure can be
	// repeated.
	std::mt19937_64 Bits(42);
	TArray<TSharedPtr<FJsonValue>> Numbers;
	// Counts accepted numbers, not draws. Patterns that decode to NaN or infinity are skipped,
	// because they would be written as null and could not come back as numbers.
	while (Numbers.Num() < 5000)
	{
		const uint64 Pattern = Bits();
		double Number = 0;
		std::memcpy(&Number, &Pattern, sizeof(Number));
		if (std::isfinite(Number))
		{
			Numbers.Add(MakeShared<FJsonValueNumber>(Number));
		}
	}
	FString Text;
	FJsonSerializer::Serialize(Numbers, TJsonWriterFactory<>::Create(&Text));
	TArray<TSharedPtr<FJsonValue>> Back;
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Back));
	// Fatal, because the loop below indexes both arrays with the same index.
	ASSERT_EQ(Back.Num(), Numbers.Num());
	for (int32 Index = 0; Index < Numbers.Num(); ++Index)
	{
		const double Before = Numbers[Index]->AsNumber();
		const double After = Back[Index]->AsNumber();
		// Compares bits rather than values: == treats -0.0 and 0.0 as equal and would miss a lost
		// sign.
		EXPECT_EQ(std::memcmp(&Before, &After, sizeof(double)), 0) << Before;
	}
}

TEST(JsonWriter, RefusesWhatCouldNotBeReadBack)
{
	TSharedPtr<FJsonValue> Deep = MakeShared<FJsonValueNumber>(1);
	// Each pass wraps the previous value in one more array, which ends as 513 arrays around the
	// number 1.
	for (int32 Index = 0; Index < 513; ++Index)
	{
		Deep = MakeShared<FJsonValueArray>(TArray<TSharedPtr<FJsonValue>>{Deep});
	}
	// Filled beforehand so that a refused write can be seen to leave the target string untouched.
	FString Out = TEXT("kept");
	EXPECT_FALSE(FJsonSerializer::Serialize(Deep, TJsonWriterFactory<>::Create(&Out)));
	EXPECT_TRUE(Out.Equals(TEXT("kept")));
	EXPECT_FALSE(FJsonSerializer::Serialize(TSharedPtr<FJsonObject>(), TJsonWriterFactory<>::Create(&Out)));
}
