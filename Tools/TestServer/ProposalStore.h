#pragma once

// Player proposals of one run, kept in memory: a fresh store per start, with one
// accepted and one implemented example so every category has something to show.

#include "JsonFields.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct FProposal
{
	int64_t Id = 0;
	std::string Category;
	std::string Title;
	std::string Detail;
	std::string WorkNote;
	std::string ImplementedRelease;
	std::string Author;
	int64_t CreatedAt = 0;

	FJson ToJson() const;
};

class FProposalStore
{
public:
	static constexpr size_t MaxDetailUnits = 4000;

	FProposalStore();

	// The category in lower case when it is one of the three, else nothing.
	static std::optional<std::string> Category(std::string_view Text);

	// {"counts": {...}, "proposals": [...]}, newest first.
	FJson List(std::string_view Category) const;
	// Detail must already be trimmed and within 1 to MaxDetailUnits.
	const FProposal& Submit(std::string Detail, std::string Author);

private:
	FProposal& Add(std::string Category, std::string Detail, std::string Author);

	std::vector<FProposal> Proposals;
	int64_t NextId = 1;
};
