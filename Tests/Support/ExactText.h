/*
 * Backs the macros at the end with predicate functions in the form GoogleTest's PRED_FORMAT2
 * macros call: the source texts of both arguments first, then their values. The overloads of
 * TextEquals take strings, string arrays and names, and TextDiffers is the opposite check for
 * strings. Failure messages name the expressions as the test wrote them.
 */
#pragma once
// Exact text comparison for tests. FString's == ignores case, as the engine's
// does, so a test that pins a text compares it with these instead.

#include "Core/Array.h"
#include "Core/Name.h"
#include "Core/String.h"

#include <gtest/gtest.h>

inline ::testing::AssertionResult TextEquals(
	const char* ActualExpression, const char* ExpectedExpression, const FString& Actual, const FString& Expected)
{
	if (Actual.Equals(Expected, ESearchCase::CaseSensitive)) return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << ActualExpression << " is \"" << Actual.ToUtf8() << "\"\n"
										 << ExpectedExpression << " is \"" << Expected.ToUtf8() << "\"";
}

// Compares the counts first, so that the loop can index both arrays with one range, and reports
// just the first pair that differs. Two empty arrays are equal.
inline ::testing::AssertionResult TextEquals(
	const char* ActualExpression, const char* ExpectedExpression, const TArray<FString>& Actual, const TArray<FString>& Expected)
{
	if (Actual.Num() != Expected.Num())
	{
		return ::testing::AssertionFailure()
			<< ActualExpression << " has " << Actual.Num() << " texts, " << ExpectedExpression << " has " << Expected.Num();
	}
	for (int32 Index = 0; Index < Actual.Num(); ++Index)
	{
		if (Actual[Index].Equals(Expected[Index], ESearchCase::CaseSensitive)) continue;
		return ::testing::AssertionFailure()
			<< ActualExpression << "[" << Index << "] is \"" << Actual[Index].ToUtf8() << "\"\n"
			<< ExpectedExpression << "[" << Index << "] is \"" << Expected[Index].ToUtf8() << "\"";
	}
	return ::testing::AssertionSuccess();
}

// Goes through the names' strings, so "Hero" and "hero" differ here whatever FName's own
// comparison says.
inline ::testing::AssertionResult TextEquals(
	const char* ActualExpression, const char* ExpectedExpression, const FName& Actual, const FName& Expected)
{
	return TextEquals(ActualExpression, ExpectedExpression, Actual.ToString(), Expected.ToString());
}

// Case counts as a difference: "Hero" against "hero" passes.
inline ::testing::AssertionResult TextDiffers(
	const char* ActualExpression, const char* ExpectedExpression, const FString& Actual, const FString& Expected)
{
	if (!Actual.Equals(Expected, ESearchCase::CaseSensitive)) return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << ActualExpression << " and " << ExpectedExpression << " are both \"" << Actual.ToUtf8()
										 << "\"";
}

#define EXPECT_TEXT_EQ(Actual, Expected) EXPECT_PRED_FORMAT2(TextEquals, Actual, Expected)
#define ASSERT_TEXT_EQ(Actual, Expected) ASSERT_PRED_FORMAT2(TextEquals, Actual, Expected)
#define EXPECT_TEXT_NE(Actual, Expected) EXPECT_PRED_FORMAT2(TextDiffers, Actual, Expected)
