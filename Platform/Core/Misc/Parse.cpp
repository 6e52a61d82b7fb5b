/*
 * Splits a command line into words and looks up switches in them. Param compares whole words,
 * while the Value overloads go through FindValue, which matches a prefix and returns the rest.
 * Each lookup splits the text anew, so nothing is kept between calls.
 */
#include "Core/Misc/Parse.h"

#include <cmath>

namespace
{
bool IsBlank(TCHAR C)
{
	return C == u' ' || C == u'\t' || C == u'\r' || C == u'\n';
}

// The value of the first word "-Key...", or nothing.
bool FindValue(const TCHAR* Stream, const TCHAR* Key, FString& Out)
{
	if (!Stream || !Key) return false;
	FString Wanted(Key);
	if (Wanted.StartsWith(TEXT("-"), ESearchCase::CaseSensitive)) Wanted = Wanted.RightChop(1);
	// An empty key would be a prefix of every switch.
	if (Wanted.IsEmpty()) return false;
	for (const FString& Word : FParse::SplitArguments(Stream))
	{
		if (Word.Len() < 1 || Word[0] != u'-') continue;
		const FString Name = Word.RightChop(1);
		// The key "profile=" on -Profile="a b" gives the value a b, as splitting has already
		// removed the quotes. The first match wins, even if its value later fails to parse as a
		// number.
		if (Name.StartsWith(Wanted, ESearchCase::IgnoreCase))
		{
			Out = Name.RightChop(Wanted.Len());
			return true;
		}
	}
	return false;
}
} // namespace

TArray<FString> FParse::SplitArguments(const TCHAR* Text)
{
	TArray<FString> Words;
	if (!Text) return Words;
	FString Word;
	bool bInWord = false;
	bool bQuoted = false;
	for (const TCHAR* Cursor = Text; *Cursor; ++Cursor)
	{
		const TCHAR C = *Cursor;
		// A backslash before any other character is ordinary text, so C:\dir stays as written.
		if (C == u'\\' && (Cursor[1] == u'"' || Cursor[1] == u'\\'))
		{
			Word.AppendChar(*++Cursor);
			bInWord = true;
		}
		else if (C == u'"')
		{
			bQuoted = !bQuoted;
			// Marks a word even if nothing is between the quotes, so "" yields an empty word.
			bInWord = true;
		}
		else if (IsBlank(C) && !bQuoted)
		{
			if (bInWord) Words.Add(Word);
			Word.Empty();
			bInWord = false;
		}
		else
		{
			Word.AppendChar(C);
			bInWord = true;
		}
	}
	// The last word has no blank after it; an unclosed quote also ends here.
	if (bInWord) Words.Add(Word);
	return Words;
}

bool FParse::Param(const TCHAR* Stream, const TCHAR* Name)
{
	if (!Stream || !Name || !*Name) return false;
	const FString Wanted = FString(TEXT("-")) + Name;
	for (const FString& Word : SplitArguments(Stream))
	{
		if (Word.Equals(Wanted, ESearchCase::IgnoreCase)) return true;
	}
	return false;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Key, FString& Out)
{
	return FindValue(Stream, Key, Out);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Key, int32& Out)
{
	FString Text;
	return FindValue(Stream, Key, Text) && LexTryParseString(Out, *Text);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Key, double& Out)
{
	FString Text;
	double Number = 0;
	// Parses into a local so that Out changes only for a finite number.
	if (!FindValue(Stream, Key, Text) || !LexTryParseString(Number, *Text) || !std::isfinite(Number)) return false;
	Out = Number;
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Key, float& Out)
{
	double Number = 0;
	// Rejects values beyond the largest finite float, such as 1e39, before the narrowing cast.
	if (!Value(Stream, Key, Number) || std::fabs(Number) > 3.4028234663852886e38) return false;
	Out = float(Number);
	return true;
}
