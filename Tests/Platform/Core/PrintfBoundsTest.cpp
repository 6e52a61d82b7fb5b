/*
 * Checks that field widths and precisions are held to 4096 characters, whether they stand in the
 * format or come through a * argument.
 */
#include "Core/String.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

// Widths and precisions from the format or from * arguments are bounded, so
// none of them is undefined behaviour or an unbounded allocation.
TEST(StringPrintf, WidthAndPrecisionAreBounded)
{
	// Fills the widest field around one character: 4095 spaces and the character make 4096.
	const std::string Pad(4095, ' ');
	struct FCase
	{
		const char* Name;
		FString Actual;
		std::string Expected;
	};
	// A negative * width means left-aligned, and INT_MIN has no positive int counterpart, so plain
	// negation would overflow. A %s precision only cuts, so a huge one leaves "abc" whole.
	const FCase Cases[] = {
		{"INT_MIN as * width", FString::Printf(TEXT("%*d|"), INT_MIN, 7), "7" + Pad + "|"},
		{"INT64_MIN as * width", FString::Printf(TEXT("%*d|"), int64(INT64_MIN), 7), "7" + Pad + "|"},
		{"huge * width", FString::Printf(TEXT("%*s|"), int64(INT64_MAX), TEXT("a")), Pad + "a|"},
		{"12-digit width", FString::Printf(TEXT("%999999999999d|"), 5), Pad + "5|"},
		{"12-digit precision", FString::Printf(TEXT("%.999999999999f"), 1.0), "1." + std::string(4096, '0')},
		{"huge * precision", FString::Printf(TEXT("%.*s|"), int64(INT64_MAX), TEXT("abc")), "abc|"},
		{"negative * precision is none", FString::Printf(TEXT("%.*s|"), -1, TEXT("abc")), "abc|"},
		{"ordinary * width", FString::Printf(TEXT("%*d|%-*d|"), 4, 7, -3, 8), "   7|8  |"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(Case.Actual.ToUtf8(), Case.Expected);
	}
}
