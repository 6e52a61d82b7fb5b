/*
 * Keeps one process-wide command line and builds such a text from main's arguments. The quoting
 * here mirrors the rules of FParse::SplitArguments, so the two must change together.
 */
#include "Core/Misc/CommandLine.h"

namespace
{
FString& Current()
{
	static FString Text;
	return Text;
}

bool NeedsQuotes(const FString& Word)
{
	// Without quotes an empty argument would vanish when the line is split again.
	if (Word.IsEmpty()) return true;
	for (const TCHAR C : Word)
	{
		if (C == u' ' || C == u'\t' || C == u'\r' || C == u'\n' || C == u'"' || C == u'\\') return true;
	}
	return false;
}

FString Quoted(const FString& Word)
{
	FString Out(TEXT("\""));
	for (const TCHAR C : Word)
	{
		if (C == u'"' || C == u'\\') Out.AppendChar(u'\\');
		Out.AppendChar(C);
	}
	return Out.AppendChar(u'"');
}
} // namespace

const TCHAR* FCommandLine::Get()
{
	return *Current();
}

void FCommandLine::Set(const TCHAR* CommandLine)
{
	Current() = FString(CommandLine);
}

FString FCommandLine::BuildFromArgV(int32 ArgC, const char* const* ArgV)
{
	FString Line;
	// Starts at 1 to skip the program name. An empty first argument becomes a pair of quotes, so
	// the separator test still works.
	for (int32 Index = 1; Index < ArgC; ++Index)
	{
		const FString Word(ArgV[Index]);
		if (!Line.IsEmpty()) Line.AppendChar(u' ');
		Line.Append(NeedsQuotes(Word) ? Quoted(Word) : Word);
	}
	return Line;
}
