/*
 * Checks the regex matcher on whole-text patterns, on positions and capture groups, and on input
 * it must refuse. A matcher is built from a pattern and a text, and each FindNext moves it to the
 * next hit, which the position and group calls then describe.
 */
#include "Core/Misc/Regex.h"

#include <gtest/gtest.h>

namespace
{
// Reports the first hit anywhere, so a pattern needs its own ^ and $ to cover the whole text.
bool FullMatch(const TCHAR* Pattern, const FString& Text)
{
	FRegexMatcher Matcher(FRegexPattern(Pattern), Text);
	return Matcher.FindNext();
}
} // namespace

TEST(MiscRegex, AnchoredPatternsMatchWholeTexts)
{
	struct FCase
	{
		const TCHAR* Pattern;
		const TCHAR* Text;
		bool bMatches;
	};
	// The $ must not match before a final line break, so "v1-2.zip\n" fails. The last hash has 63
	// digits, one short of {64}.
	const FCase Cases[] = {
		{TEXT("^packages/v[0-9.]+-[0-9-]+[.]zip$"), TEXT("packages/v1.4.2-2024-06-19.zip"), true},
		{TEXT("^packages/v[0-9.]+-[0-9-]+[.]zip$"), TEXT("packages/v1.4.2-2024.ZIP"), false},
		{TEXT("^packages/v[0-9.]+-[0-9-]+[.]zip$"), TEXT("packages/v1-2.zip\n"), false},
		{TEXT("^packages/v[0-9.]+-[0-9-]+[.]zip$"), TEXT("../packages/v1-2.zip"), false},
		{TEXT("^[a-f0-9]{64}$"), TEXT("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"), true},
		{TEXT("^[a-f0-9]{64}$"), TEXT("0123456789ABCDEF0123456789abcdef0123456789abcdef0123456789abcdef"), false},
		{TEXT("^[a-f0-9]{64}$"), TEXT("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcde"), false},
		{TEXT("^[A-Za-z0-9 _-]+$"), TEXT("Velmora Client_2-x"), true},
		{TEXT("^[A-Za-z0-9 _-]+$"), TEXT("Velmora;rm"), false},
		{TEXT("^[A-Za-z0-9 _-]+$"), TEXT(""), false},
		{TEXT("^[A-Za-z0-9 _-]+$"), TEXT("Velmöra"), false},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FullMatch(Case.Pattern, Case.Text), Case.bMatches) << FString(Case.Pattern) << " / " << FString(Case.Text);
	}
}

TEST(MiscRegex, PositionsAndGroupsCountUtf16Units)
{
	// "𝄞" is one code point but two UTF-16 units.
	const FString Text(TEXT("𝄞ab=12 cd=345"));
	FRegexMatcher Matcher(FRegexPattern(TEXT("([a-z]+)=([0-9]+)")), Text);
	EXPECT_EQ(Matcher.GetMatchBeginning(), INDEX_NONE);
	ASSERT_TRUE(Matcher.FindNext());
	// The clef fills units 0 and 1, so "ab=12" starts at 2 and ends at 7, one past its last
	// character. The blank is unit 7 and the next hit starts at 8.
	EXPECT_EQ(Matcher.GetMatchBeginning(), 2);
	EXPECT_EQ(Matcher.GetMatchEnding(), 7);
	EXPECT_EQ(Matcher.GetCaptureGroup(0).ToUtf8(), "ab=12");
	EXPECT_EQ(Matcher.GetCaptureGroup(1).ToUtf8(), "ab");
	ASSERT_TRUE(Matcher.FindNext());
	EXPECT_EQ(Matcher.GetMatchBeginning(), 8);
	EXPECT_EQ(Matcher.GetCaptureGroup(2).ToUtf8(), "345");
	// The pattern has two groups; asking for a third gives an empty text.
	EXPECT_TRUE(Matcher.GetCaptureGroup(3).IsEmpty());
	EXPECT_FALSE(Matcher.FindNext());
	EXPECT_EQ(Matcher.GetMatchEnding(), INDEX_NONE);
}

TEST(MiscRegex, BadPatternsAndHugeInputsMatchNothingInsteadOfFailing)
{
	// An unclosed group and a repeat range whose minimum exceeds its maximum both count as no
	// match.
	EXPECT_FALSE(FullMatch(TEXT("([a-z"), TEXT("abc")));
	EXPECT_FALSE(FullMatch(TEXT("a{2,1}"), TEXT("aa")));

	// "packages/v" has 10 characters and "-1.zip" has 6, so with the 16 subtracted the text is
	// exactly MaxInputLength long and still matches.
	const FString AtLimit = FString(TEXT("packages/v")) + FString(FRegexMatcher::MaxInputLength - 16, u'1') + TEXT("-1.zip");
	EXPECT_TRUE(FullMatch(TEXT("^packages/v[0-9.]+-[0-9-]+[.]zip$"), AtLimit));
	const FString Huge = FString(TEXT("packages/v")) + FString(100000, u'1') + TEXT("-1.zip");
	EXPECT_FALSE(FullMatch(TEXT("^packages/v[0-9.]+-[0-9-]+[.]zip$"), Huge));
}
