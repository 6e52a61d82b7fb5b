// The value conversions every typed getter relies on.

#include "JsonTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// One value and what each kind of read must make of it. The bHas flags are the expected return
// values of the Try getters; Number and bBool count only where their flag is true.
struct FConversionCase
{
	const char* Name;
	TSharedPtr<FJsonValue> Value;
	const TCHAR* Text; // nullptr: the text read gives the default
	bool bHasNumber;
	double Number;
	bool bHasBool;
	bool bBool;
};

// The less obvious rows: infinity is a number without a text form, a string is a number only if
// all of it is one, so a leading blank in " 17" refuses it, and the string true is no bool. Only
// JSON booleans read as bool, while they also read as the numbers 1 and 0.
TArray<FConversionCase> ConversionCases()
{
	const TSharedPtr<FJsonValue> Array = MakeShared<FJsonValueArray>(TArray<TSharedPtr<FJsonValue>>{});
	const TSharedPtr<FJsonValue> Object = MakeShared<FJsonValueObject>(MakeShared<FJsonObject>());
	return {
		{"whole number", MakeShared<FJsonValueNumber>(17), TEXT("17"), true, 17, false, false},
		{"fraction", MakeShared<FJsonValueNumber>(2.5), TEXT("2.5"), true, 2.5, false, false},
		{"tenth", MakeShared<FJsonValueNumber>(0.1), TEXT("0.1"), true, 0.1, false, false},
		{"large", MakeShared<FJsonValueNumber>(1e300), TEXT("1e+300"), true, 1e300, false, false},
		{"negative zero", MakeShared<FJsonValueNumber>(-0.0), TEXT("-0"), true, 0, false, false},
		{"infinity", MakeShared<FJsonValueNumber>(Inf), nullptr, true, Inf, false, false},
		{"true", MakeShared<FJsonValueBoolean>(true), TEXT("true"), true, 1, true, true},
		{"false", MakeShared<FJsonValueBoolean>(false), TEXT("false"), true, 0, true, false},
		{"text of a fraction", MakeShared<FJsonValueString>(TEXT("2.5")), TEXT("2.5"), true, 2.5, false, false},
		{"text of an exponent", MakeShared<FJsonValueString>(TEXT("-1e3")), TEXT("-1e3"), true, -1000, false, false},
		{"text with a blank", MakeShared<FJsonValueString>(TEXT(" 17")), TEXT(" 17"), false, 0, false, false},
		{"text of a word", MakeShared<FJsonValueString>(TEXT("abc")), TEXT("abc"), false, 0, false, false},
		{"text true", MakeShared<FJsonValueString>(TEXT("true")), TEXT("true"), false, 0, false, false},
		{"empty text", MakeShared<FJsonValueString>(TEXT("")), TEXT(""), false, 0, false, false},
		{"null", MakeShared<FJsonValueNull>(), nullptr, false, 0, false, false},
		{"array", Array, nullptr, false, 0, false, false},
		{"object", Object, nullptr, false, 0, false, false},
	};
}
}

TEST(JsonValue, ConversionsFollowTheSharedRules)
{
	// Each value is read in two ways: the Try getter reports failure and leaves its output alone,
	// the As getter cannot report it and gives an empty text or 0.
	for (const FConversionCase& Case : ConversionCases())
	{
		SCOPED_TRACE(Case.Name);
		// No row expects this text, nor the -7 used for numbers below, so an output that was left
		// alone can be told from one that was written.
		FString Text = TEXT("default");
		EXPECT_EQ(Case.Value->TryGetString(Text), Case.Text != nullptr);
		EXPECT_TRUE(Text.Equals(Case.Text ? FString(Case.Text) : FString(TEXT("default"))));
		// An empty string and a null both give an empty text here; only the result of TryGetString
		// tells them apart.
		EXPECT_TRUE(Case.Value->AsString().Equals(Case.Text ? FString(Case.Text) : FString()));

		double Number = -7;
		EXPECT_EQ(Case.Value->TryGetNumber(Number), Case.bHasNumber);
		// This comparison takes -0 and 0 as equal, so the row for negative zero shows its sign
		// only in its text.
		EXPECT_EQ(Number, Case.bHasNumber ? Case.Number : -7);
		EXPECT_EQ(Case.Value->AsNumber(), Case.bHasNumber ? Case.Number : 0);

		// Starts as true, so a failed read that reset the flag to false would be noticed.
		bool bFlag = true;
		EXPECT_EQ(Case.Value->TryGetBool(bFlag), Case.bHasBool);
		EXPECT_EQ(bFlag, Case.bHasBool ? Case.bBool : true);
	}
}

