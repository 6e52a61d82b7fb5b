/*
 * Checks that text meant for the log is escaped and cut after 512 UTF-16 units, with the number of
 * units left out appended.
 */
#include "Core/Log.h"

#include <gtest/gtest.h>

#include <string>

TEST(SafeLogText, KeepsShortValuesWholeAndCutsLongOnesWithACount)
{
	const FString Emoji = TEXT("🎮");
	struct FCase
	{
		const char* Name;
		FString Value;
		std::string Expected;
	};
	// The count is the length less 512, grouped by thousands: 100,000 - 512 = 99,488. The emoji's
	// surrogate pair would straddle the cut, so only 511 units are kept and 3 are left out.
	const FCase Cases[] = {
		{"short", TEXT("moria"), "moria"},
		{"escaped", TEXT("a\nb\tc"), "a\\nb\\tc"},
		{"at the bound", FString(std::string(512, 'a')), std::string(512, 'a')},
		{"one over", FString(std::string(513, 'a')), std::string(512, 'a') + "…(+1)"},
		{"100,000 characters", FString(std::string(100000, 'x')), std::string(512, 'x') + "…(+99,488)"},
		{"a million", FString(std::string(1234567, 'x')), std::string(512, 'x') + "…(+1,234,055)"},
		{"pair at the cut", FString(std::string(511, 'a')) + Emoji + TEXT("b"), std::string(511, 'a') + "…(+3)"},
		{"escapes of the kept part only", FString(std::string(600, '\n')),
			[] {
				// The bound counts units before escaping: 512 newlines become 1024 characters, and
				// 600 - 512 = 88 are left out.
				std::string Escaped;
				for (int Index = 0; Index < 512; ++Index) Escaped += "\\n";
				return Escaped + "…(+88)";
			}()},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(SafeLogText(Case.Value).ToUtf8(), Case.Expected);
	}
}
