/*
 * Pins down how a command line is split into words and how switches, texts and numbers are looked
 * up in it. Most tests feed literal lines straight to the parser, with tables of lines and
 * expected results. The last one goes the other way: it joins an argument vector into a line,
 * stores that as the process-wide command line and parses it back.
 */
#include "Core/Misc/CommandLine.h"
#include "Core/Misc/Parse.h"

#include <gtest/gtest.h>

TEST(MiscParse, ParamMatchesOnlyTheWholeDashedSwitch)
{
	struct FCase
	{
		const TCHAR* Line;
		bool bExpected;
	};
	// A match ignores case and accepts tabs around the word, but needs exactly one dash and
	// nothing after the name. In "-profile=-SkarvelPreview" the switch is part of a value, so it
	// does not count.
	const FCase Cases[] = {
		{TEXT("-SkarvelPreview"), true},
		{TEXT("-game -skarvelpreview -log"), true},
		{TEXT("\t-SKARVELPREVIEW\t"), true},
		{TEXT("SkarvelPreview"), false},
		{TEXT("--SkarvelPreview"), false},
		{TEXT("-SkarvelPreviewZoom=2"), false},
		{TEXT("-SkarvelPreviewX"), false},
		{TEXT("-XSkarvelPreview"), false},
		{TEXT("-profile=-SkarvelPreview"), false},
		{TEXT("\"-Skarvel Preview\""), false},
		{TEXT(""), false},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FParse::Param(Case.Line, TEXT("SkarvelPreview")), Case.bExpected) << FString(Case.Line);
	}
	EXPECT_FALSE(FParse::Param(nullptr, TEXT("SkarvelPreview")));
}

TEST(MiscParse, ValueReadsTheRestOfTheFirstMatchingWord)
{
	struct FCase
	{
		const TCHAR* Line;
		const TCHAR* Key;
		bool bFound;
		const TCHAR* Expected;
	};
	// The key may be given with or without its dash, but the word in the line must have one,
	// directly before the key; "-myprofile=x" therefore misses. In the path case the parser sees
	// two backslashes before the closing quote, which become one, so the quote still ends the
	// value.
	const FCase Cases[] = {
		{TEXT("-profile=abc_1-X"), TEXT("profile="), true, TEXT("abc_1-X")},
		{TEXT("-PROFILE=abc -log"), TEXT("profile="), true, TEXT("abc")},
		{TEXT("-profile=abc"), TEXT("-profile="), true, TEXT("abc")},
		{TEXT("-profile=a b"), TEXT("profile="), true, TEXT("a")},
		{TEXT("-profile=\"a b\" -log"), TEXT("profile="), true, TEXT("a b")},
		{TEXT("\"-profile=a  b\""), TEXT("profile="), true, TEXT("a  b")},
		{TEXT("-profile="), TEXT("profile="), true, TEXT("")},
		{TEXT("-profile= next"), TEXT("profile="), true, TEXT("")},
		{TEXT("-profile=first -profile=second"), TEXT("profile="), true, TEXT("first")},
		{TEXT("-myprofile=x"), TEXT("profile="), false, TEXT("")},
		{TEXT("profile=x"), TEXT("profile="), false, TEXT("")},
		{TEXT("-profile"), TEXT("profile="), false, TEXT("")},
		{TEXT("-SkarvelDungeon=moria -SkarvelPreview"), TEXT("SkarvelDungeon="), true, TEXT("moria")},
		{TEXT("-path=\"C:\\\\Games\\\\\" -x"), TEXT("path="), true, TEXT("C:\\Games\\")},
		{TEXT("-say=\"er sagte \\\"ja\\\"\""), TEXT("say="), true, TEXT("er sagte \"ja\"")},
	};
	for (const FCase& Case : Cases)
	{
		// The preset text proves that a failed lookup leaves the output alone, while a found but
		// empty value overwrites it.
		FString Value(TEXT("unchanged"));
		EXPECT_EQ(FParse::Value(Case.Line, Case.Key, Value), Case.bFound) << FString(Case.Line);
		EXPECT_EQ(Value.ToUtf8(), Case.bFound ? FString(Case.Expected).ToUtf8() : "unchanged") << FString(Case.Line);
	}
}

