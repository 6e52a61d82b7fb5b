#pragma once
// Stand-in for the engine's regular expressions, on the standard ECMAScript
// grammar without flags; positions count UTF-16 units, as FString does. A bad
// pattern, or an input longer than MaxInputLength, matches nothing.

#include "Core/String.h"

#include <memory>

class FRegexPattern
{
public:
	explicit FRegexPattern(const FString& Source);

private:
	friend class FRegexMatcher;
	struct FCompiled;
	std::shared_ptr<const FCompiled> Compiled;
};

class FRegexMatcher
{
public:
	// The standard matcher recurses once per character; longer inputs could overflow the stack.
	static constexpr int32 MaxInputLength = 4096;

	FRegexMatcher(const FRegexPattern& Pattern, const FString& Input);
	~FRegexMatcher();
	FRegexMatcher(const FRegexMatcher&) = delete;
	FRegexMatcher& operator=(const FRegexMatcher&) = delete;

	// Moves to the next match after the previous one; false when there is none.
	bool FindNext();
	// Of the current match; INDEX_NONE without one.
	int32 GetMatchBeginning() const;
	int32 GetMatchEnding() const;
	// Group 0 is the whole match; empty when the group did not take part.
	FString GetCaptureGroup(int32 Index) const;

private:
	struct FState;
	std::unique_ptr<FState> State;
};