TEST(JsonValue, NaNHasNoTextButIsANumber)
{
	const TSharedPtr<FJsonValue> Value = MakeShared<FJsonValueNumber>(NaN);
	FString Text;
	// As a double NaN reads normally, but it has no text form and fits no integer. The refused
	// integer read further down leaves the 5 in place.
	EXPECT_FALSE(Value->TryGetString(Text));
	double Number = 0;
	EXPECT_TRUE(Value->TryGetNumber(Number));
	EXPECT_TRUE(std::isnan(Number));
	int32 Integer = 5;
	EXPECT_FALSE(Value->TryGetNumber(Integer));
	EXPECT_EQ(Integer, 5);
}

TEST(JsonValue, IntegerReadsTruncateAndRefuseWhatDoesNotFit)
{
	// The expected outcome for each integer type. Where a flag is false the value is 0, because
	// the outputs start at 0 and a refused read does not touch them.
	struct FCase
	{
		double Number;
		bool bInt32;
		int32 Int32;
		bool bUInt32;
		uint32 UInt32;
		bool bInt64;
		int64 Int64;
	};
	// The fraction is cut off before the range is checked: -0.5 becomes 0 and fits uint32, -2.9
	// becomes -2 and does not. The other rows sit on both sides of each limit. 9223372036854775808
	// is 2^63, one more than int64 holds. The largest int64 has no exact double and rounds up to
	// that same number, so a range check with <= against the converted limit would let it through.
	const FCase Cases[] = {
		{2.9, true, 2, true, 2, true, 2},
		{-2.9, true, -2, false, 0, true, -2},
		{-0.5, true, 0, true, 0, true, 0},
		{2147483647.0, true, 2147483647, true, 2147483647u, true, 2147483647},
		{2147483648.0, false, 0, true, 2147483648u, true, 2147483648},
		{-2147483648.0, true, std::numeric_limits<int32>::min(), false, 0, true, -2147483648LL},
		{-2147483649.0, false, 0, false, 0, true, -2147483649LL},
		{4294967295.0, false, 0, true, 4294967295u, true, 4294967295LL},
		{4294967296.0, false, 0, false, 0, true, 4294967296LL},
		{9223372036854775808.0, false, 0, false, 0, false, 0},
		{-9223372036854775808.0, false, 0, false, 0, true, std::numeric_limits<int64>::min()},
		{Inf, false, 0, false, 0, false, 0},
		{-Inf, false, 0, false, 0, false, 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Number);
		const TSharedPtr<FJsonValue> Value = MakeShared<FJsonValueNumber>(Case.Number);
		int32 Int32 = 0;
		uint32 UInt32 = 0;
		int64 Int64 = 0;
		EXPECT_EQ(Value->TryGetNumber(Int32), Case.bInt32);
		EXPECT_EQ(Int32, Case.Int32);
		EXPECT_EQ(Value->TryGetNumber(UInt32), Case.bUInt32);
		EXPECT_EQ(UInt32, Case.UInt32);
		EXPECT_EQ(Value->TryGetNumber(Int64), Case.bInt64);
		EXPECT_EQ(Int64, Case.Int64);
	}
}