TEST(MiscParse, NumberValuesMustBeNumbers)
{
	const TCHAR* Line = TEXT("-SkarvelWarriorLOD=2 -Zoom=1.5 -Bad=2x -Nan=nan -Big=1e300 -Empty=");
	int32 Lod = 0;
	EXPECT_TRUE(FParse::Value(Line, TEXT("SkarvelWarriorLOD="), Lod));
	EXPECT_EQ(Lod, 2);
	float Zoom = 0;
	EXPECT_TRUE(FParse::Value(Line, TEXT("Zoom="), Zoom));
	EXPECT_FLOAT_EQ(Zoom, 1.5f);
	double Precise = 0;
	EXPECT_TRUE(FParse::Value(Line, TEXT("Big="), Precise));
	EXPECT_DOUBLE_EQ(Precise, 1e300);

	// Seven occurs nowhere in the line, so it shows that a rejected number is not written. "2x"
	// has a trailing letter, 1.5 is not whole, and 1e300 fits a double but not a float.
	int32 Whole = 7;
	float Fraction = 7;
	EXPECT_FALSE(FParse::Value(Line, TEXT("Bad="), Whole));
	EXPECT_FALSE(FParse::Value(Line, TEXT("Zoom="), Whole));
	EXPECT_FALSE(FParse::Value(Line, TEXT("Empty="), Whole));
	EXPECT_FALSE(FParse::Value(Line, TEXT("Missing="), Whole));
	EXPECT_FALSE(FParse::Value(Line, TEXT("Nan="), Fraction));
	EXPECT_FALSE(FParse::Value(Line, TEXT("Big="), Fraction));
	EXPECT_EQ(Whole, 7);
	EXPECT_EQ(Fraction, 7);
}

TEST(MiscParse, SplitArgumentsGroupsQuotesAndEscapes)
{
	// A backslash is kept before an ordinary character, as in a\b, but escapes a quote or another
	// backslash. Quotes only group, so mid"dle part"end is the single word "middle partend", and a
	// bare pair of quotes yields an empty word.
	const TArray<FString> Words = FParse::SplitArguments(
		TEXT("dgst  -c \"Print :CFBundleIdentifier\" \"\" a\\b \"x\\\\y\" \\\"q\\\" mid\"dle part\"end"));
	const TArray<FString> Expected = {TEXT("dgst"), TEXT("-c"), TEXT("Print :CFBundleIdentifier"), TEXT(""), TEXT("a\\b"),
		TEXT("x\\y"), TEXT("\"q\""), TEXT("middle partend")};
	ASSERT_EQ(Words.Num(), Expected.Num());
	for (int32 Index = 0; Index < Words.Num(); ++Index)
	{
		EXPECT_TRUE(Words[Index].Equals(Expected[Index], ESearchCase::CaseSensitive)) << Words[Index];
	}
	EXPECT_TRUE(FParse::SplitArguments(TEXT("   ")).IsEmpty());
}

TEST(MiscCommandLine, ArgumentsSurviveTheJoinedLine)
{
	const char* ArgV[] = {"/Applications/Velmora.app/Contents/MacOS/Velmora", "-profile=Zwei Wörter", "-SkarvelPreview",
		"-path=C:\\dir\\", "-say=\"hi\"", ""};
	// The program path is left out of the line, so six entries give five words and word 0 belongs
	// to ArgV[1]. The blank, the trailing backslash, the inner quotes and the empty entry must
	// each come back unchanged.
	const FString Line = FCommandLine::BuildFromArgV(6, ArgV);
	FCommandLine::Set(*Line);

	const TArray<FString> Words = FParse::SplitArguments(FCommandLine::Get());
	ASSERT_EQ(Words.Num(), 5);
	for (int32 Index = 0; Index < Words.Num(); ++Index)
	{
		EXPECT_EQ(Words[Index].ToUtf8(), ArgV[Index + 1]);
	}
	FString Profile;
	EXPECT_TRUE(FParse::Value(FCommandLine::Get(), TEXT("profile="), Profile));
	EXPECT_EQ(Profile.ToUtf8(), "Zwei Wörter");
	EXPECT_TRUE(FParse::Param(FCommandLine::Get(), TEXT("SkarvelPreview")));
	FCommandLine::Set(TEXT(""));
}
