/*
 * Keeps a bounded queue of JSON entries: Add shortens, numbers and measures each one, then drops
 * the oldest until the caps hold.
 */
#include "Recorder.h"

#include <utility>
#include <vector>

void FRecorder::Add(FJson Entry)
{
	Shorten(Entry);
	// Clear does not reset the counter, so indexes stay unique for the recorder's lifetime.
	Entry["index"] = NextIndex++;
	const size_t Size = WriteJson(Entry).size();
	Entries.push_back({std::move(Entry), Size});
	Bytes += Size;
	// The newest entry stays even when it exceeds MaxBytes alone.
	while (Entries.size() > MaxEntries || (Bytes > MaxBytes && Entries.size() > 1))
	{
		Bytes -= Entries.front().Bytes;
		Entries.pop_front();
		++Dropped;
	}
}

void FRecorder::Shorten(FJson& Entry)
{
	// Sizes are added after the loop, since inserting keys would change the object being walked.
	std::vector<std::pair<std::string, size_t>> Cut;
	for (auto& [Key, Value] : Entry.items())
	{
		const size_t Size = Value.is_string() ? Value.get_ref<const std::string&>().size() : WriteJson(Value).size();
		if (Size <= KeptFieldBytes) continue;
		Value = Value.is_string() ? FJson(ClipUtf8(Value.get_ref<const std::string&>(), KeptFieldBytes)) : FJson();
		Cut.emplace_back(Key, Size);
	}
	for (const auto& [Key, Size] : Cut) Entry[Key + "Bytes"] = Size;
}

void FRecorder::Clear()
{
	Entries.clear();
	Bytes = 0;
	Dropped = 0;
}

FJson FRecorder::ToJson() const
{
	FJson List = FJson::array();
	for (const FEntry& Entry : Entries)
	{
		List.push_back(Entry.Value);
	}
	return {{"recorded", List}, {"dropped", Dropped}};
}
