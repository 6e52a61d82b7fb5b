/*
 * Keeps proposals in a vector in order of creation. The constructor and Submit both go through
 * Add, which assigns the id, title and time. List walks the vector backwards, and its filter
 * compares exactly, so callers need the spelling that Category returns.
 */
#include "ProposalStore.h"

#include <algorithm>
#include <array>
#include <ctime>

namespace
{
constexpr std::array<std::string_view, 3> Categories = {"proposed", "accepted", "implemented"};
constexpr size_t TitleBytes = 120;

// The first line of the detail, short enough for a list row.
std::string TitleOf(std::string_view Detail)
{
	// Without a line break, find gives npos and the whole detail is used. Trimming comes last, so
	// blanks left at the cut go too.
	return TrimWhite(ClipUtf8(Detail.substr(0, Detail.find('\n')), TitleBytes));
}
}

FJson FProposal::ToJson() const
{
	return {{"id", Id}, {"category", Category}, {"title", Title}, {"detail", Detail}, {"work_note", WorkNote},
		{"implemented_release", ImplementedRelease}, {"author", Author}, {"created_at", CreatedAt}};
}

FProposalStore::FProposalStore()
{
	Add("accepted", "Lager nach Seltenheit sortieren", "velmora").WorkNote = "Sortierung ist eingeplant.";
	// The reference stays valid only until the next Add, which may move the vector's elements.
	FProposal& Done = Add("implemented", "Schnellreise zwischen entdeckten Wegmarken", "velmora");
	Done.WorkNote = "Wegmarken lassen sich auf der Karte anwählen.";
	Done.ImplementedRelease = "0.9.0";
}

std::optional<std::string> FProposalStore::Category(std::string_view Text)
{
	for (const std::string_view Name : Categories)
	{
		if (EqualsIgnoreCase(Name, Text))
		{
			return std::string(Name);
		}
	}
	return std::nullopt;
}

FJson FProposalStore::List(std::string_view Category) const
{
	FJson Counts = FJson::object();
	for (const std::string_view Name : Categories)
	{
		// Starting at zero makes a category without proposals appear in the counts.
		Counts[std::string(Name)] = 0;
	}
	FJson Entries = FJson::array();
	for (auto It = Proposals.rbegin(); It != Proposals.rend(); ++It)
	{
		// Counts cover every proposal, whichever category is listed.
		Counts[It->Category] = Counts[It->Category].get<int64_t>() + 1;
		if (It->Category == Category)
		{
			Entries.push_back(It->ToJson());
		}
	}
	return {{"counts", Counts}, {"proposals", Entries}};
}

const FProposal& FProposalStore::Submit(std::string Detail, std::string Author)
{
	return Add("proposed", std::move(Detail), std::move(Author));
}

FProposal& FProposalStore::Add(std::string Category, std::string Detail, std::string Author)
{
	FProposal& Proposal = Proposals.emplace_back();
	Proposal.Id = NextId++;
	Proposal.Category = std::move(Category);
	// Must come before the move below, which empties Detail.
	Proposal.Title = TitleOf(Detail);
	Proposal.Detail = std::move(Detail);
	Proposal.Author = std::move(Author);
	Proposal.CreatedAt = static_cast<int64_t>(std::time(nullptr));
	return Proposal;
}
