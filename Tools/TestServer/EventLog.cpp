/*
 * Keeps events in order of arrival; Forget stops at the first one young enough, so the times
 * passed to Add must not fall.
 */
#include "EventLog.h"

void FEventLog::Add(double Time, FJson Event)
{
	Event["seq"] = NextSeq++;
	Event["time"] = Time;
	Events.push_back(std::move(Event));
	if (Events.size() > MaxEvents)
	{
		Events.pop_front();
	}
}

void FEventLog::Forget(double Now)
{
	while (!Events.empty() && Now - Events.front()["time"].get<double>() > KeepSeconds)
	{
		Events.pop_front();
	}
}

FJson FEventLog::ToJson() const
{
	FJson List = FJson::array();
	for (const FJson& Event : Events)
	{
		List.push_back(Event);
	}
	return List;
}
