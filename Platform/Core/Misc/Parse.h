#pragma once
// Stand-in for the engine's command-line parsing. Words are split at blanks;
// double quotes group blanks into a word (and are removed); a backslash escapes
// a double quote or a backslash. A switch is a word with a leading dash.

#include "Core/String.h"
#include "Core/Array.h"

struct FParse
{
	// True when the word "-Name" is given (ignoring case), not as the start of a longer word.
	static bool Param(const TCHAR* Stream, const TCHAR* Name);

	// The rest of the first word that starts with "-" + Key, ignoring case (Key like
	// "profile="; a leading dash in Key is allowed). True when given, even with an empty value.
	static bool Value(const TCHAR* Stream, const TCHAR* Key, FString& Out);
	// True only when the value is a whole number (or a finite number); Out stays as it was otherwise.
	static bool Value(const TCHAR* Stream, const TCHAR* Key, int32& Out);
	static bool Value(const TCHAR* Stream, const TCHAR* Key, float& Out);
	static bool Value(const TCHAR* Stream, const TCHAR* Key, double& Out);

	// The words of Text by the rules above; process argument strings use them too.
	static TArray<FString> SplitArguments(const TCHAR* Text);
};
