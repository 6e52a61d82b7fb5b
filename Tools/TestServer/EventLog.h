#pragma once

// The recent events of one region, numbered by a rising seq. Old events are
// forgotten after a few seconds; the client plays each seq once.

#include "JsonFields.h"

#include <cstdint>
#include <deque>

class FEventLog
{
public:
	// Event is an object with "kind" and its fields; the log adds "seq" and "time".
	void Add(double Time, FJson Event);
	void Forget(double Now);
	FJson ToJson() const;

private:
	static constexpr double KeepSeconds = 4;
	static constexpr size_t MaxEvents = 64;
	std::deque<FJson> Events;
	int64_t NextSeq = 1;
};
