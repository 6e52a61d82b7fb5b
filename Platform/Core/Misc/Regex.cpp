/*
 * Runs the standard wide-character regex over UTF-16 strings. Widen turns the pattern and the
 * input into code points, so that a surrogate pair is matched as one character, and for the input
 * it also records where each code point began. FindNext moves a regex iterator through the wide
 * text, and the getters map its positions back to UTF-16 offsets through that table.
 */
#include "Core/Misc/Regex.h"
#include "Core/Array.h"
#include "Core/Char.h"

// GCC 12 warns inside <regex> itself when optimising (a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <string>

struct FRegexPattern::FCompiled
{
	std::wregex Expression;
};

struct FRegexMatcher::FState
{
	// Shared with the pattern, so the expression the iterator refers to lives on if the pattern
	// object goes first.
	std::shared_ptr<const FRegexPattern::FCompiled> Compiled;
	FString Input;
	// The input as code points, and where each code point starts in the UTF-16 input.
	std::wstring Wide;
	// Has one more entry than Wide, the input length, so that a match ending at the end can be
	// mapped too. "a", a surrogate pair and "b" give 0, 1, 3, 4.
	TArray<int32> Utf16Offset;
	std::wsregex_iterator Current;
	bool bStarted = false;

	bool HasMatch() const { return bStarted && Current != std::wsregex_iterator(); }
	int32 ToUtf16(std::ptrdiff_t WideIndex) const { return Utf16Offset[int32(WideIndex)]; }
};

namespace
{
void Widen(const FString& Text, std::wstring& OutWide, TArray<int32>* OutOffsets)
{
	for (int32 Index = 0; Index < Text.Len(); ++Index)
	{
		if (OutOffsets) OutOffsets->Add(Index);
		const TCHAR Unit = Text[Index];
		if (FChar::IsHighSurrogate(Unit) && Index + 1 < Text.Len() && FChar::IsLowSurrogate(Text[Index + 1]))
		{
			// For example 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
			OutWide.push_back(wchar_t(0x10000 + ((int32(Unit) - 0xD800) << 10) + (int32(Text[Index + 1]) - 0xDC00)));
			++Index;
		}
		else
		{
			OutWide.push_back(wchar_t(Unit));
		}
	}
	if (OutOffsets) OutOffsets->Add(Text.Len());
}
} // namespace

FRegexPattern::FRegexPattern(const FString& Source)
{
	std::wstring Wide;
	Widen(Source, Wide, nullptr);
	try
	{
		auto Made = std::make_shared<FCompiled>();
		Made->Expression.assign(Wide, std::regex_constants::ECMAScript);
		Compiled = std::move(Made);
	}
	catch (const std::regex_error&)
	{
		Compiled.reset();
	}
}

FRegexMatcher::FRegexMatcher(const FRegexPattern& Pattern, const FString& Input) : State(std::make_unique<FState>())
{
	State->Compiled = Pattern.Compiled;
	State->Input = Input;
	Widen(Input, State->Wide, &State->Utf16Offset);
}

FRegexMatcher::~FRegexMatcher() = default;

bool FRegexMatcher::FindNext()
{
	FState& S = *State;
	if (!S.Compiled || int32(S.Wide.size()) > MaxInputLength) return false;
	try
	{
		if (!S.bStarted)
		{
			S.Current = std::wsregex_iterator(S.Wide.begin(), S.Wide.end(), S.Compiled->Expression);
			S.bStarted = true;
		}
		else if (S.Current != std::wsregex_iterator())
		{
			++S.Current;
		}
	}
	catch (const std::regex_error&)
	{
		// An end iterator makes HasMatch false, so a search that the library gives up on ends like
		// one without a match.
		S.Current = std::wsregex_iterator();
	}
	return S.HasMatch();
}

int32 FRegexMatcher::GetMatchBeginning() const
{
	return State->HasMatch() ? State->ToUtf16(State->Current->position(0)) : INDEX_NONE;
}

int32 FRegexMatcher::GetMatchEnding() const
{
	return State->HasMatch() ? State->ToUtf16(State->Current->position(0) + State->Current->length(0)) : INDEX_NONE;
}

FString FRegexMatcher::GetCaptureGroup(int32 Index) const
{
	const FState& S = *State;
	// A group in an alternative that was not taken exists in the result but is not matched.
	if (!S.HasMatch() || Index < 0 || size_t(Index) >= S.Current->size() || !(*S.Current)[size_t(Index)].matched)
		return FString();
	const int32 Begin = S.ToUtf16(S.Current->position(size_t(Index)));
	const int32 End = S.ToUtf16(S.Current->position(size_t(Index)) + S.Current->length(size_t(Index)));
	return S.Input.Mid(Begin, End - Begin);
}
