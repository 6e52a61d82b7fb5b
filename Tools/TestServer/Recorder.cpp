#include "Recorder.h"

void FRecorder::Add(FJson Entry)
{
	Entry["index"] = NextIndex++;
	Entries.push_back(std::move(Entry));
	if (Entries.size() > MaxEntries)
	{
		Entries.pop_front();
		++Dropped;
	}
}

void FRecorder::Clear()
{
	Entries.clear();
	Dropped = 0;
}

FJson FRecorder::ToJson() const
{
	FJson List = FJson::array();
	for (const FJson& Entry : Entries)
	{
		List.push_back(Entry);
	}
	return {{"recorded", List}, {"dropped", Dropped}};
}