TEST(JsonValue, ContainerReadsGiveEmptyDefaults)
{
	const TSharedPtr<FJsonValue> Text = MakeShared<FJsonValueString>(TEXT("x"));
	// A read of the wrong kind gives an empty array or a null object, so a caller can loop over
	// the one but has to check the other.
	EXPECT_TRUE(Text->AsArray().IsEmpty());
	EXPECT_FALSE(Text->AsObject().IsValid());
	TSharedPtr<FJsonObject> Object;
	EXPECT_FALSE(Text->TryGetObject(Object));
	// Even an object value can hand out a null object, so the pointer needs a check after a type
	// check as well.
	EXPECT_FALSE(MakeShared<FJsonValueObject>(nullptr)->AsObject().IsValid());
	EXPECT_TRUE(MakeShared<FJsonValueNull>()->IsNull());
	// A null element is kept as JSON null, never as a null pointer.
	const TArray<TSharedPtr<FJsonValue>> Elements
		= MakeShared<FJsonValueArray>(TArray<TSharedPtr<FJsonValue>>{nullptr})->AsArray();
	ASSERT_EQ(Elements.Num(), 1);
	EXPECT_TRUE(Elements[0]->IsNull());
}

// The reads that share nothing agree with the shared ones, for parsed and built values alike.
TEST(JsonValue, UnsharedReadsMatchTheSharedOnes)
{
	const TSharedPtr<FJsonObject> Parsed = JsonTest::ParseObject(TEXT("{\"pos\":[1.5,null],\"self\":{\"id\":\"p-1\"},\"n\":3}"));
	ASSERT_TRUE(Parsed);
	const TSharedRef<FJsonObject> Built = MakeShared<FJsonObject>();
	// The nullptr stands for the null in the parsed text; both must answer IsNull below instead of
	// giving a null pointer.
	Built->SetArrayField(TEXT("pos"), {MakeShared<FJsonValueNumber>(1.5), nullptr});
	const TSharedRef<FJsonObject> Self = MakeShared<FJsonObject>();
	Self->SetStringField(TEXT("id"), TEXT("p-1"));
	Built->SetObjectField(TEXT("self"), Self.ToSharedPtr());
	Built->SetNumberField(TEXT("n"), 3);
	for (const FJsonObject* Object : {Parsed.Get(), &Built.Get()})
	{
		// These reads return plain pointers that own nothing, so they may be used only while the
		// object they came from lives.
		const FJsonValue* Pos = Object->FindField(TEXT("POS"));
		ASSERT_TRUE(Pos);
		EXPECT_EQ(Pos->ArrayNum(), 2);
		ASSERT_TRUE(Pos->ArrayAt(0) && Pos->ArrayAt(1));
		EXPECT_EQ(Pos->ArrayAt(0)->AsNumber(), 1.5);
		EXPECT_TRUE(Pos->ArrayAt(1)->IsNull());
		// Two elements have the indexes 0 and 1. One past the end and a negative index both give
		// null instead of reading outside the array.
		EXPECT_FALSE(Pos->ArrayAt(2));
		EXPECT_FALSE(Pos->ArrayAt(-1));
		EXPECT_FALSE(Pos->ObjectView());
		const FJsonValue* SelfValue = Object->FindField(TEXT("self"));
		ASSERT_TRUE(SelfValue && SelfValue->ObjectView());
		// The very same object, not an equal copy, so the view and the shared read see the same
		// changes.
		EXPECT_EQ(SelfValue->ObjectView(), SelfValue->AsObject().Get());
		// A value that is no array counts as having 0 elements, so a loop up to ArrayNum needs no
		// type check first.
		EXPECT_EQ(SelfValue->ArrayNum(), 0);
		EXPECT_FALSE(SelfValue->ArrayAt(0));
		EXPECT_EQ(Object->FindField(TEXT("n"))->ArrayNum(), 0);
		EXPECT_FALSE(Object->FindField(TEXT("missing")));
		// Only a text value has units of its own; a number's text form is made by TryGetString.
		std::u16string_view Units = u"unchanged";
		ASSERT_TRUE(SelfValue->ObjectView()->FindField(TEXT("id"))->TryGetStringView(Units));
		EXPECT_TRUE(Units == u"p-1");
		// Set back because the successful read above wrote to it. The two refused reads that
		// follow must both leave it alone.
		Units = u"unchanged";
		EXPECT_FALSE(Object->FindField(TEXT("n"))->TryGetStringView(Units));
		EXPECT_FALSE(Pos->TryGetStringView(Units));
		EXPECT_TRUE(Units == u"unchanged");
	}
	EXPECT_FALSE(MakeShared<FJsonValueObject>(nullptr)->ObjectView());
}
