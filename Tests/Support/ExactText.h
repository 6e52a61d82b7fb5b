#pragma once
// Exact text comparison for tests. FString's == ignores case, as the engine's
// does, so a test that pins a text compares it with these instead.

#include "Core/String.h"

#include <gtest/gtest.h>

inline ::testing::AssertionResult TextEquals(
	const char* ActualExpression, const char* ExpectedExpression, const FString& Actual, const FString& Expected)
{
	if (Actual.Equals(Expected, ESearchCase::CaseSensitive)) return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << ActualExpression << " is \"" << Actual.ToUtf8() << "\"\n"
										 << ExpectedExpression << " is \"" << Expected.ToUtf8() << "\"";
}

#define EXPECT_TEXT_EQ(Actual, Expected) EXPECT_PRED_FORMAT2(TextEquals, Actual, Expected)
#define ASSERT_TEXT_EQ(Actual, Expected) ASSERT_PRED_FORMAT2(TextEquals, Actual, Expected)
